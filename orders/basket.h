#pragma once

#include "catalog/stockinfo.h"
#include "core/db/resultset.h"
#include "login/programuser.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace orders {

// Who writes a basket line. Every write overwrites the line's writer columns with these.
struct WriterValues {
    QString plasiyermi;   // "E" salesman, "H" dealer
    QString plasiyerKodu; // the salesman's code, empty for a dealer
    int terminalNo = 0;
    QString kayitId; // the customer code for a dealer, the salesman code for a salesman

    static WriterValues of(const login::TProgramUser& user);
};

// Where an add request comes from: any stock list, or the basket page.
inline const QString kFromList = QStringLiteral("liste");
inline const QString kFromBasket = QStringLiteral("sepet");

// Loads the item's basket line of the customer into the record's basket fields.
//   No line: Yeni, quantity, discount, note and special price reset; KayitNumarasi stays as it was.
//   A line:  Yeni false and the line's values. When the request came from a stock list the returned
//            text tells who put the item there and how many ("Bu ürün … eklenmiş değiştirmek
//            üzeresiniz.."); the caller shows it as an attention message. Otherwise empty.
QString SepetKotrol(catalog::TStokBilgi& info, const QSqlDatabase& db, const QString& cariKod);

// Every open basket line that holds the item, of every customer (ap_StokSepetListesi).
core::db::ResultSet basketsHoldingItem(const QSqlDatabase& db, const QString& stokKodu);

// The quantity of the item still open in the customer's earlier orders; 0 when the server has none.
double SiparisKontrol(const QSqlDatabase& db, const QString& stokKodu, const QString& cariKod);

// The add-to-basket dialog's rules, free of any window.
namespace rules {
// Two decimals, halves to even (12.345 → 12.34, 12.355 → 12.36 as the binary value falls).
double roundTo2(double value);
// The unit price a discount gives on the net price.
double priceFromDiscount(double discount, double netPrice);
// The discount a typed price means on the net price; a net price of 0 means nothing, so the
// current discount stays.
double discountFromPrice(double price, double netPrice, double currentDiscount);
// Whether to offer completing the quantity to whole boxes: boxes of 2 or more, a quantity that is
// not whole boxes yet and at least half a box.
bool asksForBox(double quantity, int unitsPerBox);
// The quantity completed to whole boxes.
double boxRounded(double quantity, int unitsPerBox);
// Whether the quantity is a multiple of the minimum order quantity; a minimum of 0 means none.
bool isMultipleOfMinimum(double quantity, double minimum);
// Whether a salesman may give the discount: only a limited salesman is held to the item's limit.
bool discountAllowed(double discount, int itemLimit, bool limited);

// The checks of "Sepete Ekle" in their order: a quantity above 0, a multiple of the minimum, a
// discount within the limit; and whether to offer completing the boxes once they pass.
enum class Refusal { None, Quantity, Minimum, Discount };
struct LineCheck {
    Refusal refusal = Refusal::None;
    bool asksForBox = false;
};
LineCheck checkLine(double quantity, double minimum, int unitsPerBox, double discount, int itemLimit,
                    bool limited);
} // namespace rules

// The values of one basket line as the dialog writes them.
struct BasketLine {
    QString cariKodu;
    QString stokKodu;
    double miktar = 0;
    double cepIsk = 0;
    QString spNot;
    double ozelFiyat = 0;
};

// Writes the customer's line of the item: a new line, or the one that is there already when another
// workstation added the item in the meantime (the later write wins; one line per customer and item).
void yeniSatir(const QSqlDatabase& db, const BasketLine& line, const WriterValues& writer);
// Changes the line kayitNo. When that line is gone (removed or ordered elsewhere in the meantime)
// the item is written as a new line, so what the user confirmed is in the basket.
void satirGuncelle(const QSqlDatabase& db, int kayitNo, const BasketLine& line, const WriterValues& writer);

// Copies the lines of an earlier order into the basket (ap_SiparisToSepet).
void SiparisToSepet(const QSqlDatabase& db, const QString& sipNo, const WriterValues& writer);
// The order list's "Sipariş içeriğini sepete ekle": asks, copies the focused order (empty: none)
// and says so. Returns whether anything was copied.
bool SiparisIcerigiSepeteEkle(const QSqlDatabase& db, const QString& sipNo, const WriterValues& writer);

// One row of the open order balances.
struct SiparisBakiyesi {
    QString stokKodu;
    QString fisNo;
    double kalanMiktar = 0;
};
// "Sepet'e ekle (Sipariş İptal Kaydı da oluşturur)": refuses an item already in the customer's
// basket before asking anything; after the question records the balance as cancelled and puts the
// remaining quantity into the basket, both in one transaction. Minimum and box rules do not apply.
// Returns whether the line was added.
bool SiparisBakiyeSepeteEkle(const QSqlDatabase& db, const QString& cariKod, const SiparisBakiyesi& bakiye,
                             const WriterValues& writer, const QDate& today = QDate::currentDate());

} // namespace orders
