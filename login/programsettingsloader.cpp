/*
 * Reads the installation's settings after login. LoadProgramSettings copies the tb_ayarlar row
 * into the shared properties and returns the values only the main screen uses. The other functions
 * read the ERP login for staff, the branch list and a currency rate, each with its own query on
 * the given connection.
 */
#include "programsettingsloader.h"

#include "core/db/call.h"
#include "core/utilities.h"

namespace login {

using core::db::Call;

namespace {

// "E" exactly means yes; anything else, "e" included, means no.
bool eText(const Call& row, const char* column) {
    return row.field(QLatin1String(column)).asString() == QStringLiteral("E");
}

} // namespace

// Takes the low byte as red, the next as green and the third as blue, and ignores higher bits:
// 0x0000FF gives pure red and 0xFF0000 pure blue.
QColor colourFromStored(qint64 value) {
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

ScreenSettings LoadProgramSettings(const QSqlDatabase& db, core::TProperties& p) {
    ScreenSettings screen;
    // Only the first row is read. With no row the properties are left as they were, and the
    // returned screen keeps its defaults with rowFound false.
    Call row(db, QStringLiteral("select * from tb_ayarlar"));
    row.open();
    if (row.recordCount() > 0) {
        screen.rowFound = true;
        auto text = [&row](const char* column) { return row.field(QLatin1String(column)).asString(); };
        auto flag = [&row](const char* column) { return row.field(QLatin1String(column)).asBoolean(); };
        auto integer = [&row](const char* column) { return row.field(QLatin1String(column)).asInteger(); };
        auto number = [&row](const char* column) { return row.field(QLatin1String(column)).asFloat(); };

        // Values the whole program reads go into the properties; values only the screen setup uses
        // go into the returned ScreenSettings.
        screen.katalogVisible = flag("ISKATALOG");
        screen.katalogName = text("KATALOG_NAME");
        p.katalogAdresi = text("teccat_adres");
        p.vtHostName = text("VTSUNUCU_ADRES");
        p.vtUserName = text("VTSUNUCU_USER");
        p.AktarimSirketi = text("vtsunucu_dbase");
        p.SeriNo = text("SERINO");
        p.Versiyon = text("VERSIYON");
        p.IskKolon1 = text("ISK1NAME");
        p.IskKolon2 = text("ISK2NAME");
        p.IskKolon3 = text("ISK3NAME");
        p.IskKolon4 = text("ISK4NAME");
        p.IskKolon5 = text("ISK5NAME");
        p.IskKolon6 = text("ISK6NAME");
        p.IskKolon7 = text("ISK7NAME");
        p.CepIsk = text("CEPISKNAME");
        p.DovizVisible = flag("DOVIZ_ISVISIBLE");
        p.IsHesapPassword = flag("HDOKUM_ISPASSWORD");
        p.IsIrsaliye = flag("ISIRSALIYE");
        p.FaturaKilit = flag("FATURA_KILIT");
        p.FaturaMesaj = text("FATURA_MESAJ");
        p.TumKilit = flag("TUM_KILIT");
        p.TumMesaj = text("TUM_MESAJ");
        p.IsSepetSorgu = flag("ISSEPETSORGU");
        p.IsPrintCheck = flag("ISPRINTCHECK");
        p.Company = text("PRG_BASLIK");
        p.MinSiparisGelsin = flag("ISMINSIPARIS");
        p.IsPlasiyerChange = flag("ISPLSCHANGE");
        p.SiparisLimitAktif = flag("IS_SIPARISLIMIT");
        p.SiparisLimitTutar = number("SIPARIS_LIMITTUTAR");
        p.SiparisLimitMesaj = text("SIPARIS_LIMITMESAJ");
        p.KargoLimitAktif = flag("IS_KARGOLIMIT");
        p.KargoLimitTutar = number("KARGO_LIMITTUTAR");
        p.KargoLimitMesaj = text("KARGO_LIMITMESAJ");
        p.Yaslandirma = flag("YASLANDIRMA");
        p.IrsaliyeOzelBasim = flag("IRSALIYE_OZELDIZAYN");
        p.KdvDahil = flag("KDVDAHIL");
        p.SiparisBakiyeGorunsun = flag("ISSIPARISBAKIYE");
        p.WebOem = flag("WEBOEM");
        p.BannerSure = integer("BANNER_SURE");
        // The repeat count is at least 100: a stored 20 becomes 100 and 250 stays 250. The right
        // banner and footer repeats take the same value, while YAZI_TEKRAR is used as stored.
        p.BannerLeftTekrar = std::max(100, integer("BANNER_TEKRAR"));
        p.BannerRightTekrar = p.BannerLeftTekrar;
        p.FootherTekrar = p.BannerLeftTekrar;
        p.YYaziTekrar = integer("YAZI_TEKRAR");
        p.Vade_UyariSistemi = flag("VADE_UYARI");
        p.Vade_AltLimit = number("VADE_ALTLIMIT");
        p.Vade_GecmisGun = integer("VADE_GECMISGUN");
        p.Vade_Mesaj = text("VADE_MESAJ");
        p.BakiyeTakibi = flag("ISBAKIYETAKIBI");
        p.KalemNot = flag("ISKALEMNOT");
        p.CokluCari = flag("COKLUCARI");
        screen.prgBilgi = text("PRG_BILGI");
        p.ProjeKodu = text("PROJE_KODU");
        p.ProjeAktif = flag("IS_PROJE");
        p.MuadilVarYok = flag("MUADILVARYOK");
        p.EkrarKarartma = flag("EKRAN_KARARTMA");
        p.MuadilUygulama = flag("MUADIL_AYRIEKRAN");
        p.IsCokluSube = flag("IS_COKLUSUBE");
        p.PuanUygulamasi = flag("PUAN_AKTIF");
        p.PuanDeger = flag("PUAN_URUN");
        p.SiparisDegisim = flag("SIPARIS_DEGISIM");
        p.SiparisIskontoDegistiremesin = flag("SIPARIS_ISKONTODEGISTIREMESIN");
        p.PosExternal = flag("SANALPOS_EXTERNAL");
        p.CekSenetBugunUyari = flag("CEKSENET_BUGUN_UYARI");
        p.IadeUrl = text("IADEURL");
        p.SepetRehber_HizliCari = flag("SEPET_HIZLICARI");
        p.AylikBorcGoster = flag("AYLIKBORC_GOSTER");
        p.StokDurum = integer("STOKBAKIYECOLON");
        p.StokDurumCaption = text("STOKBAKIYECAPTION1");
        p.StokDurumCaption1 = text("STOKBAKIYECAPTION2");
        p.StokDurumCaption2 = text("STOKBAKIYECAPTION3");
        p.StokDurumCaption3 = text("STOKBAKIYECAPTION4");
        p.KampanyaSekmesi = flag("ISKAMPANYA");
        p.KampanyaWeAdres = text("KAMPANYA_ADRES");
        p.DuyuruWebAdres = text("DUYURU_ADRES");
        p.YoldaSiparisMiktari = flag("IS_YOLDASIPMIKTARI");
        screen.sepetKarsilanabilir = flag("SEPET_KARSILANABILIR");
        screen.katalogGorunum = flag("KATALOG_GORUNUM");
        // RENK1 to RENK3 fill renk[0] to renk[2]; a NULL column keeps that entry's default colour.
        for (int i = 0; i < 3; ++i) {
            const auto colour = row.field(QStringLiteral("RENK%1").arg(i + 1));
            if (!colour.isNull())
                screen.renk[size_t(i)] = colourFromStored(colour.asLargeInt());
        }
        screen.iadeAktif = flag("IADE_AKTIF");
        p.SanalPos = flag("SANALPOS_ISACTIVE");
        p.SanalPosUrl = text("SANALPOS_WEB_ADRESYENI");
        // The columns from here on are read as text flags through eText, unlike the boolean
        // columns above.
        p.OzelYaslandirma = eText(row, "OZELYASLANDIRMA");
        p.SeriOtomatik = eText(row, "SERIOTOGELSIN");
        p.MuhasebeOnay = eText(row, "MUHASEBEONAY");
        // This replaces the value read from YASLANDIRMA earlier, so YASLANDIRMACIKSIN alone
        // decides p.Yaslandirma whenever the row exists.
        p.Yaslandirma = eText(row, "YASLANDIRMACIKSIN");
        screen.musteriIsim = eText(row, "MUSTERIISIM");
        screen.yuruyenYazi = eText(row, "YURUYENYAZI");
        const auto picture = row.field(QStringLiteral("POS_IMAGE"));
        // A NULL picture leaves posImage empty.
        if (!picture.isNull())
            screen.posImage = picture.value().toByteArray();
        screen.altBanner = eText(row, "ALTBANNER");
        // The footer setting of the properties follows the same ALTBANNER flag the screen uses.
        p.FooterIsActive = screen.altBanner;
        screen.fiyatSekmesi = eText(row, "FIYATSEKMESI");
        p.SiparisUyarisi = eText(row, "SIPARIS_UYARISI");
        screen.ustBanner = eText(row, "USTBANNER");
        p.YaziHizi = integer("YAZIHIZI");
    }
    return screen;
}

bool MayUseErpDatabase(const TProgramUser& user) {
    // Only a salesman with user type 2 qualifies; ReadErpLogin checks this before touching the
    // database.
    return user.isSalesman() && user.KullaniciTipi == 2;
}

std::optional<core::db::ErpLogin> ReadErpLogin(const QSqlDatabase& db, const TProgramUser& user) {
    if (!MayUseErpDatabase(user))
        return std::nullopt;
    Call row(db, QStringLiteral("SELECT VTSUNUCU_ADRES, VTSUNUCU_USER, VTSUNUCU_PASSWORD, vtsunucu_dbase "
                                "FROM tb_ayarlar"));
    row.open();
    // An empty settings table gives no login, just as a user who may not use the ERP database gets
    // none.
    if (row.isEof())
        return std::nullopt;
    core::db::ErpLogin login;
    login.hostName = row.field(QStringLiteral("VTSUNUCU_ADRES")).asString();
    login.userName = row.field(QStringLiteral("VTSUNUCU_USER")).asString();
    // The stored password column is passed through core::Decode64 before use; the other three
    // columns are copied as they are.
    login.password = core::Decode64(row.field(QStringLiteral("VTSUNUCU_PASSWORD")).asString());
    login.database = row.field(QStringLiteral("vtsunucu_dbase")).asString();
    return login;
}

QList<Branch> LoadBranches(const QSqlDatabase& db, bool multiple) {
    // With several branches, each TB_SUBELER row is one branch; otherwise the branch comes from
    // the settings table.
    Call rows(db, multiple ? QStringLiteral("SELECT SUBE_KODU,DEPO_KODU,SUBE_ADI FROM TB_SUBELER")
                           : QStringLiteral("SELECT SUBE_KODU,DEPO_KODU,SUBE_ADI FROM TB_AYARLAR"));
    rows.open();
    QList<Branch> branches;
    // The loop follows the cursor to its end, so an empty table gives an empty list.
    for (; !rows.isEof(); rows.next()) {
        const QString depot = rows.field(QStringLiteral("DEPO_KODU")).asString();
        branches.append({rows.field(QStringLiteral("SUBE_ADI")).asString(),
                         rows.field(QStringLiteral("SUBE_KODU")).asString() + depot,
                         rows.field(QStringLiteral("DEPO_KODU")).asInteger()});
    }
    return branches;
}

double GetCurrencyRate(const QSqlDatabase& db, int currencyId) {
    Call rate(db, QStringLiteral("SELECT DOVIZ_DEGER FROM TB_DOVIZ WHERE DOVIZ_ID = :DOVIZ_ID"));
    rate.bind(QStringLiteral("DOVIZ_ID"), currencyId).open();
    // An unknown currency id returns 0.0, the same as a stored rate of zero.
    return rate.recordCount() > 0 ? rate.field(QStringLiteral("DOVIZ_DEGER")).asFloat() : 0.0;
}

} // namespace login
