#pragma once

#include "core/db/resultmodel.h"
#include "login/programuser.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>

// The read-only analysis lists of the stock, salesman, finance and sales-support pages (brand sales and
// purchases, the order analysis, bonuses, points, the search log and its lost demand) and the stock
// activity lists (arrivals, best sellers, bought items, idle stock, price changes). Each list is one
// server procedure; this file says which, with which values, which columns and which totals.
namespace finance {

enum class AnalysisList {
    MarkaSatis,         // the customer's brand sales (stock page)
    MarkaSatisDetay,    // its items, by brand
    SiparisAnaliz,      // the salesman's orders
    SiparisAnalizDetay, // their lines
    PlsMarkaAnaliz,     // the salesman's brand sales
    PlsPrim,            // the logged-in salesman's bonus
    AramaSorgulama,     // the search log
    KayipTalep,         // searches that found nothing, grouped by their text
    Puan,               // the customer's points (finance page)
    TumPlsPrim,         // any salesman's bonus (sales support)
    StdMarkaAnaliz,     // any salesman's brand sales (sales support)
    MarkaAlis,          // brand purchases (sales support)
    BugunGiren,         // arrivals in a date range
    CokSatan,           // best sellers
    AlinanUrunler,      // what the customer bought
    HareketsizStok,     // items without movement for some days
    FiyatiDegisen,      // items repriced within some days
};

// The values a list is asked with; each list reads the ones it needs.
struct ListCriteria {
    QString customer;   // the current customer
    QVariant salesman;  // the salesman; a null value: all salesmen
    int startMonth = 1; // 1..12
    int endMonth = 12;
    QDate first;
    QDate last;
    int days = 0;
};

// The statement of a list with its values, or why it does not run.
struct ListRequest {
    QString statement;
    QList<QPair<QString, QVariant>> values;
    // Shown to the user when the criteria cannot make a list (a reversed range); nothing runs.
    QString refusal;
    bool runs() const { return refusal.isEmpty() && !statement.isEmpty(); }
};

// The arrivals list reads at most this many days.
inline constexpr int kArrivalsMaxDays = 10;
inline const char* const kArrivalsTooLong = "En Fazla 10 Gün aralık sorgulayabilirsiniz...";
inline const char* const kMonthsReversed = "Başlangıç ayı bitiş ayından sonra olamaz.";
inline const char* const kMonthsEmpty = "Lütfen başlangıç ve bitiş ayını seçiniz.";
inline const char* const kDatesReversed = "Başlangıç tarihi bitiş tarihinden sonra olamaz.";
inline const char* const kDatesEmpty = "Lütfen başlangıç ve bitiş tarihini seçiniz.";

ListRequest listRequest(AnalysisList list, const ListCriteria& criteria);

// Runs a request that runs; raises DbError.
core::db::ResultSet runList(QSqlDatabase db, const ListRequest& request);

// Whose lists a salesman-scoped list shows: the salesman's own code; staff (user type 2) see every
// salesman's (a null value). A salesman without a code gets nothing (no value).
std::optional<QVariant> salesmanScope(const login::TProgramUser& user);

// The grid columns of a list.
QList<core::db::GridColumn> listColumns(AnalysisList list);

// A total under a list: the sum of a column, or the count of rows, shown under that column.
struct ListTotal {
    QString field;
    bool count = false;
    QString format;
};
QList<ListTotal> listTotals(AnalysisList list);
// The footer line of a list's rows ("Toplam: 12.345,67   Adet: 8").
QString totalsText(AnalysisList list, const core::db::ResultModel& rows, const QList<int>& sourceRows);

// A bonus row opens its invoice: the salesman's rows of kind "Satis Prim", the support list's rows of
// movement kind B or C.
bool bonusRowOpensInvoice(AnalysisList list, const QString& tipi, const QString& hareketTuru);

// What a double-click on a stock activity row does, by the column clicked.
enum class StockRowAction { Nothing, Picture, Equivalents, AddToBasket };
StockRowAction stockRowAction(AnalysisList list, const QString& field, int img, int muadil);
// The lists whose picture window steps through the list's rows.
bool picturesStepThroughList(AnalysisList list);

// The basket source of items added from these lists.
inline const char* const kBasketSource = "liste";

} // namespace finance
