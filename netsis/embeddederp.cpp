/*
 * Implements the ERP object interface directly on the company tables of one database connection.
 * EmbeddedKernel checks a user against TBLNETSISKULLANICI and hands out a company, wrapped so that
 * database failures surface as ErpError. A company makes documents and queries. A document keeps
 * its header and lines in memory until kayitYeni writes everything inside one transaction: the
 * reference check, the number from TBLSERINO, the line and header inserts for an order or a
 * dispatch note, the delivered quantities on order lines, and the extra header record. Kind maps a
 * document type to its tables, and Toplamlar derives the header totals from the lines, rounded to
 * hundredths.
 */
#include "embeddederp.h"

#include <cmath>

#include "core/db/call.h"
#include "core/db/dberror.h"
#include "core/db/transaction.h"

#include <QDateTime>
#include <array>
#include <vector>

using core::db::Call;
using core::db::DbError;
using core::db::Transaction;

namespace netsis {

namespace {

// Formats a date as the midnight timestamp text the tables take, for example "yyyy-MM-dd
// 00:00:00". An invalid or unset date is saved as the current day.
QString gun(const QDate& d) {
    return (d.isValid() ? d : QDate::currentDate()).toString(QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral(" 00:00:00");
}

// Both document kinds the embedded ERP keeps, with their tables and the FTIRSIP they are stored under.
struct Kind {
    const char* header;
    const char* lines;
    const char* ftirsip;
};
// Any kind other than order (7) or dispatch note (2) throws. yeniFatura and yeniNumara call this
// only to reject unknown kinds before doing any work. Example: 7 gives TBLSIPAMAS, TBLSIPATRA and
// FTIRSIP "6".
Kind kindOf(int belgeTipi) {
    switch (belgeTipi) {
    case SiparisBelgesi:
        return {"TBLSIPAMAS", "TBLSIPATRA", "6"};
    case IrsaliyeBelgesi:
        return {"TBLFATUIRS", "TBLSTHAR", "3"};
    }
    throw ErpError(QStringLiteral("Desteklenmeyen belge tipi: %1").arg(belgeTipi));
}

// A line held in memory: kalemYeni fills it from the stock card and the caller adjusts it through
// the setters. Nothing reaches the database until the document is saved.
class Kalem : public IFatKalem {
public:
    QString stok;
    double mik = 0, fiy = 0, dovFiy = 0, kdv = 0, brut = 0, kosulIsk = 0;
    int depo = 0, fiyTip = 0;
    std::array<double, 6> isk{};
    QString kosul, not_, proje;
    QString sipNo; // the delivered order line of a dispatch line
    int sipSira = 0;
    QDate vade;
    int vadeGun = 0;
    bool netVerildi = false; // the caller set the net price (a dispatch line carries the order's)

    QString stokKodu() const override { return stok; }
    double miktar() const override { return mik; }
    void setMiktar(double v) override { mik = v; }
    int depoKodu() const override { return depo; }
    void setDepoKodu(int v) override { depo = v; }
    double fiyat() const override { return fiy; }
    // Any explicit price marks the line as priced by the caller, but net() honours this mark only
    // on a dispatch line.
    void setFiyat(double v) override {
        fiy = v;
        netVerildi = true;
    }
    double dovizFiyat() const override { return dovFiy; }
    void setDovizFiyat(double v) override { dovFiy = v; }
    int fiyatTipi() const override { return fiyTip; }
    void setFiyatTipi(int v) override { fiyTip = v; }
    double kdvOrani() const override { return kdv; }
    void setKdvOrani(double v) override { kdv = v; }
    // An index outside 1 to 6 reads as 0, while the setter throws for the same index.
    double iskonto(int i) const override { return i >= 1 && i <= 6 ? isk[size_t(i - 1)] : 0; }
    void setIskonto(int i, double v) override {
        if (i < 1 || i > 6)
            throw ErpError(QStringLiteral("Geçersiz iskonto sırası: %1").arg(i));
        isk[size_t(i - 1)] = v;
    }
    double brutFiyat() const override { return brut; }
    void setBrutFiyat(double v) override { brut = v; }
    QString kosulKodu() const override { return kosul; }
    void setKosulKodu(const QString& v) override { kosul = v; }
    double kosulIskonto() const override { return kosulIsk; }
    void setKosulIskonto(double v) override { kosulIsk = v; }
    QString aciklama() const override { return not_; }
    void setAciklama(const QString& v) override { not_ = v; }
    QString projeKodu() const override { return proje; }
    void setProjeKodu(const QString& v) override { proje = v; }
    void setSiparis(const QString& no, int sira) override {
        sipNo = no;
        sipSira = sira;
    }
    void setVade(const QDate& tarih, int gun) override {
        vade = tarih;
        vadeGun = gun;
    }

    // The net unit price: the gross price less the six discounts, or the price when no gross is given.
    // A dispatch line keeps discount 1 in the stored form of its order line (× 100000) and takes
    // the order line's net price when given.
    bool irsaliye = false;
    // Example for an order line: gross 100 with discounts 10 and 5 gives 100 × 0.90 × 0.95 = 85.5.
    // On a dispatch line discount 1 is stored as 1000000, which divides back to 10 and gives the
    // same 85.5. A gross of zero or less falls back to the unit price.
    double net() const {
        if (brut <= 0 || (irsaliye && netVerildi))
            return fiy;
        double n = brut;
        for (size_t i = 0; i < isk.size(); ++i)
            n *= 1.0 - (irsaliye && i == 0 ? isk[i] / 100000.0 : isk[i]) / 100.0;
        return n;
    }
};

class Sirket;

// A document being built. Condition flags decide whether lines carry the customer's condition
// code, and m_kaydedildi blocks a second save.
class Fatura : public IFatura {
public:
    Fatura(QSqlDatabase db, int tip, SirketAyarlari ayar)
        : m_db(db)
        , m_tip(tip)
        , m_ayar(std::move(ayar)) {}

    int belgeTipi() const override { return m_tip; }
    FaturaUst& ust() override { return m_ust; }

    // Reads the condition code of the customer in m_ust.cariKod, so the customer must be set
    // first. An unknown customer gives an empty code.
    void kosulHesapla() override {
        m_kosulKodu = cariKosulKodu();
        m_kosulHesaplandi = true;
    }
    // The flag is set before the existing lines are updated, so lines added later also get the
    // code in kalemYeni.
    void kosulUygula() override {
        if (!m_kosulHesaplandi)
            kosulHesapla();
        m_kosulUygulandi = true;
        for (auto& k : m_kalemler)
            applyKosul(*k);
    }

    // An unknown stock code throws before any line is added. The currency price equals the sale
    // price only when SAT_DOV_TIP is nonzero, otherwise it is 0.
    IFatKalem* kalemYeni(const QString& stokKodu) override {
        Call card(m_db, QStringLiteral("SELECT SATIS_FIAT1, SAT_DOV_TIP, KDV_ORANI FROM TBLSTSABIT "
                                       "WHERE STOK_KODU = :STOK_KODU"));
        card.bind(QStringLiteral(":STOK_KODU"), stokKodu).open();
        if (card.isEof())
            throw ErpError(QStringLiteral("Stok kartı bulunamadı: %1").arg(stokKodu));
        auto k = std::make_unique<Kalem>();
        k->stok = stokKodu;
        k->irsaliye = m_tip == IrsaliyeBelgesi;
        k->fiy = card.field(QStringLiteral("SATIS_FIAT1")).asFloat();
        k->fiyTip = card.field(QStringLiteral("SAT_DOV_TIP")).asInteger();
        k->dovFiy = k->fiyTip ? k->fiy : 0;
        k->kdv = card.field(QStringLiteral("KDV_ORANI")).asFloat();
        if (m_kosulUygulandi)
            applyKosul(*k);
        m_kalemler.push_back(std::move(k));
        // The vector holds unique_ptrs, so the returned pointer stays valid as more lines are
        // added. The document keeps ownership.
        return m_kalemler.back().get();
    }
    int kalemSayisi() const override { return int(m_kalemler.size()); }
    IFatKalem* kalem(int index) override {
        if (index < 0 || index >= kalemSayisi())
            throw ErpError(QStringLiteral("Kalem bulunamadı: %1").arg(index));
        return m_kalemler[size_t(index)].get();
    }
    // Returns the same line object as kalem; it only refuses until conditions have been applied.
    IFatKalem* kosulluKalem(int index) override {
        if (!m_kosulUygulandi)
            throw ErpError(QStringLiteral("Belgede koşul uygulanmadı."));
        return kalem(index);
    }

    void kayitYeni() override;

private:
    QString cariKosulKodu() {
        Call c(m_db, QStringLiteral("SELECT KOSULKODU FROM TBLCASABIT WHERE CARI_KOD = :CARI_KOD"));
        c.bind(QStringLiteral(":CARI_KOD"), m_ust.cariKod).open();
        return c.isEof() ? QString() : c.field(QStringLiteral("KOSULKODU")).asString();
    }
    // Only the condition code is copied; kosulIsk is left as it is.
    void applyKosul(Kalem& k) const { k.kosul = m_kosulKodu; }
    void kaydetSiparis(const Kind& kind);
    void kaydetIrsaliye(const Kind& kind);
    void teslimEt(const Kalem& k);
    void kaydetEk(const Kind& kind);
    QString numaraAl(const Kind& kind);

    QSqlDatabase m_db;
    int m_tip;
    SirketAyarlari m_ayar;
    FaturaUst m_ust;
    std::vector<std::unique_ptr<Kalem>> m_kalemler;
    QString m_kosulKodu;
    bool m_kosulHesaplandi = false;
    bool m_kosulUygulandi = false;
    bool m_kaydedildi = false;
};

// The series of a number: its leading non-digits.
QString seriOf(const QString& no) {
    // Example: "AB0000000000012" gives "AB", and an all-digit number gives an empty series.
    int i = 0;
    while (i < no.size() && !no.at(i).isDigit())
        ++i;
    return no.left(i);
}

// The last counter used for a branch, interface kind (7 or 2, not FTIRSIP) and series; 0 when the
// series has no row yet.
qint64 sonNo(QSqlDatabase db, int sube, int tip, const QString& seri) {
    Call c(db, QStringLiteral("SELECT SON_NO FROM TBLSERINO WHERE SUBE_KODU = :S AND BELGE_TIPI = :T AND "
                              "SERI = :SERI"));
    c.bind(QStringLiteral(":S"), sube)
        .bind(QStringLiteral(":T"), tip)
        .bind(QStringLiteral(":SERI"), seri)
        .open();
    return c.isEof() ? 0 : c.field(QStringLiteral("SON_NO")).asLargeInt();
}

// Takes the document's number within the saving transaction: a number of a series that is already
// handed out (another program saved first) becomes the series' next one, so numbers neither repeat
// nor leave gaps; the series counter moves to the number used.
QString Fatura::numaraAl(const Kind& kind) {
    QString no = m_ust.belgeNo.trimmed();
    if (no.isEmpty())
        throw ErpError(QStringLiteral("Belge numarası boş."));
    // Requires exactly 15 characters, the same width belgeNumarasi pads to.
    if (no.size() != 15)
        throw ErpError(QStringLiteral("Belge numarası 15 karakter olmalı: %1").arg(no));
    const QString seri = seriOf(no);
    bool ok = false;
    // For "AB0000000000012" the counter is 12. Letters after the first digit make the parse fail,
    // so such a number takes the branch below.
    const qint64 sayac = no.mid(seri.size()).toLongLong(&ok);
    // This branch neither reads nor moves TBLSERINO; it only refuses a number already stored for
    // this kind and branch.
    if (seri.isEmpty() || !ok) {
        // A number outside the series scheme is taken as it is, once.
        Call used(m_db, QStringLiteral("SELECT 1 FROM %1 WHERE FATIRS_NO = :NO AND FTIRSIP = :F AND "
                                       "SUBE_KODU = :S")
                            .arg(QLatin1String(kind.header)));
        used.bind(QStringLiteral(":NO"), no).bind(QStringLiteral(":F"), QLatin1String(kind.ftirsip));
        used.bind(QStringLiteral(":S"), m_ayar.subeKodu).open();
        if (!used.isEof())
            throw ErpError(QStringLiteral("Bu belge numarası kullanılmış: %1").arg(no));
        return no;
    }
    const qint64 son = sonNo(m_db, m_ayar.subeKodu, m_tip, seri);
    // Example: last used 20 and requested 12 gives 21; requested 25 is kept, and the counter jumps
    // to 25.
    const qint64 kullan = sayac <= son ? son + 1 : sayac;
    // Creates the series row on first use, otherwise overwrites SON_NO with the number taken.
    Call up(m_db, QStringLiteral("INSERT INTO TBLSERINO (SUBE_KODU, BELGE_TIPI, SERI, SON_NO) "
                                 "VALUES (:S, :T, :SERI, :N) ON CONFLICT (SUBE_KODU, BELGE_TIPI, SERI) "
                                 "DO UPDATE SET SON_NO = excluded.SON_NO"));
    up.bind(QStringLiteral(":S"), m_ayar.subeKodu).bind(QStringLiteral(":T"), m_tip);
    up.bind(QStringLiteral(":SERI"), seri).bind(QStringLiteral(":N"), kullan).execute();
    // Rebuilds the number from the counter used, for example "AB" and 21 give "AB0000000000021".
    return belgeNumarasi(seri, kullan);
}

// The checks before the transaction (already saved, empty or unknown customer) write nothing.
void Fatura::kayitYeni() {
    if (m_kaydedildi)
        throw ErpError(QStringLiteral("Belge zaten kaydedildi."));
    if (m_ust.cariKod.isEmpty())
        throw ErpError(QStringLiteral("Cari kodu boş."));
    Call cari(m_db, QStringLiteral("SELECT 1 FROM TBLCASABIT WHERE CARI_KOD = :C"));
    cari.bind(QStringLiteral(":C"), m_ust.cariKod).open();
    if (cari.isEof())
        throw ErpError(QStringLiteral("Cari kartı bulunamadı: %1").arg(m_ust.cariKod));
    const Kind kind = kindOf(m_tip);
    // Every insert, the counter update and every delivery update run under this transaction.
    // Commit is reached only when all of them succeed, and m_kaydedildi is set only after commit,
    // so a save that throws can be called again.
    Transaction tx(m_db);
    // The program's order number is stored in ACIKLAMA. A second document of this kind with the
    // same reference is refused, whichever branch it belongs to.
    if (!m_ust.referans.isEmpty()) {
        Call ref(m_db, QStringLiteral("SELECT FATIRS_NO FROM %1 WHERE ACIKLAMA = :R AND FTIRSIP = :F")
                           .arg(QLatin1String(kind.header)));
        ref.bind(QStringLiteral(":R"), m_ust.referans)
            .bind(QStringLiteral(":F"), QLatin1String(kind.ftirsip));
        ref.open();
        if (!ref.isEof())
            throw ErpError(QStringLiteral("Bu referansla kayıtlı belge var: %1")
                               .arg(ref.field(QStringLiteral("FATIRS_NO")).asString()));
    }
    // The number is written into the header before the inserts so that lines, header and extra
    // record share it. It stays there even if a later step throws.
    m_ust.belgeNo = numaraAl(kind);
    if (m_tip == SiparisBelgesi)
        kaydetSiparis(kind);
    else
        kaydetIrsaliye(kind);
    kaydetEk(kind);
    tx.commit();
    m_kaydedildi = true;
}

// Rounds to hundredths, for example 10.126 → 1012.6 → 1013 → 10.13.
double kurus(double value) {
    return std::round(value * 100.0) / 100.0;
}

// Accumulates the header totals from the lines.
struct Toplamlar {
    double brut = 0, satIsk = 0, kdv = 0;
    std::array<double, 3> genIsk{}; // amounts of the general discounts
    // Gross, less line discounts, less the three general discount amounts, plus VAT.
    double genel() const { return brut - satIsk - genIsk[0] - genIsk[1] - genIsk[2] + kdv; }

    // The general discounts come off what is left after the line discounts, one after another: the
    // part of a line's net amount that is left after them.
    static double genelKalan(const std::array<double, 3>& oranlar) {
        // Example: rates 10, 5 and 0 leave 0.90 × 0.95 × 1 = 0.855 of each line's net amount.
        double kalan = 1.0;
        for (double oran : oranlar)
            kalan *= 1.0 - oran / 100.0;
        return kalan;
    }
    // A line's share; its VAT is on what is left after the general discounts.
    void ekle(const Kalem& k, double kalan) {
        // Gross uses the line's gross price when positive, otherwise its net price. The line
        // discount is the difference between the two times the quantity. VAT is rounded per line,
        // once on the amount and once on the tax. Example: net 50, quantity 2, share left 0.9 and
        // VAT 20 give round(90) × 0.2 = 18.
        const double net = k.net();
        brut += (k.brut > 0 ? k.brut : net) * k.mik;
        satIsk += ((k.brut > 0 ? k.brut : net) - net) * k.mik;
        kdv += kurus(kurus(net * k.mik * kalan) * k.kdv / 100.0);
    }
};

// Lines are inserted before the header because the header totals come from them. The prepared
// statement is rebound and executed once per line.
void Fatura::kaydetSiparis(const Kind& kind) {
    Toplamlar t;
    Call line(m_db,
              QStringLiteral(
                  "INSERT INTO TBLSIPATRA (SUBE_KODU, FISNO, STHAR_FTIRSIP, STRA_SIPKONT, STOK_KODU, "
                  "STHAR_TARIH, STHAR_TESTAR, STHAR_GCKOD, STHAR_HTUR, STHAR_GCMIK, STHAR_NF, STHAR_BF, "
                  "STHAR_KDV, STHAR_SATISK, STHAR_SATISK2, STRA_SATISK3, STRA_SATISK4, STRA_SATISK5, "
                  "STRA_SATISK6, STHAR_DOVTIP, STHAR_DOVFIAT, STHAR_ACIKLAMA, STHAR_CARIKOD, DEPO_KODU, "
                  "KOSULKODU, EKALAN1, VADE_TARIHI, PLASIYER_KODU, PROJE_KODU) VALUES (:SUBE, :NO, '6', "
                  ":SIRA, :STOK, :TARIH, :TESTAR, 'C', 'H', :MIK, :NF, :BF, :KDV, :I1, :I2, :I3, :I4, :I5, "
                  ":I6, :DOVTIP, :DOVFIAT, :CARI, :CARI, :DEPO, :KOSUL, :NOT, :VADE, :PLA, :PROJE)"));
    int sira = 0;
    const double kalan = t.genelKalan(m_ust.genelIskonto);
    for (const auto& k : m_kalemler) {
        // Computed once so that the stored net price and the totals use the same value.
        const double net = k->net();
        t.ekle(*k, kalan);
        line.bind(QStringLiteral(":SUBE"), m_ayar.subeKodu).bind(QStringLiteral(":NO"), m_ust.belgeNo);
        line.bind(QStringLiteral(":SIRA"), ++sira).bind(QStringLiteral(":STOK"), k->stok);
        line.bind(QStringLiteral(":TARIH"), gun(m_ust.tarih))
            .bind(QStringLiteral(":TESTAR"), gun(m_ust.teslimTarihi));
        line.bind(QStringLiteral(":MIK"), k->mik).bind(QStringLiteral(":NF"), net);
        line.bind(QStringLiteral(":BF"), k->brut > 0 ? k->brut : net).bind(QStringLiteral(":KDV"), k->kdv);
        // On an order the six discount rates are stored as they are held.
        for (int i = 1; i <= 6; ++i)
            line.bind(QStringLiteral(":I%1").arg(i), k->iskonto(i));
        line.bind(QStringLiteral(":DOVTIP"), k->fiyTip).bind(QStringLiteral(":DOVFIAT"), k->dovFiy);
        line.bind(QStringLiteral(":CARI"), m_ust.cariKod).bind(QStringLiteral(":DEPO"), k->depo);
        line.bind(QStringLiteral(":KOSUL"), k->kosul).bind(QStringLiteral(":NOT"), k->not_);
        line.bind(QStringLiteral(":VADE"), gun(m_ust.vadeTarihi))
            .bind(QStringLiteral(":PLA"), m_ust.plasiyerKodu);
        line.bind(QStringLiteral(":PROJE"), k->proje).execute();
    }
    // Each general discount comes off what the previous one left, starting from the rounded
    // subtotal. Example: gross 1000, line discounts 100 and rates 10, 5 and 0 give 90, then 40.5
    // of 810, then 0.
    double ara = kurus(t.brut) - kurus(t.satIsk);
    for (size_t g = 0; g < 3; ++g) {
        t.genIsk[g] = kurus(ara * m_ust.genelIskonto[g] / 100.0);
        ara -= t.genIsk[g];
    }
    Call head(
        m_db,
        QStringLiteral(
            "INSERT INTO TBLSIPAMAS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, ACIKLAMA, "
            "PLA_KODU, SIPARIS_TEST, KOSULKODU, KDV_DAHILMI, BRUTTUTAR, SAT_ISKT, GEN_ISK1T, GEN_ISK2T, "
            "GEN_ISK3T, GEN_ISK1O, GEN_ISK2O, GEN_ISK3O, KDV, GENELTOPLAM, "
            "FATKALEM_ADEDI, ODEMETARIHI, PROJE_KODU, KAYITYAPANKUL) VALUES (:SUBE, '6', :NO, :CARI, "
            ":TARIH, 2, :REF, :PLA, :TESTAR, :KOSUL, :KDVDAHIL, :BRUT, :SATISK, :G1T, :G2T, :G3T, :G1O, "
            ":G2O, :G3O, :KDV, :GENEL, :ADET, :VADE, :PROJE, :KUL)"));
    for (int g = 0; g < 3; ++g) {
        head.bind(QStringLiteral(":G%1T").arg(g + 1), t.genIsk[size_t(g)]);
        head.bind(QStringLiteral(":G%1O").arg(g + 1), m_ust.genelIskonto[size_t(g)]);
    }
    head.bind(QStringLiteral(":SUBE"), m_ayar.subeKodu).bind(QStringLiteral(":NO"), m_ust.belgeNo);
    head.bind(QStringLiteral(":CARI"), m_ust.cariKod).bind(QStringLiteral(":TARIH"), gun(m_ust.tarih));
    head.bind(QStringLiteral(":REF"), m_ust.referans).bind(QStringLiteral(":PLA"), m_ust.plasiyerKodu);
    head.bind(QStringLiteral(":TESTAR"), gun(m_ust.teslimTarihi));
    // The header carries the condition code only when conditions were applied.
    head.bind(QStringLiteral(":KOSUL"), m_kosulUygulandi ? m_kosulKodu : QString());
    head.bind(QStringLiteral(":KDVDAHIL"), m_ust.kdvDahil ? QStringLiteral("E") : QStringLiteral("H"));
    head.bind(QStringLiteral(":BRUT"), t.brut).bind(QStringLiteral(":SATISK"), t.satIsk);
    head.bind(QStringLiteral(":KDV"), t.kdv).bind(QStringLiteral(":GENEL"), kurus(t.genel()));
    head.bind(QStringLiteral(":ADET"), int(m_kalemler.size()))
        .bind(QStringLiteral(":VADE"), gun(m_ust.vadeTarihi));
    head.bind(QStringLiteral(":PROJE"), m_ust.projeKodu).bind(QStringLiteral(":KUL"), m_ayar.netsisKullanici);
    head.execute();
    Q_UNUSED(kind);
}

// Follows the same flow as kaydetSiparis. Discount 1 is bound divided by 100000, each line carries
// its own due date, and each line tied to an order updates that order line right after it is
// inserted.
void Fatura::kaydetIrsaliye(const Kind& kind) {
    Toplamlar t;
    Call line(m_db,
              QStringLiteral(
                  "INSERT INTO TBLSTHAR (STOK_KODU, FISNO, SIRA, STHAR_TARIH, STHAR_GCMIK, STHAR_GCKOD, "
                  "STHAR_HTUR, STHAR_BGTIP, STHAR_FTIRSIP, STHAR_NF, STHAR_BF, STHAR_KDV, STHAR_SATISK, "
                  "STHAR_SATISK2, STRA_SATISK3, STRA_SATISK4, STRA_SATISK5, STRA_SATISK6, STHAR_DOVTIP, "
                  "STHAR_DOVFIAT, STHAR_ACIKLAMA, STHAR_CARIKOD, SUBE_KODU, DEPO_KODU, PLASIYER_KODU, "
                  "IRSALIYE_NO, IRSALIYE_TARIH, EKALAN, PROJE_KODU, STHAR_SIPNUM, STRA_SIPKONT, VADE_TARIHI, "
                  "STHAR_ODEGUN) VALUES (:STOK, :NO, :SIRA, :TARIH, :MIK, "
                  "'C', 'H', 'I', '3', :NF, :BF, :KDV, :I1, :I2, :I3, :I4, :I5, :I6, :DOVTIP, :DOVFIAT, "
                  ":CARI, :CARI, :SUBE, :DEPO, :PLA, :NO, :TARIH, :NOT, :PROJE, :SIPNUM, :SIPKONT, :VADE, "
                  ":ODEGUN)"));
    int sira = 0;
    const double kalan = t.genelKalan(m_ust.genelIskonto);
    for (const auto& k : m_kalemler) {
        const double net = k->net();
        t.ekle(*k, kalan);
        line.bind(QStringLiteral(":STOK"), k->stok).bind(QStringLiteral(":NO"), m_ust.belgeNo);
        line.bind(QStringLiteral(":SIRA"), ++sira).bind(QStringLiteral(":TARIH"), gun(m_ust.tarih));
        line.bind(QStringLiteral(":MIK"), k->mik).bind(QStringLiteral(":NF"), net);
        line.bind(QStringLiteral(":BF"), k->brut > 0 ? k->brut : net).bind(QStringLiteral(":KDV"), k->kdv);
        for (int i = 1; i <= 6; ++i)
            line.bind(QStringLiteral(":I%1").arg(i), i == 1 ? k->iskonto(i) / 100000.0 : k->iskonto(i));
        line.bind(QStringLiteral(":DOVTIP"), k->fiyTip).bind(QStringLiteral(":DOVFIAT"), k->dovFiy);
        line.bind(QStringLiteral(":CARI"), m_ust.cariKod).bind(QStringLiteral(":SUBE"), m_ayar.subeKodu);
        line.bind(QStringLiteral(":DEPO"), k->depo).bind(QStringLiteral(":PLA"), m_ust.plasiyerKodu);
        line.bind(QStringLiteral(":NOT"), k->not_).bind(QStringLiteral(":PROJE"), k->proje);
        line.bind(QStringLiteral(":SIPNUM"), k->sipNo).bind(QStringLiteral(":SIPKONT"), k->sipSira);
        // An unset line due date is bound as a null value rather than today's date.
        line.bind(QStringLiteral(":VADE"), k->vade.isValid() ? QVariant(gun(k->vade)) : QVariant());
        line.bind(QStringLiteral(":ODEGUN"), k->vadeGun).execute();
        // Only lines given an order through setSiparis touch TBLSIPATRA.
        if (!k->sipNo.isEmpty())
            teslimEt(*k);
    }
    Call head(
        m_db,
        QStringLiteral(
            "INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, KDV_DAHILMI, "
            "ACIKLAMA, KOSULKODU, PLA_KODU, FATKALEM_ADEDI, BRUTTUTAR, SAT_ISKT, KDV, GENELTOPLAM, "
            "ODEMETARIHI, PROJE_KODU, KAYITYAPANKUL) VALUES (:SUBE, '3', :NO, :CARI, :TARIH, 2, "
            ":KDVDAHIL, :REF, :KOSUL, :PLA, :ADET, :BRUT, :SATISK, :KDV, :GENEL, :VADE, :PROJE, :KUL)"));
    head.bind(QStringLiteral(":SUBE"), m_ayar.subeKodu).bind(QStringLiteral(":NO"), m_ust.belgeNo);
    head.bind(QStringLiteral(":CARI"), m_ust.cariKod).bind(QStringLiteral(":TARIH"), gun(m_ust.tarih));
    head.bind(QStringLiteral(":KDVDAHIL"), m_ust.kdvDahil ? QStringLiteral("E") : QStringLiteral("H"));
    head.bind(QStringLiteral(":REF"), m_ust.referans);
    head.bind(QStringLiteral(":KOSUL"), m_kosulUygulandi ? m_kosulKodu : QString());
    head.bind(QStringLiteral(":PLA"), m_ust.plasiyerKodu)
        .bind(QStringLiteral(":ADET"), int(m_kalemler.size()));
    head.bind(QStringLiteral(":BRUT"), t.brut).bind(QStringLiteral(":SATISK"), t.satIsk);
    // This header total is gross, less line discounts, plus VAT.
    head.bind(QStringLiteral(":KDV"), t.kdv).bind(QStringLiteral(":GENEL"), t.brut - t.satIsk + t.kdv);
    head.bind(QStringLiteral(":VADE"), gun(m_ust.vadeTarihi)).bind(QStringLiteral(":PROJE"), m_ust.projeKodu);
    head.bind(QStringLiteral(":KUL"), m_ayar.netsisKullanici).execute();
    Q_UNUSED(kind);
}

// A dispatch line delivers its order line: the delivered quantity grows, never past the ordered one.
void Fatura::teslimEt(const Kalem& k) {
    Call up(m_db,
            QStringLiteral("UPDATE TBLSIPATRA SET FIRMA_DOVTUT = FIRMA_DOVTUT + :MIK WHERE FISNO = :NO "
                           "AND STRA_SIPKONT = :SIRA AND STHAR_FTIRSIP = '6' AND SUBE_KODU = :SUBE AND "
                           "STOK_KODU = :STOK AND STHAR_HTUR = 'H' AND FIRMA_DOVTUT + :MIK <= STHAR_GCMIK"));
    up.bind(QStringLiteral(":MIK"), k.mik).bind(QStringLiteral(":NO"), k.sipNo);
    up.bind(QStringLiteral(":SIRA"), k.sipSira).bind(QStringLiteral(":SUBE"), m_ayar.subeKodu);
    up.bind(QStringLiteral(":STOK"), k.stok);
    if (up.execute() != 1)
        throw ErpError(QStringLiteral("Sipariş kalemi açık değil ya da kalan miktarı yetmiyor: %1 / %2 %3")
                           .arg(k.sipNo)
                           .arg(k.sipSira)
                           .arg(k.stok));
}

// ACIK3 balance tracking, ACIK4 shipment, ACIK5 ordering party, ACIK6/ACIK7 transport note and
// amount, ACIK8 to ACIK10 the note lines.
void Fatura::kaydetEk(const Kind& kind) {
    // With the order's 14 descriptions the column and placeholder lists are built in a loop and
    // inserted into %1 and %2, giving ", ACIK1" … ", ACIK14" and ", :A1" … ", :A14". The header
    // fields below are skipped in that case.
    if (m_ust.ekAciklama) {
        QString columns, values;
        for (int i = 1; i <= 14; ++i) {
            columns += QStringLiteral(", ACIK%1").arg(i);
            values += QStringLiteral(", :A%1").arg(i);
        }
        Call ek(m_db,
                QStringLiteral("INSERT INTO TBLFATUEK (SUBE_KODU, FKOD, FATIRSNO, CKOD%1) VALUES (:SUBE, "
                               ":F, :NO, :CARI%2)")
                    .arg(columns, values));
        ek.bind(QStringLiteral(":SUBE"), m_ayar.subeKodu)
            .bind(QStringLiteral(":F"), QLatin1String(kind.ftirsip));
        ek.bind(QStringLiteral(":NO"), m_ust.belgeNo).bind(QStringLiteral(":CARI"), m_ust.cariKod);
        for (int i = 1; i <= 14; ++i)
            ek.bind(QStringLiteral(":A%1").arg(i), (*m_ust.ekAciklama)[size_t(i - 1)]);
        ek.execute();
        return;
    }
    Call ek(m_db,
            QStringLiteral("INSERT INTO TBLFATUEK (SUBE_KODU, FKOD, FATIRSNO, CKOD, ACIK3, ACIK4, ACIK5, "
                           "ACIK6, ACIK7, ACIK8, ACIK9, ACIK10) VALUES (:SUBE, :F, :NO, :CARI, :A3, :A4, "
                           ":A5, :A6, :A7, :A8, :A9, :A10)"));
    ek.bind(QStringLiteral(":SUBE"), m_ayar.subeKodu).bind(QStringLiteral(":F"), QLatin1String(kind.ftirsip));
    ek.bind(QStringLiteral(":NO"), m_ust.belgeNo).bind(QStringLiteral(":CARI"), m_ust.cariKod);
    ek.bind(QStringLiteral(":A3"), m_ust.bakiyeTakibi).bind(QStringLiteral(":A4"), m_ust.sevkTipi);
    ek.bind(QStringLiteral(":A5"), m_ust.siparisVeren).bind(QStringLiteral(":A6"), m_ust.nakliyeNotu);
    // The transport amount is written as text with two decimals, for example 12.5 gives "12.50",
    // and only when a transport note is present.
    ek.bind(QStringLiteral(":A7"),
            m_ust.nakliyeNotu.isEmpty() ? QString() : QString::number(m_ust.nakliyeTutar, 'f', 2));
    ek.bind(QStringLiteral(":A8"), m_ust.aciklama1).bind(QStringLiteral(":A9"), m_ust.aciklama2);
    ek.bind(QStringLiteral(":A10"), m_ust.aciklama3).execute();
}

// Holds at most one open statement. Each open replaces the previous one, and a failing open leaves
// nothing open, so eof reports true and field throws.
class Sorgu : public IQuery {
public:
    explicit Sorgu(QSqlDatabase db)
        : m_db(db) {}
    bool open(const QString& sql, const QVariantMap& params) override {
        m_call = std::make_unique<Call>(m_db, sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            m_call->bind(it.key(), it.value());
        try {
            m_call->open();
        } catch (const DbError& e) {
            m_call.reset();
            throw ErpError(e.message());
        }
        // Reports whether the statement produced a first row.
        return !m_call->isEof();
    }
    bool eof() const override { return !m_call || m_call->isEof(); }
    void next() override {
        if (m_call)
            m_call->next();
    }
    QVariant field(const QString& name) const override {
        if (!m_call)
            throw ErpError(QStringLiteral("Sorgu açık değil."));
        try {
            return m_call->value(name);
        } catch (const DbError& e) {
            throw ErpError(e.message());
        }
    }
    void close() override { m_call.reset(); }

private:
    QSqlDatabase m_db;
    std::unique_ptr<Call> m_call;
};

// close only clears m_open. check() then stops new documents, numbers, reference lookups and
// queries, but documents already handed out keep their own connection and still work.
class Sirket : public ISirket {
public:
    Sirket(QSqlDatabase db, SirketAyarlari ayar, IPrintService* print)
        : m_db(db)
        , m_ayar(std::move(ayar))
        , m_print(print) {}

    std::unique_ptr<IFatura> yeniFatura(int belgeTipi) override {
        check();
        kindOf(belgeTipi);
        return std::make_unique<Fatura>(m_db, belgeTipi, m_ayar);
    }
    QString yeniNumara(int belgeTipi, const QString& seri) override {
        check();
        kindOf(belgeTipi);
        // The series must be non-empty and shorter than 15 characters, so that at least one digit
        // of counter fits.
        if (seri.isEmpty() || seri.size() >= 15)
            throw ErpError(QStringLiteral("Geçersiz seri: %1").arg(seri));
        // Only reads the counter and reserves nothing. At save time numaraAl may still move the
        // number past one taken by another program in the meantime. Example: "AB" with last number
        // 20 gives "AB0000000000021".
        return belgeNumarasi(seri, sonNo(m_db, m_ayar.subeKodu, belgeTipi, seri) + 1);
    }
    QString referansBelgeNo(int belgeTipi, const QString& referans) override {
        check();
        const Kind kind = kindOf(belgeTipi);
        Call c(m_db, QStringLiteral("SELECT FATIRS_NO FROM %1 WHERE ACIKLAMA = :R AND FTIRSIP = :F")
                         .arg(QLatin1String(kind.header)));
        c.bind(QStringLiteral(":R"), referans).bind(QStringLiteral(":F"), QLatin1String(kind.ftirsip)).open();
        // Returns the first match and does not filter by branch.
        return c.isEof() ? QString() : c.field(QStringLiteral("FATIRS_NO")).asString();
    }
    std::unique_ptr<IQuery> sorgu() override {
        check();
        return std::make_unique<Sorgu>(m_db);
    }
    IPrintService* printService() override { return m_print; }
    void close() override { m_open = false; }

private:
    void check() const {
        if (!m_open)
            throw ErpError(QStringLiteral("Şirket kapalı."));
    }
    QSqlDatabase m_db;
    SirketAyarlari m_ayar;
    IPrintService* m_print;
    bool m_open = true;
};

// Runs a piece of ERP work and turns database failures into ERP errors.
template <class F> auto erp(F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const DbError& e) {
        throw ErpError(e.message());
    }
}

// The same for the objects handed out: each call is wrapped.
class SirketGuard : public ISirket {
public:
    explicit SirketGuard(std::unique_ptr<ISirket> inner)
        : m(std::move(inner)) {}
    std::unique_ptr<IFatura> yeniFatura(int t) override;
    QString yeniNumara(int t, const QString& s) override {
        return erp([&] { return m->yeniNumara(t, s); });
    }
    QString referansBelgeNo(int t, const QString& r) override {
        return erp([&] { return m->referansBelgeNo(t, r); });
    }
    std::unique_ptr<IQuery> sorgu() override { return m->sorgu(); }
    IPrintService* printService() override { return m->printService(); }
    void close() override { m->close(); }

private:
    std::unique_ptr<ISirket> m;
};

// Calls that read the database or save are wrapped. belgeTipi, ust, kalemSayisi, kalem and
// kosulluKalem are forwarded directly because they work only on the document in memory.
class FaturaGuard : public IFatura {
public:
    explicit FaturaGuard(std::unique_ptr<IFatura> inner)
        : m(std::move(inner)) {}
    int belgeTipi() const override { return m->belgeTipi(); }
    FaturaUst& ust() override { return m->ust(); }
    void kosulHesapla() override {
        erp([&] { m->kosulHesapla(); });
    }
    void kosulUygula() override {
        erp([&] { m->kosulUygula(); });
    }
    IFatKalem* kalemYeni(const QString& s) override {
        return erp([&] { return m->kalemYeni(s); });
    }
    int kalemSayisi() const override { return m->kalemSayisi(); }
    IFatKalem* kalem(int i) override { return m->kalem(i); }
    IFatKalem* kosulluKalem(int i) override { return m->kosulluKalem(i); }
    void kayitYeni() override {
        erp([&] { m->kayitYeni(); });
    }

private:
    std::unique_ptr<IFatura> m;
};

std::unique_ptr<IFatura> SirketGuard::yeniFatura(int t) {
    return std::make_unique<FaturaGuard>(m->yeniFatura(t));
}

} // namespace

QString belgeNumarasi(const QString& seri, qint64 sayac) {
    // Pads the counter to 15 minus the series length. Example: "AB" and 21 give "AB" plus 13
    // digits, "0000000000021". QString::arg does not truncate, so a counter with more digits makes
    // the number longer than 15.
    return seri + QStringLiteral("%1").arg(sayac, 15 - int(seri.size()), 10, QLatin1Char('0'));
}

EmbeddedKernel::EmbeddedKernel(QSqlDatabase db)
    : m_db(db) {
    // The connection must be valid and already open when the kernel is built.
    if (!m_db.isValid() || !m_db.isOpen())
        throw ErpError(QStringLiteral("ERP veritabanı bağlantısı yok."));
}

std::unique_ptr<ISirket> EmbeddedKernel::yeniSirket(const SirketAyarlari& ayar) {
    if (m_released)
        throw ErpError(QStringLiteral("Kernel serbest bırakıldı."));
    // A missing user and a wrong password give the same message. AKTIF must be "E". The company
    // gets the print service pointer set at this moment; a later setPrintService does not reach
    // companies already opened.
    return erp([&]() -> std::unique_ptr<ISirket> {
        if (ayar.vtKullanici.isEmpty())
            throw ErpError(QStringLiteral("Veritabanı kullanıcısı boş."));
        Call user(m_db, QStringLiteral("SELECT SIFRE, AKTIF FROM TBLNETSISKULLANICI WHERE KULLANICI = :K"));
        user.bind(QStringLiteral(":K"), ayar.netsisKullanici).open();
        if (user.isEof() || user.field(QStringLiteral("SIFRE")).asString() != ayar.netsisSifre)
            throw ErpError(QStringLiteral("Kullanıcı adı veya şifre hatalı."));
        if (user.field(QStringLiteral("AKTIF")).asString() != QStringLiteral("E"))
            throw ErpError(QStringLiteral("Kullanıcı pasif: %1").arg(ayar.netsisKullanici));
        return std::make_unique<SirketGuard>(std::make_unique<Sirket>(m_db, ayar, m_print));
    });
}

void EmbeddedKernel::release() {
    // Only blocks new companies; companies already opened keep working.
    m_released = true;
}

} // namespace netsis
