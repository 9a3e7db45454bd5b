/*
 * Reads one stock item's server data into TStokBilgi and answers the hover texts' short look-ups.
 * Each function builds a Call with named parameters, binds them, opens it and reads at most the
 * first row; oemNumaralari alone reads every row. The two open-order texts share one statement
 * body, filled in with their select list and direction code.
 */
#include "stockinfo.h"

#include "core/db/call.h"
#include "core/utilities.h"

#include <QLocale>

namespace catalog {

using core::db::Call;

bool TStokBilgi::BilgiGetir(const QSqlDatabase& db, const QString& cariKod) {
    // StokKodu must be set before the call; the customer code is bound beside it.
    Call call(db, QStringLiteral("EXEC ap_StokBilgiGetir :STOK_KODU,:CARIKOD"));
    call.bind(QStringLiteral("STOK_KODU"), StokKodu).bind(QStringLiteral("CARIKOD"), cariKod).open();
    if (call.isEof())
        return false;
    // Only the server's fields are written here; Yeni, SiparisMiktar, CepIsk, KayitNumarasi,
    // GonderimYeri, SatirNot, OzelFiyat and StokKodu keep what the caller put in them. Note the
    // mapping: NetFiat comes from NETMALIYET, MinSiparis from BR1_PAYDA and KoliAdedi from
    // BR2_PAYDA.
    StokAdi = call.field(QStringLiteral("STOK_ADI")).asString();
    ListeFiat = call.field(QStringLiteral("LISTE_FIAT")).asFloat();
    NetFiat = call.field(QStringLiteral("NETMALIYET")).asFloat();
    KdvliNetFiyat = call.field(QStringLiteral("KDVNETMALIYET")).asFloat();
    StokDurum = call.field(QStringLiteral("STOK_DURUM")).asString();
    StokDurum1 = call.field(QStringLiteral("STOK_DURUM1")).asString();
    StokDurum2 = call.field(QStringLiteral("STOK_DURUM2")).asString();
    FabrikaDurum = call.field(QStringLiteral("TSTOKDURUM")).asInteger();
    MinSiparis = call.field(QStringLiteral("BR1_PAYDA")).asInteger();
    Image = call.field(QStringLiteral("IMG")).asInteger();
    KoliAdedi = call.field(QStringLiteral("BR2_PAYDA")).asInteger();
    Birim = call.field(QStringLiteral("OLCU_BR1")).asString();
    IskontoKisit = call.field(QStringLiteral("KISIT")).asInteger();
    Uyari = call.field(QStringLiteral("UYARI")).asString();
    return true;
}

namespace stocklookup {
namespace {

// Opens the call and returns the first column of the first row; empty when no row comes.
QString firstText(Call& call) {
    call.open();
    return call.isEof() ? QString() : call.field(0).asString();
}

// The open lines of the ERP's order book for one item of branch 0: incoming (G) or outgoing (C).
QString openOrderStatement(const char* select, char direction) {
    // The direction goes in as a literal G or C from the two callers below, while the item code
    // stays a bound parameter. GROUP BY gives one row for the item, or none when it has no open
    // lines.
    return QString::fromLatin1(select) +
           QStringLiteral(
               " FROM TBLSIPATRA WHERE (TBLSIPATRA.SUBE_KODU = 0)\n"
               "AND (STHAR_HTUR = 'H') AND (STHAR_GCKOD='%1') AND ((((STHAR_GCMIK > FIRMA_DOVTUT) OR "
               "(STHAR_MALFISK <> FIRMA_DOVMAL))\n"
               "AND(TBLSIPATRA.L_YEDEK9<>-1)) OR (((STHAR_GCMIK2 <> FIRMA_DOVTUT) OR (KKMALF <> "
               "FIRMA_DOVMAL))AND(TBLSIPATRA.L_YEDEK9=-1)))\n"
               "AND ( ISNULL(TBLSIPATRA.C_YEDEK6,  '' ) <> 'P') AND STOK_KODU=:STOKKODU\n"
               "GROUP BY STOK_KODU")
               .arg(QLatin1Char(direction));
}

QString numberText(double value) {
    // Turkish separators with only as many decimals as the value needs: 1234.5 becomes "1.234,5",
    // 12 becomes "12".
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(value, 'f', QLocale::FloatingPointShortest);
}

} // namespace

QString stokNotu(const QSqlDatabase& db, const QString& stokKodu) {
    Call call(db, QStringLiteral("EXEC ap_GetStokBilgi :STOKKODU"));
    call.bind(QStringLiteral("STOKKODU"), stokKodu);
    return firstText(call);
}

QString tedarikciStokNotu(const QSqlDatabase& db, const QString& stokKodu, bool salesman) {
    Call call(db, QStringLiteral("EXEC ap_TedarikciStokAciklama :STOKKODU,:PLASIYERMI"));
    call.bind(QStringLiteral("STOKKODU"), stokKodu).bind(QStringLiteral("PLASIYERMI"), salesman);
    return firstText(call);
}

QString acikSaticiSiparisi(const QSqlDatabase& db, const QString& stokKodu) {
    Call call(db, openOrderStatement("SELECT MAX(STHAR_TARIH),SUM(STHAR_GCMIK-FIRMA_DOVTUT)", 'G'));
    call.bind(QStringLiteral("STOKKODU"), stokKodu).open();
    if (call.isEof())
        return {};
    const QDateTime date = call.field(0).asDateTime();
    // The date of the newest open line, then the sum of the lines' remaining quantities.
    return QStringLiteral("Siparis Tarihi:") +
           QLocale(QLocale::Turkish, QLocale::Turkey).toString(date.date(), QLocale::ShortFormat) +
           QLatin1Char(' ') + numberText(call.field(1).asFloat()) + QStringLiteral(" Adet");
}

QString acikMusteriSiparisi(const QSqlDatabase& db, const QString& stokKodu, bool salesman) {
    Call call(db, openOrderStatement("SELECT SUM(STHAR_GCMIK-FIRMA_DOVTUT)", 'C'));
    call.bind(QStringLiteral("STOKKODU"), stokKodu).open();
    // The statement runs for every user; only salesmen get its result.
    if (call.isEof() || !salesman)
        return {};
    return QStringLiteral("Müşteri Siparişi :") + numberText(call.field(0).asFloat()) +
           QStringLiteral(" Adet");
}

QString digerSepetMiktari(const QSqlDatabase& db, const QString& stokKodu, const QString& cariKod) {
    Call call(db, QStringLiteral("EXEC ap_StokDigerSepetMiktar :STOKKODU,:CARIKODU"));
    call.bind(QStringLiteral("STOKKODU"), stokKodu).bind(QStringLiteral("CARIKODU"), cariKod).open();
    return call.isEof() ? QStringLiteral("0") : call.field(0).asString();
}

QString stokBilgiMetni(const QSqlDatabase& db, const QString& stokKodu) {
    Call call(db, QStringLiteral("select BILGI from TBLSTOKBIL WHERE STOK_KODU=:STOKKODU"));
    // Unlike stokNotu and tedarikciStokNotu, this and oemNumaralari bind the code converted by
    // core::ToLatin1Lookalike.
    call.bind(QStringLiteral("STOKKODU"), core::ToLatin1Lookalike(stokKodu));
    return firstText(call);
}

QStringList oemNumaralari(const QSqlDatabase& db, const QString& stokKodu) {
    Call call(db, QStringLiteral("exec ap_GetStokOEM :STOKKODU"));
    call.bind(QStringLiteral("STOKKODU"), core::ToLatin1Lookalike(stokKodu)).open();
    QStringList numbers;
    for (; !call.isEof(); call.next())
        numbers << call.field(QStringLiteral("BILGI")).asString();
    return numbers;
}

} // namespace stocklookup
} // namespace catalog
