/*
 * Maintains the basket table tb_sepet, with one line per customer and item. It also holds the pure
 * quantity, price and discount rules in rules. SepetKotrol copies an existing line's values and
 * key into the stock info. satirGuncelle updates a line by that key and falls back to the upsert
 * of yeniSatir when no row matched. WriterValues gathers the user's fields that every write binds.
 * Orders and order balances are copied into the basket through a stored procedure and through a
 * transaction that also records an IPTAL balance transaction.
 */
#include "basket.h"

#include "core/db/call.h"
#include "core/db/transaction.h"
#include "core/prompts.h"

#include <QLocale>
#include <cmath>

namespace orders {

using core::db::Call;
using core::db::DialectText;

namespace {

// Uses the shortest form with a Turkish decimal comma; for example, 2.5 becomes "2,5".
QString numberText(double value) {
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(value, 'f', QLocale::FloatingPointShortest);
}

// The three lists must keep matching placeholder names, because bindLine binds the same names for
// every statement built from them. kSetValues leaves out cari_kodu and stok_kodu because those two
// identify the line.
const QString kColumns = QStringLiteral("cari_kodu, stok_kodu, miktar, plasiyermi, plasiyer_kodu, "
                                        "terminal_no, cep_isk, kayit_id, sp_not, OZELFIYAT");
const QString kValues = QStringLiteral(":CARI_KODU, :STOK_KODU, :MIKTAR, :PLASIYERMI, :PLASIYER_KODU, "
                                       ":TERMINAL_NO, :CEP_ISK, :KAYIT_ID, :SP_NOT, :OZELFIYAT");
const QString kSetValues = QStringLiteral(
    "miktar = :MIKTAR, cep_isk = :CEP_ISK, plasiyermi = :PLASIYERMI, plasiyer_kodu = :PLASIYER_KODU, "
    "terminal_no = :TERMINAL_NO, kayit_id = :KAYIT_ID, sp_not = :SP_NOT, OZELFIYAT = :OZELFIYAT");

// One line per customer and item even when two workstations add the same new item at once: the
// embedded server resolves the clash on the table's unique key; SQL Server holds a key-range lock
// from the update to the insert, so the second writer waits and then changes the first one's line.
const DialectText& upsertText() {
    // Built once on first use. The first text serves SQL Server and the second the embedded
    // server; both use the same placeholders, so one bindLine call suits either dialect.
    static const DialectText text{
        QStringLiteral("SET XACT_ABORT ON;\n"
                       "BEGIN TRANSACTION;\n"
                       "UPDATE tb_sepet WITH (UPDLOCK, SERIALIZABLE) SET ") +
            kSetValues +
            QStringLiteral("\n WHERE cari_kodu = :CARI_KODU AND stok_kodu = :STOK_KODU;\n"
                           "IF @@ROWCOUNT = 0\n"
                           "  INSERT INTO tb_sepet (") +
            kColumns + QStringLiteral(")\n  VALUES (") + kValues +
            QStringLiteral(");\n"
                           "COMMIT TRANSACTION;"),
        QStringLiteral("INSERT INTO tb_sepet (") + kColumns + QStringLiteral(")\nVALUES (") + kValues +
            QStringLiteral(")\nON CONFLICT (cari_kodu, stok_kodu) DO UPDATE SET "
                           "miktar = excluded.miktar, cep_isk = excluded.cep_isk, "
                           "plasiyermi = excluded.plasiyermi, plasiyer_kodu = excluded.plasiyer_kodu, "
                           "terminal_no = excluded.terminal_no, kayit_id = excluded.kayit_id, "
                           "sp_not = excluded.sp_not, OZELFIYAT = excluded.OZELFIYAT")};
    return text;
}

// Binds every placeholder of kValues, so the line must carry its customer and item even when the
// statement updates.
Call& bindLine(Call& call, const BasketLine& line, const WriterValues& writer) {
    return call.bind(QStringLiteral("CARI_KODU"), line.cariKodu)
        .bind(QStringLiteral("STOK_KODU"), line.stokKodu)
        .bind(QStringLiteral("MIKTAR"), line.miktar)
        .bind(QStringLiteral("PLASIYERMI"), writer.plasiyermi)
        .bind(QStringLiteral("PLASIYER_KODU"), writer.plasiyerKodu)
        .bind(QStringLiteral("TERMINAL_NO"), writer.terminalNo)
        .bind(QStringLiteral("CEP_ISK"), line.cepIsk)
        .bind(QStringLiteral("KAYIT_ID"), writer.kayitId)
        .bind(QStringLiteral("SP_NOT"), line.spNot)
        .bind(QStringLiteral("OZELFIYAT"), line.ozelFiyat);
}

// Any row for the customer and item counts; the key it selects is not used.
bool hasLine(const QSqlDatabase& db, const QString& cariKod, const QString& stokKodu) {
    Call call(db, QStringLiteral("SELECT inckeyno FROM tb_sepet WHERE stok_kodu = :stok_kodu "
                                 "AND cari_kodu = :cari_kodu"));
    call.bind(QStringLiteral("stok_kodu"), stokKodu).bind(QStringLiteral("cari_kodu"), cariKod).open();
    return !call.isEof();
}

} // namespace

WriterValues WriterValues::of(const login::TProgramUser& user) {
    WriterValues values;
    values.plasiyermi = user.Plasiyermi;
    values.plasiyerKodu = user.PlasiyerKodu;
    values.terminalNo = user.TerninalNo;
    values.kayitId = user.writerCode();
    return values;
}

// When no line exists, the info is reset to a new line with zero quantity, discount and special
// price and an empty note; KayitNumarasi is left as it was. When a line exists, its values and key
// are loaded. A warning naming the line's writer and quantity is returned only when GonderimYeri
// is kFromList; otherwise the empty string means nothing to show.
QString SepetKotrol(catalog::TStokBilgi& info, const QSqlDatabase& db, const QString& cariKod) {
    Call call(db, QStringLiteral("SELECT inckeyno,miktar,cep_isk,kayit_id,sp_not,OZELFIYAT from tb_sepet "
                                 "where stok_kodu=:stok_kodu\nand cari_kodu=:cari_kodu"));
    call.bind(QStringLiteral("stok_kodu"), info.StokKodu).bind(QStringLiteral("cari_kodu"), cariKod).open();
    if (call.isEof()) {
        info.Yeni = true;
        info.SiparisMiktar = 0;
        info.CepIsk = 0;
        info.OzelFiyat = 0;
        info.SatirNot.clear();
        return {};
    }
    info.Yeni = false;
    info.SiparisMiktar = call.field(QStringLiteral("miktar")).asFloat();
    info.CepIsk = call.field(QStringLiteral("cep_isk")).asFloat();
    info.KayitNumarasi = call.field(QStringLiteral("inckeyno")).asInteger();
    info.SatirNot = call.field(QStringLiteral("sp_not")).asString();
    info.OzelFiyat = call.field(QStringLiteral("OZELFIYAT")).asFloat();
    if (info.GonderimYeri != kFromList)
        return {};
    return QStringLiteral("Bu ürün ") + call.field(QStringLiteral("kayit_id")).asString() +
           QStringLiteral(" kullanıcı tarafından ") + numberText(info.SiparisMiktar) +
           QStringLiteral(" adet eklenmiş değiştirmek üzeresiniz..");
}

core::db::ResultSet basketsHoldingItem(const QSqlDatabase& db, const QString& stokKodu) {
    Call call(db, QStringLiteral("EXEC ap_StokSepetListesi :STOKKODU"));
    call.bind(QStringLiteral("STOKKODU"), stokKodu).open();
    return call.takeResult();
}

double SiparisKontrol(const QSqlDatabase& db, const QString& stokKodu, const QString& cariKod) {
    Call call(db, QStringLiteral("EXEC ap_BekleyenSiparisMiktar :STOKKODU,:CARIKODU"));
    call.bind(QStringLiteral("STOKKODU"), stokKodu).bind(QStringLiteral("CARIKODU"), cariKod).open();
    // Takes the first column of the first row, and 0 when the procedure returns no row.
    return call.isEof() ? 0.0 : call.field(0).asFloat();
}

namespace rules {

double roundTo2(double value) {
    // nearbyint follows the default rounding mode, round half to even.
    return std::nearbyint(value * 100.0) / 100.0;
}

// For example, a 10 percent discount on a net price of 25 gives 90 * 25 / 100 = 22.5. Halves round
// to even, so 1.125 rounds to 1.12.
double priceFromDiscount(double discount, double netPrice) {
    return roundTo2((100.0 - discount) * netPrice / 100.0);
}

// Reverses priceFromDiscount: a price of 22.5 on a net price of 25 gives 10. A zero net price
// keeps the current discount rather than dividing by zero.
double discountFromPrice(double price, double netPrice, double currentDiscount) {
    if (netPrice == 0)
        return currentDiscount;
    return roundTo2(100.0 - price * 100.0 / netPrice);
}

// With 12 units per box, a quantity of 12 or 24 does not ask, 7 asks (7/12 ≥ 0.5), 5 does not
// (5/12 < 0.5), and 30 asks. Fewer than two units per box never asks. A fractional quantity is
// rounded up before the remainder test.
bool asksForBox(double quantity, int unitsPerBox) {
    if (unitsPerBox < 2 || quantity == unitsPerBox)
        return false;
    const auto whole = static_cast<long long>(std::ceil(quantity));
    return whole % unitsPerBox != 0 && quantity / unitsPerBox >= 0.5;
}

// Rounds up to whole boxes: 7 or 12 units give 12, and 13 gives 24. A non-positive box size leaves
// the quantity as it is.
double boxRounded(double quantity, int unitsPerBox) {
    if (unitsPerBox <= 0)
        return quantity;
    return std::ceil(quantity / unitsPerBox) * unitsPerBox;
}

// Both values are rounded up before the remainder test. A minimum of 2.5 becomes a step of 3, so 6
// passes while 4.2, counted as 5, fails. A minimum of zero or less accepts any quantity.
bool isMultipleOfMinimum(double quantity, double minimum) {
    const auto step = static_cast<long long>(std::ceil(minimum));
    if (step <= 0)
        return true;
    return static_cast<long long>(std::ceil(quantity)) % step == 0;
}

bool discountAllowed(double discount, int itemLimit, bool limited) {
    return !limited || discount <= itemLimit;
}

// asksForBox is set even when the line is refused. Among refusals, the first failing check wins in
// the order quantity, minimum, discount. When all pass, refusal keeps LineCheck's default.
LineCheck checkLine(double quantity, double minimum, int unitsPerBox, double discount, int itemLimit,
                    bool limited) {
    LineCheck check;
    check.asksForBox = asksForBox(quantity, unitsPerBox);
    if (quantity <= 0)
        check.refusal = Refusal::Quantity;
    else if (!isMultipleOfMinimum(quantity, minimum))
        check.refusal = Refusal::Minimum;
    else if (!discountAllowed(discount, itemLimit, limited))
        check.refusal = Refusal::Discount;
    return check;
}

} // namespace rules

void yeniSatir(const QSqlDatabase& db, const BasketLine& line, const WriterValues& writer) {
    Call call(db, upsertText());
    bindLine(call, line, writer).execute();
}

// A changed count of zero means the keyed row no longer exists. The line is then written by the
// upsert, which relies on line.cariKodu and line.stokKodu being filled.
void satirGuncelle(const QSqlDatabase& db, int kayitNo, const BasketLine& line, const WriterValues& writer) {
    Call call(db, QStringLiteral("UPDATE tb_sepet SET ") + kSetValues +
                      QStringLiteral(" WHERE inckeyno = :KAYIT"));
    call.bind(QStringLiteral("KAYIT"), kayitNo);
    // The statement names no customer or item: bind only what it uses.
    const int changed = call.bind(QStringLiteral("MIKTAR"), line.miktar)
                            .bind(QStringLiteral("PLASIYERMI"), writer.plasiyermi)
                            .bind(QStringLiteral("PLASIYER_KODU"), writer.plasiyerKodu)
                            .bind(QStringLiteral("TERMINAL_NO"), writer.terminalNo)
                            .bind(QStringLiteral("CEP_ISK"), line.cepIsk)
                            .bind(QStringLiteral("KAYIT_ID"), writer.kayitId)
                            .bind(QStringLiteral("SP_NOT"), line.spNot)
                            .bind(QStringLiteral("OZELFIYAT"), line.ozelFiyat)
                            .execute();
    if (changed == 0)
        yeniSatir(db, line, writer);
}

void SiparisToSepet(const QSqlDatabase& db, const QString& sipNo, const WriterValues& writer) {
    Call call(db,
              QStringLiteral("EXEC ap_SiparisToSepet :SIPNO,:PLASIYERMI,:PLASIYERKODU,:TERMINALNO,:KAYITID"));
    call.bind(QStringLiteral("SIPNO"), sipNo)
        .bind(QStringLiteral("PLASIYERMI"), writer.plasiyermi)
        .bind(QStringLiteral("PLASIYERKODU"), writer.plasiyerKodu)
        .bind(QStringLiteral("TERMINALNO"), writer.terminalNo)
        .bind(QStringLiteral("KAYITID"), writer.kayitId)
        .execute();
}

// Returns false when the user declines or the order number is empty; the basket is then left
// unchanged.
bool SiparisIcerigiSepeteEkle(const QSqlDatabase& db, const QString& sipNo, const WriterValues& writer) {
    if (!core::AskQuestion(QStringLiteral("Siparişin içeriğini sepete tekrar eklensin mi?")) ||
        sipNo.isEmpty())
        return false;
    SiparisToSepet(db, sipNo, writer);
    core::ShowMessageDialog(QStringLiteral("Siparişin tüm kalemleri sepete eklendi"), core::MessagePositive);
    return true;
}

bool SiparisBakiyeSepeteEkle(const QSqlDatabase& db, const QString& cariKod, const SiparisBakiyesi& bakiye,
                             const WriterValues& writer, const QDate& today) {
    // The duplicate check comes before the question, so an item already in the basket is refused
    // without asking.
    if (hasLine(db, cariKod, bakiye.stokKodu)) {
        core::ShowMessageDialog(QStringLiteral("Bu ürün daha önce sepete eklenmiş.."),
                                core::MessageAttention);
        return false;
    }
    if (!core::AskQuestion(QStringLiteral("Sipariş bakiyesi sepete eklenecek onaylıyormusunuz")))
        return false;

    // The IPTAL balance transaction for the remainder and the new basket line commit together, so
    // the balance is never marked as cancelled without the line, nor the reverse.
    core::db::Transaction transaction(db);
    Call islem(
        db, QStringLiteral("INSERT INTO tb_siparisbakiyeislem (cari_kod, islem_tarih, stok_kodu, siparis_no, "
                           "kalan_miktar, islem, ACIKLAMA, durum, KAYITID, TERMINALNO) "
                           "VALUES (:CARI_KOD, :ISLEM_TARIH, :STOK_KODU, :SIPARIS_NO, :KALAN_MIKTAR, "
                           "'IPTAL', :ACIKLAMA, 'A', :KAYITID, :TERMINALNO)"));
    islem.bind(QStringLiteral("CARI_KOD"), cariKod)
        .bind(QStringLiteral("ISLEM_TARIH"), today)
        .bind(QStringLiteral("STOK_KODU"), bakiye.stokKodu)
        .bind(QStringLiteral("SIPARIS_NO"), bakiye.fisNo)
        .bind(QStringLiteral("KALAN_MIKTAR"), bakiye.kalanMiktar)
        .bind(QStringLiteral("ACIKLAMA"), QStringLiteral("Sepete eklendi."))
        .bind(QStringLiteral("KAYITID"), writer.kayitId)
        .bind(QStringLiteral("TERMINALNO"), writer.terminalNo)
        .execute();
    // The line takes the whole remaining quantity and a note that marks its source; its other
    // fields stay at BasketLine's defaults.
    BasketLine line;
    line.cariKodu = cariKod;
    line.stokKodu = bakiye.stokKodu;
    line.miktar = bakiye.kalanMiktar;
    line.spNot = QStringLiteral("Sipariş Bakiyeden");
    yeniSatir(db, line, writer);
    transaction.commit();

    core::ShowMessageDialog(QStringLiteral("Sipariş Bakiyesi ") + bakiye.stokKodu +
                                QStringLiteral(" Kodlu stok ") + numberText(bakiye.kalanMiktar) +
                                QStringLiteral(" adet olarak eklendi"),
                            core::MessagePositive);
    return true;
}

} // namespace orders
