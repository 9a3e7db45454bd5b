#pragma once

#include "core/db/compactresult.h"
#include "core/properties.h"
#include "searchcolumns.h"

#include <QAbstractTableModel>
#include <QCache>
#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QSqlDatabase>
#include <array>
#include <functional>
#include <optional>

namespace catalog {

// What the search grid's look depends on besides the rows: the installation's colours and switches and
// who is looking.
struct StockGridLook {
    QColor campaign = QColor(198, 255, 198);   // campaign rows
    QColor cost = QColor(255, 169, 83);        // the VAT-inclusive net cost column
    std::array<std::optional<QColor>, 3> renk; // rows whose RENK1 is 1, 2 or 3
    bool muadilVarYok = false;                 // tell equivalents in stock from those not in stock
    bool equivalentHintTellsStock = false;     // the hover text tells them apart whatever muadilVarYok says
    bool yoldaSiparisMiktari = false;          // staff see the open orders on every stock state
    QString plasiyermi = QStringLiteral("H");  // "H" dealer, "E" salesman, else office staff

    // The look the installation's colours and switches give for a user of this kind.
    static StockGridLook of(const core::TProperties& properties, const QString& plasiyermi,
                            const std::array<std::optional<QColor>, 3>& renk = {});
};

// Stock rows as a grid shows them (the search result, the basket): formatted values, icons for the
// codes, hover texts (some read the server while the pointer rests on a cell), balance colours and row
// styles. The rows are kept column-wise and compact: a large result costs little memory. A tick column
// is the only editable cell; the model keeps the user's ticks and reports each change.
class StockGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The search grid's columns unless others are given.
    explicit StockGridModel(QObject* parent = nullptr);
    StockGridModel(QList<SearchColumn> columns, QObject* parent = nullptr);

    // Hover texts that read the server use this connection and customer. The connection is asked for
    // each time, so the model holds no handle of its own when the program closes its connections.
    void setServer(std::function<QSqlDatabase()> db, const QString& cariKod);
    void setLook(const StockGridLook& look);
    // Catalogue view: the picture column shows the items' pictures (STOK_IMG) instead of a glyph.
    void setCatalogueView(bool on);
    bool catalogueView() const { return m_catalogue; }
    void setHeader(const QString& columnName, const QString& header);

    void setRows(const core::db::ResultSet& rows);
    void clear();
    bool isOpen() const { return m_open; }
    const core::db::CompactResult& rows() const { return m_rows; }

    const QList<SearchColumn>& columns() const { return m_columns; }
    int columnIndex(const QString& columnName) const;
    // A row's raw value of a result field; invalid when there is none.
    QVariant value(int row, const QString& field) const;
    QString text(int row, const QString& field) const;
    double number(int row, const QString& field) const;
    // The item's picture (catalogue view), decoded once and kept while it is used.
    QPixmap picture(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // The tick of a row: the user's change when there is one, else the row's value.
    bool isTicked(int row) const;

Q_SIGNALS:
    void tickChanged(int row, bool ticked);

private:
    QVariant display(int row, const SearchColumn& column, int source) const;
    QVariant decoration(int row, const SearchColumn& column, int source) const;
    QString hint(int row, const SearchColumn& column, int source) const;
    QString stockStateHint(int row, const SearchColumn& column, const QString& code) const;
    QString openOrderText(const QString& stokKodu) const;
    QVariant background(int row, const SearchColumn& column, int source) const;
    QVariant foreground(int row, const SearchColumn& column, int source) const;
    QVariant font(int row, const SearchColumn& column) const;
    int rowStyle(int row) const; // 0 none, 1..3 RENK, 4 campaign
    void resolveSources();

    QList<SearchColumn> m_columns;
    QList<int> m_sources;
    core::db::CompactResult m_rows;
    bool m_open = false;
    bool m_catalogue = false;
    StockGridLook m_look;
    std::function<QSqlDatabase()> m_db;
    QString m_cariKod;
    int m_kodu = -1, m_kampanya = -1, m_renk = -1, m_fabrika = -1, m_img = -1, m_stokImg = -1;
    mutable QCache<int, QPixmap> m_pictures{64};
    QHash<int, bool> m_ticks; // rows the user ticked or cleared since the rows came
};

} // namespace catalog
