/*
 * Builds the search grid's columns in their fixed display order. Each entry gives the column's
 * object name, the result field it reads, its design-time header, width, cell kind, display
 * format, alignment, header hover text and whether it is never shown. Members an entry leaves out
 * keep the struct's defaults: width 64, Text, left and vertically centred, not hidden. The seven
 * discount-rate columns are generated in a loop, so they sit after the point-value column and
 * before the net cost column.
 */
#include "searchcolumns.h"

namespace catalog {

QList<SearchColumn> searchGridColumns() {
    // Each format has two sections separated by ';', the second carrying the minus sign.
    // Quantities have no decimals, amounts have two, and lira amounts add a TL suffix; the model
    // passes them on through SearchColumn::format.
    const QString quantity = QStringLiteral(",0.;-,0.");
    const QString amount = QStringLiteral(",0.00;-,0.00");
    const QString lira = QStringLiteral(",0.00 TL;-,0.00 TL");
    const Qt::Alignment centre = Qt::AlignCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // Braced entries follow SearchColumn's member order: name, field, header, width, kind, format,
    // alignment, headerHint, neverShown. An empty field, as for STOK 4 and KAMPANYA FIYATI, gives
    // the model no source column, so those cells stay empty.
    QList<SearchColumn> columns{
        {"grdAramaViewResim", "IMG", {}, 42, CellKind::Picture, {}, centre},
        {"grdAramaViewstokkodu", "stok_kodu", "STOK KODU", 110},
        {"grdAramaViewStokAdi", "stok_adi", "ÜRÜN ADI", 350},
        {"grdAramaViewStokNot", "STOKNOT", "Not", 30, CellKind::Note, {}, centre},
        {"grdAramaViewUreticiKodu", "uretici_kodu", "ORJİNAL KODU", 80},
        {"grdAramaViewMarka", "Marka", "TEDARİKÇİ", 80},
        {"grdAramaViewAciklama", "ACIKLAMA", "AÇIKLAMA", 100, CellKind::Text, {}, {}, {}, true},
        {"grdAramaViewAciklama1", "ACIKLAMA1", {}, 80, CellKind::Text, {}, {}, {}, true},
        {"grdAramaViewAciklama2", "ACIKLAMA2", {}, 80, CellKind::Text, {}, {}, {}, true},
        {"grdAramaViewStokIcon", "STOKICON", "Alım / Sepet", 60, CellKind::PurchaseCode, {}, centre},
        {"grdAramaViewArac", "arac_marka", "ARAÇ", 80},
        {"grdAramaViewmuadil",
         "muadil",
         "MUADİL",
         100,
         CellKind::Equivalent,
         {},
         centre,
         "Muadillerin gelmesi için çif tıklayınız.."},
        {"grdAramaViewtamamlayici",
         "tamamlayici",
         "T",
         30,
         CellKind::Complementary,
         {},
         centre,
         "Tamamlayıcı Ürün"},
        {"grdAramaViewKampanyaAciklama",
         "KMP_ACIKLAMA",
         "KMP",
         36,
         CellKind::CampaignFlag,
         {},
         centre,
         {},
         true},
        {"grdAramaViewBirim", "olcu_br1", "BİRİM", 45, CellKind::Text, {}, centre},
        {"grdAramaViewMinSipAdet", "br1_payda", "MİN. SİP. ADET", 60, CellKind::Number, quantity, centre},
        {"grdAramaViewKoliAdet", "br2_payda", "KOLİ ADET", 40, CellKind::Number, quantity, centre},
        {"grdAramaViewStokDurumu", "stok_durum", "STOK", 50, CellKind::StockState, {}, centre},
        {"grdAramaViewStokDurumu1", "stok_durum1", "STOK 2", 50, CellKind::StockState, {}, centre},
        {"grdAramaViewStokDurumu2", "stok_durum2", "STOK 3", 50, CellKind::StockState, {}, centre},
        {"grdAramaViewStokDurumu3", {}, "STOK 4", 50, CellKind::StockState, {}, centre, {}, true},
        {"grdAramaViewFabrikaStok", "TSTOKDURUM", "Fabrika Stok", 50, CellKind::Factory, {}, right},
        {"grdAramaViewGiris", "GIRISMIK", "GİRİŞ", 35, CellKind::Number, quantity, right, {}, true},
        {"grdAramaViewCikis", "CIKISMIK", "ÇIKIŞ", 35, CellKind::Number, quantity, right, {}, true},
        {"grdAramaViewBakiye", "stok_bakiye", "BAKİYE", 50, CellKind::Balance, quantity, centre},
        {"grdAramaViewBakiye1", "stok_bakiye1", "BAKİYE 2", 50, CellKind::Balance, quantity, right},
        {"grdAramaViewBakiye2", "stok_bakiye2", "BAKİYE 3", 50, CellKind::Balance, quantity, right},
        {"grdAramaViewBakiye3", "stok_bakiye3", "BAKİYE 4", 50, CellKind::Balance, quantity, right, {}, true},
        {"grdAramaViewKampanya", "KAMPANYA", "KMP", 40, CellKind::Campaign, {}, centre},
        {"grdAramaViewDovizFiat", "DOV_FIAT", "DÖVİZ FİYATI", 60, CellKind::Number, amount, right},
        {"grdAramaViewDovizTipi", "DOVIZ_ACIKLAMA", "DÖVİZ TİPİ", 50},
        {"grdAramaViewListeFiyati", "LISTE_FIAT", "LİSTE FİYATI", 60, CellKind::Number, amount, right},
        {"grdAramaViewKampanyaFiyati", {}, "KAMPANYA FIYATI", 80, CellKind::Number, amount, right},
        {"grdAramaViewPuan", "STOKPUAN", "Puan", 40, CellKind::Number, {}, right},
        {"grdAramaViewPuanDeger", "STOKPUANDEGER", "Stok puan Değeri", 60, CellKind::Number, {}, right},
    };
    // Field names of the seven discount rates. The first four are lower case and the rest upper
    // case, and they are kept exactly as written. StockGridModel::hint reads the same seven names
    // for the list price hover text.
    const char* const rates[] = {"oran1", "oran2", "oran3", "oran4", "ORAN5", "ORAN6", "ORAN7"};
    // Appends grdAramaViewIsk1 to grdAramaViewIsk7 with headers İsk 1 to İsk 7; for example, i = 4
    // gives grdAramaViewIsk5 reading ORAN5.
    for (int i = 0; i < 7; ++i)
        columns.append({QStringLiteral("grdAramaViewIsk%1").arg(i + 1), QString::fromLatin1(rates[i]),
                        QStringLiteral("İsk %1").arg(i + 1), 30, CellKind::Number, quantity, right});
    // The cost, price and shelf columns follow the rates. RENK1 has width 0 and is never shown,
    // while the model reads the row colour from the RENK1 field on its own.
    columns += QList<SearchColumn>{
        {"grdAramaViewNetMaliyet", "netmaliyet", "NET MALİYET", 60, CellKind::Number, lira, right},
        {"grdAramaViewKDVDahilMaliyet", "KDVNETMALIYET", "KDV DAHİL NET MALİYET", 85, CellKind::Number, lira,
         right},
        {"grdAramaViewSizinFiat", "sizin_fiat", "SATIŞ FİYATINIZ", 70, CellKind::Number, lira, right},
        {"grdAramaViewIskFiat", "ISKFIAT", "İsk. Fiyat", 70, CellKind::Number, lira, right},
        {"grdAramaViewRafKodu", "raf_kodu", "Raf Kodu", 70},
        {"grdAramaViewRenk1", "RENK1", "RENK", 0, CellKind::Number, {}, right, {}, true},
    };
    return columns;
}

} // namespace catalog
