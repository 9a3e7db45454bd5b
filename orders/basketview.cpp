/*
 * Reads and changes the current customer's basket for the basket page, and lists the page's grid
 * columns. Each BasketView call builds one database call from the user's customer code and from
 * the writer values that WriterValues::of derives from that user. The view keeps only a reference
 * to the user, so that user object must outlive the view. Calls that take tumSepet choose between
 * the user's own lines and every workstation's lines. The line-key calls address one tb_sepet row
 * by its inckeyno and ignore the view.
 */
#include "basketview.h"

#include "core/db/call.h"
#include "orders/basket.h"

namespace orders {

using catalog::CellKind;
using catalog::SearchColumn;
using core::db::Call;

QList<SearchColumn> basketGridColumns() {
    const QString quantity = QStringLiteral("#,##0.");
    const QString amount = QStringLiteral(",0.00;-,0.00");
    const QString unit = QStringLiteral(",0.000;-,0.000");
    const Qt::Alignment centre = Qt::AlignCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    QList<SearchColumn> columns{
        {"grdv_Spt_Onay", "sp_onay", "Onay", 44, CellKind::Tick, {}, centre},
        {"grdv_Spt_StokKodu", "stok_kodu", "Stok Kodu", 110},
        {"grdv_Spt_StokAdi", "STOK_ADI", "Ürün Adı", 280},
        {"grdSepetViewResim", "IMG", {}, 36, CellKind::Picture, {}, centre},
        {"grdv_Spt_Not", "sp_not", "Not", 90},
        {"grdv_Spt_SepetKayit", "sepet_kayit", "Sepete atan", 140},
        {"grdv_spt_ureticikodu", "uretici_kodu", "ORJİNAL KODU", 90},
        {"grdv_Spt_Tarih", "kayit_zamani", "Tarih Saat", 120},
        {"grdv_Spt_Marka", "marka", "Tedarikçi", 80},
        {"grdv_spt_Muadil", "muadil", "M", 30, CellKind::Equivalent, {}, centre},
        {"grdv_Spt_Miktar", "miktar", "Miktar", 60, CellKind::Number, quantity, right},
        {"grdv_Spt_stokdurum", "stok_durum", "Stok Durumu", 60, CellKind::StockState, {}, centre},
        {"grdv_Spt_stokdurum1", "stok_durum1", "Stok Durumu", 60, CellKind::StockState, {}, centre},
        {"grdv_Spt_stokdurum2", "stok_durum2", "Stok Durumu", 60, CellKind::StockState, {}, centre},
        {"grdv_Spt_stokdurum3", "stok_durum3", "Stok Durumu", 60, CellKind::StockState, {}, centre, {}, true},
        {"grdSepetViewFabrikaStok", "TSTOKDURUM", "Fabrika Stok", 50, CellKind::Factory, {}, right},
        {"Grdv_Spt_Bakiye", "STOK_BAKIYE", "Bakiye", 50, CellKind::Balance, quantity, centre},
        {"Grdv_Spt_Bakiye1", "STOK_BAKIYE1", "Bakiye", 50, CellKind::Balance, quantity, right},
        {"Grdv_Spt_Bakiye2", "STOK_BAKIYE2", "Bakiye", 50, CellKind::Balance, quantity, right},
        {"Grdv_Spt_Bakiye3", "STOK_BAKIYE3", "Bakiye", 50, CellKind::Balance, quantity, right, {}, true},
        {"grdv_Spt_birim", "olcu_br1", "Birim", 45, CellKind::Text, {}, centre},
        {"Grdv_Spt_ListeFiyati", "Liste_fiat", "Liste Fiyatı", 75, CellKind::Number, amount, right},
    };
    // The seven discount-rate columns sit between the list price and the CEP % column. Their
    // fields (ORAN1 to ORAN7) and captions (İsk 1 to İsk 7) come from the loop index, not from the
    // control name, so the sixth control's differently shaped name still maps to ORAN6.
    const char* const names[] = {"grdv_Spt_isk1", "grdv_spt_isk2",   "grdv_spt_isk3", "grdv_spt_isk4",
                                 "grdv_spt_isk5", "grdv_spt_KmpIsk", "grdv_spt_isk7"};
    for (int i = 0; i < 7; ++i)
        columns.append({QLatin1String(names[i]), QStringLiteral("ORAN%1").arg(i + 1),
                        QStringLiteral("İsk %1").arg(i + 1), 36, CellKind::Number, QStringLiteral(",0.;-,0."),
                        right});
    columns += QList<SearchColumn>{
        {"grdv_spt_CepIsk", "cep_isk", "CEP %", 45, CellKind::Number, amount, right},
        {"grdv_Spt_OzelFiyat", "OZELFIYAT", "Özel Fiyat", 70, CellKind::Number, amount, right},
        {"Grdv_Spt_NetFiyat", "NETMALIYET", "Net Fiyat", 75, CellKind::Number, unit, right},
        {"grdv_Spt_KDVNetFiyat", "KDVNETMALIYET", "KDV'li Net Fiyat", 80, CellKind::Number, unit, right},
        {"Grdv_Spt_NetToplam", "NETTOPLAM", "Net Toplam", 85, CellKind::Number, amount, right},
        {"Grdv_Spt_KDVNetToplam", "KDVLINETTOPLAM", "KDV'li Net Toplam", 95, CellKind::Number, amount, right},
        {"grdSepetViewRafKodu", "raf_kodu", "Raf Kodu", 70},
        {"grdv_Spt_Kampanya", "KAMPANYA", {}, 0, CellKind::Number, {}, right, {}, true},
        {"grdv_Spt_Renk", "RENK1", {}, 0, CellKind::Number, {}, right, {}, true},
    };
    return columns;
}

namespace {

// The customer, the writer and the view: the parameters every basket procedure of the page takes.
Call& bindView(Call& call, const login::TProgramUser& user, bool tumSepet) {
    // The writer values are derived again on each call, so they follow the referenced user as it
    // is now, not as it was when the view was built.
    const WriterValues writer = WriterValues::of(user);
    // Binds by name, so every statement passed here must take all five parameters. TUMU carries
    // the view choice to the server.
    return call.bind(QStringLiteral("CARIKOD"), user.CariKodu)
        .bind(QStringLiteral("PLASIYERMI"), writer.plasiyermi)
        .bind(QStringLiteral("PLASIYERKODU"), writer.plasiyerKodu)
        .bind(QStringLiteral("TERMINALNO"), writer.terminalNo)
        .bind(QStringLiteral("TUMU"), tumSepet);
}

} // namespace

BasketView::BasketView(QSqlDatabase db, const login::TProgramUser& user)
    : m_db(std::move(db))
    , m_user(user) {}

BasketContents BasketView::load(bool tumSepet) const {
    Call call = Call::procedure(m_db, QStringLiteral("ap_Sepet"));
    // The basket procedure gets its own timeout; the other calls here set none.
    call.setTimeout(90);
    bindView(call, m_user, tumSepet).open();
    BasketContents contents;
    // The four totals come from the procedure's output parameters, read once open has run. The
    // grid rows are then taken from the result set.
    contents.totals.brut = call.output(QStringLiteral("@BRUTTUTAR")).asFloat();
    contents.totals.iskonto = call.output(QStringLiteral("@TOPLAMISK")).asFloat();
    contents.totals.kdv = call.output(QStringLiteral("@KDV")).asFloat();
    contents.totals.satirIsk = call.output(QStringLiteral("@SATIRISK")).asFloat();
    contents.rows = call.takeResult();
    return contents;
}

std::optional<AvailableTotals> BasketView::availableTotals(bool tumSepet) const {
    Call call(m_db, QStringLiteral("EXEC ap_SepetKarsilanabilirTutar :CARIKOD,:PLASIYERMI,:PLASIYERKODU,"
                                   ":TERMINALNO,:TUMU"));
    bindView(call, m_user, tumSepet).open();
    // No row means the server has no figures for this view, which is reported as none rather than
    // as zeros.
    if (call.isEof())
        return std::nullopt;
    return AvailableTotals{call.field(QStringLiteral("TOPLAMTUTAR")).asFloat(),
                           call.field(QStringLiteral("KDVTUTAR")).asFloat()};
}

void BasketView::setTick(const QVariant& lineKey, bool ticked) const {
    // Addresses one line by its key, whatever its customer or view. The tick is stored as 1 or 0.
    Call(m_db, QStringLiteral("update tb_sepet set sp_onay=:onay where inckeyno=:key"))
        .bind(QStringLiteral("onay"), ticked ? 1 : 0)
        .bind(QStringLiteral("key"), lineKey)
        .execute();
}

void BasketView::setAllTicks(bool ticked, bool tumSepet) const {
    QString statement = QStringLiteral("update tb_sepet set sp_onay=:onay where cari_kodu=:cari_kodu");
    // Without tumSepet the update is narrowed to lines whose writer columns match this user, so
    // only the lines this user wrote at this terminal change. With tumSepet every line of the
    // customer changes, whoever wrote it.
    if (!tumSepet)
        statement += QStringLiteral("\nand plasiyermi=:plasiyermi and plasiyer_kodu=:plasiyer_kodu and "
                                    "terminal_no=:terminal_no");
    Call call(m_db, statement);
    call.bind(QStringLiteral("onay"), ticked ? 1 : 0).bind(QStringLiteral("cari_kodu"), m_user.CariKodu);
    // The writer parameters are bound only when the narrowing text was appended, keeping the
    // bindings in step with the statement's placeholders.
    if (!tumSepet) {
        const WriterValues writer = WriterValues::of(m_user);
        call.bind(QStringLiteral("plasiyermi"), writer.plasiyermi)
            .bind(QStringLiteral("plasiyer_kodu"), writer.plasiyerKodu)
            .bind(QStringLiteral("terminal_no"), writer.terminalNo);
    }
    call.execute();
}

void BasketView::deleteLine(const QVariant& lineKey) const {
    Call(m_db, QStringLiteral("EXEC ap_SepetDeleteID :KEY")).bind(QStringLiteral("KEY"), lineKey).execute();
}

void BasketView::deleteAll(bool tumSepet) const {
    Call call(m_db,
              QStringLiteral("EXEC ap_SepetDelete :CARIKOD,:PLASIYERMI,:PLASIYERKODU,:TERMINALNO,:TUMU"));
    // Receives the same customer, writer and view parameters as load, so the deletion follows the
    // same view choice as the lines shown.
    bindView(call, m_user, tumSepet).execute();
}

std::optional<QString> BasketView::targetCustomerName(const QString& code) const {
    QString statement = QStringLiteral("SELECT CARI_KOD,CARI_ISIM FROM TB_CARISABIT WHERE CARI_KOD=:CARIKOD");
    // A user with a salesman code on the customer side may only move lines to customers that carry
    // that salesman code. With an empty code, any existing customer code is accepted.
    const bool ownOnly = !m_user.CariPlasiyerKodu.isEmpty();
    if (ownOnly)
        statement += QStringLiteral("\nAND PLASIYER_KODU =:PLASIYERKODU");
    Call call(m_db, statement);
    call.bind(QStringLiteral("CARIKOD"), code);
    if (ownOnly)
        call.bind(QStringLiteral("PLASIYERKODU"), m_user.CariPlasiyerKodu);
    call.open();
    // An unknown code and a customer of another salesman both give no row, and so none.
    if (call.isEof())
        return std::nullopt;
    return call.field(QStringLiteral("CARI_ISIM")).asString();
}

void BasketView::moveTickedLines(const QString& newCode, bool tumSepet) const {
    // The old customer is always the user's current customer. The user's KullaniciKodu is what
    // goes into the PLASIYERKODU parameter.
    Call(m_db, QStringLiteral("EXEC ap_SepetCariDegisim :EskiCariKod,:YeniCariKod,:PLASIYERKODU,:TumSepet"))
        .bind(QStringLiteral("EskiCariKod"), m_user.CariKodu)
        .bind(QStringLiteral("YeniCariKod"), newCode)
        .bind(QStringLiteral("PLASIYERKODU"), m_user.KullaniciKodu)
        .bind(QStringLiteral("TumSepet"), tumSepet)
        .execute();
}

} // namespace orders
