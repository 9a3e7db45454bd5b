#pragma once

#include "core/db/resultmodel.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace catalog {

// One entry of the year box: the year shown and the value that selects its movements on the server.
struct MovementYear {
    int year = 0;
    QString table; // TB_STOKTABLO.SIRKET
};

// The years that have movements, newest first.
QList<MovementYear> movementYears(const QSqlDatabase& db);
// The item's code from before a renaming; empty when it has none.
QString previousStockCode(const QSqlDatabase& db, const QString& stokKodu);
// The accounts whose movements the customer movements window offers: the accounts of the customer's
// linked-account group, or the customer's own code alone when the group lists none.
QStringList linkedAccounts(const QSqlDatabase& db, const QString& cariKodu, const QString& ayniCari);

// Which code the movement lists ask with: the item's current code, or its previous code after the
// user switched to it. Without a previous code there is nothing to switch to.
class MovementSubject {
public:
    MovementSubject(QString code, QString previousCode);

    const QString& code() const { return m_code; }
    const QString& previousCode() const { return m_previous; }
    bool usingCurrentCode() const { return m_current; }
    QString queryCode() const { return m_current ? m_code : m_previous; }
    // Switches between the two codes; false (and nothing changes) when there is no previous code.
    bool toggle();

private:
    QString m_code;
    QString m_previous;
    bool m_current = true;
};

// The movements of one item in one year: for one account ("Cari Bazda Stok Hareket") or all of them
// ("Stok Hareket", with the running balance, and entries and issues told apart by colour).
class StockMovementList : public core::db::ResultModel {
    Q_OBJECT
public:
    enum class Kind { Customer, All };

    explicit StockMovementList(Kind kind, QObject* parent = nullptr);
    static QList<core::db::GridColumn> gridColumns(Kind kind);

    Kind kind() const { return m_kind; }
    // Runs the list again; the salesman code goes as NULL when empty. A database error is raised to the
    // caller and the list keeps its rows.
    void loadCustomer(const QSqlDatabase& db, const QString& stokKodu, const QString& cariKodu,
                      const QString& yearTable, const QString& plasiyerKodu);
    void loadAll(const QSqlDatabase& db, const QString& stokKodu, const QString& yearTable,
                 const QString& plasiyerKodu);

    // The sum of a numeric field over every row, for the footer.
    double total(const QString& field) const;
    // An entry into stock (STHAR_GCKOD "G").
    bool isEntry(int row) const;

    QVariant data(const QModelIndex& index, int role) const override;

private:
    Kind m_kind;
};

// One field of the movement detail window.
struct MovementDetailField {
    QString field;
    QString label;
    QString format;
};

// The detail window's two groups: the movement, then its discounts and terms.
QList<MovementDetailField> movementDetailFields();
QList<MovementDetailField> movementDiscountFields();

} // namespace catalog
