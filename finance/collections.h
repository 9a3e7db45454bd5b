#pragma once

#include "core/db/resultset.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace login {
class TProgramUser;
}

namespace finance {

// The methods of the collection form's method box, in their order.
const QStringList& collectionMethods();
// Only cheques and notes (and no choice) have a due date of their own; every other method is due today.
bool methodHasDueDate(const QString& method);
// The due date a collection is stored with: the chosen one when the method has one, else today.
QDate collectionDueDate(const QString& method, const QDate& chosen, const QDate& today);

// An amount typed in Turkish ("1.250,50") or plain form ("1250.50"); nothing when the text is not one.
std::optional<double> parseAmount(const QString& text);
// Why an amount box refused its text.
QString amountRefusal();

struct Collection {
    qint64 key = 0; // TL_INCKEYNO; 0 while it waits for the form to close
    QDate tarih;    // day of entry
    QString method;
    QDate vade;
    double miktar = 0;
    QString note;
};

// The status line of the day's collections.
struct CollectionSummary {
    int count = 0;
    double total = 0;
    // today + the amount-weighted whole days to each due date; nothing when the total is zero (the
    // weighted average is undefined there).
    std::optional<QDate> averageDue;
};
CollectionSummary summarize(const std::vector<Collection>& rows, const QDate& today);

struct Visit {
    QDateTime giris;
    QDateTime cikis;
    QString notlar;
};

// A visit to a customer and the collections taken during it (TB_ZIYARET, TB_TAHSILATLISTESI), as the
// form edits them: new collections and deletions wait until the form closes and are then written,
// with the visit, in one transaction.
class VisitCollections {
public:
    VisitCollections(QSqlDatabase db, const login::TProgramUser& user, QString cariKod, QDate day);

    // Reads the visit of the day (a new one, from now, when there is none) and its collections.
    void open(const QDateTime& now);

    Visit& visit() { return m_visit; }
    bool visitIsNew() const { return m_visitIsNew; }
    const QString& cariKod() const { return m_cariKod; }
    const QDate& day() const { return m_day; }

    // The day's list: the stored collections not deleted and the new ones entered on that day.
    std::vector<Collection> dayList() const;
    // A new collection, entered today. An amount of zero is refused: false.
    bool add(const QString& method, const QDate& vade, double miktar, const QString& note,
             const QDate& today);
    // Removes a row of the day's list.
    void remove(int row);

    // Closing a new visit without collections asks whether to keep it.
    bool asksToKeepVisit() const { return m_visitIsNew && dayList().empty(); }
    // Writes the visit (a new one only when keepNewVisit), the new collections and the deletions.
    void save(bool keepNewVisit);

private:
    QSqlDatabase m_db;
    const login::TProgramUser& m_user;
    QString m_cariKod;
    QDate m_day;
    Visit m_visit;
    bool m_visitIsNew = false;
    std::vector<Collection> m_stored;
    std::vector<Collection> m_added;
    std::vector<qint64> m_deleted;
};

// The salesman page's collection and card payment lists. A salesman sees his own, staff without a
// code everyone's; a salesman without a code and a dealer see nothing (no rows, nothing read).
class CollectionReports {
public:
    CollectionReports(QSqlDatabase db, const login::TProgramUser& user);

    // ap_ZiyaretListesi: PLASIYER_KODU, TARIH, CARI_KOD, CARI_ISIM, IL, ILCE, TAHSILAT
    core::db::ResultSet visitList(const QDate& bas, const QDate& bit) const;
    // ap_PlsOdemeAnalizi for the months bas … bit: ISLEM (shown through analysisCaption), MIKTAR
    core::db::ResultSet paymentAnalysis(int bas, int bit) const;
    // ap_SanalPOSOdeme: the card payments of the salesman's customers
    core::db::ResultSet cardPayments(const QDate& bas, const QDate& bit) const;

private:
    std::optional<QVariant> salesmanParameter() const;

    QSqlDatabase m_db;
    const login::TProgramUser& m_user;
};

// How the analysis shows the server's ISLEM codes ("İADE", "ÇEK TAHSİLATI", …); unknown codes as given.
QString analysisCaption(const QString& islem);
// The month names of the analysis boxes, "Ocak" (1) … "Aralık" (12).
const QStringList& monthNames();

} // namespace finance
