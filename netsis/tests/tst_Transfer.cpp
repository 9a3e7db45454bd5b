/*
 * Tests the transfer of program orders into an embedded ERP running on a demo server, end to end
 * and against injected failures. Each test writes orders into tb_siparis and tb_siparisdetay
 * through newOrder or a stored procedure, runs an OrderTransfer or the transferOrders batch on
 * them, then reads the ERP tables (TBLSIPAMAS, TBLSIPATRA, TBLFATUEK) and the order's own columns
 * to check the result. FaultyKernel, FaultyCompany and FaultyDocument wrap the embedded ERP layer
 * by layer and share one Faults record, so a test can make the save or the later look-up raise.
 * Point hooks throw Crash or ErpError at a chosen TransferPoint to stop a transfer midway.
 * initTestCase must run first: every other test uses the server, customer and stock codes it
 * picks.
 */
#include "core/db/call.h"
#include "core/db/connection.h"
#include "core/db/settings.h"
#include "core/utilities.h"
#include "netsis/embeddederp.h"
#include "netsis/transfer.h"
#include "server/demodata/demologins.h"
#include "testsupport/demoserver.h"
#include "testsupport/queries.h"
#include "testsupport/scriptedprompts.h"

#include <QScopeGuard>
#include <QTest>
#include <QThread>
#include <atomic>
#include <cmath>

using core::db::Call;
using namespace netsis;
namespace logins = server::demodata::logins;

namespace {

// Stops the routine the way a killed program does: nothing of the routine's own handling runs.
struct Crash {};

// One order line as newOrder writes it: stock code, quantity, gross price, the six discount
// percentages isk1 to isk6, and the line note. The discounts compound: {10, 5, 0, 0, 0, 2} on a
// gross price of 100 gives a net of 100 × 0.90 × 0.95 × 0.98 = 83.79.
struct Line {
    QString stok;
    double miktar;
    double brut;
    std::array<double, 6> isk;
    // Stored as sp_not. mapsHeaderAndLines expects it in the ERP line's EKALAN1.
    QString not_;
};

// An ERP that goes wrong in chosen ways around the embedded one.
struct Faults {
    bool failAfterSave = false;        // the save goes through, then the call raises
    bool unreachableAfterSave = false; // once a document is saved every further look-up raises
    bool refuseSave = false;           // the save raises without saving
    bool nullLines = false;            // new lines come back as null, as an adapter's may
    bool saved = false;                // a document was saved
};

// Every call is forwarded to the wrapped document except kalemYeni and kayitYeni, which consult
// the shared Faults first.
class FaultyDocument final : public IFatura {
public:
    FaultyDocument(std::unique_ptr<IFatura> inner, Faults& faults)
        : m(std::move(inner))
        , f(faults) {}
    int belgeTipi() const override { return m->belgeTipi(); }
    FaturaUst& ust() override { return m->ust(); }
    void kosulHesapla() override { m->kosulHesapla(); }
    void kosulUygula() override { m->kosulUygula(); }
    // With nullLines set, the inner document is never asked. The transfer is expected to report
    // this as ErpError "Kalem oluşturulamadı: <stock>" and mark the order 'X'.
    IFatKalem* kalemYeni(const QString& stokKodu) override {
        return f.nullLines ? nullptr : m->kalemYeni(stokKodu);
    }
    int kalemSayisi() const override { return m->kalemSayisi(); }
    IFatKalem* kalem(int index) override { return m->kalem(index); }
    IFatKalem* kosulluKalem(int index) override { return m->kosulluKalem(index); }
    // The order of steps matters. refuseSave throws before the inner save, so no ERP document
    // exists. saved is set before failAfterSave throws, so FaultyCompany refuses look-ups only
    // after a document really was written.
    void kayitYeni() override {
        if (f.refuseSave)
            throw ErpError(QStringLiteral("Belge kaydedilemedi."));
        m->kayitYeni();
        f.saved = true;
        if (f.failAfterSave)
            throw ErpError(QStringLiteral("bağlantı koptu"));
    }

private:
    // Owned wrapped document. f refers to the test's Faults, which must outlive this wrapper.
    std::unique_ptr<IFatura> m;
    Faults& f;
};

// Wraps each document it creates in a FaultyDocument that shares the same Faults. Only the look-up
// by reference changes behaviour here.
class FaultyCompany final : public ISirket {
public:
    FaultyCompany(std::unique_ptr<ISirket> inner, Faults& faults)
        : m(std::move(inner))
        , f(faults) {}
    std::unique_ptr<IFatura> yeniFatura(int tip) override {
        return std::make_unique<FaultyDocument>(m->yeniFatura(tip), f);
    }
    QString yeniNumara(int tip, const QString& seri) override { return m->yeniNumara(tip, seri); }
    // Raises only when both unreachableAfterSave and saved are set. Look-ups made before the save
    // still reach the ERP, so a transfer can check for an existing document first.
    QString referansBelgeNo(int tip, const QString& referans) override {
        if (f.unreachableAfterSave && f.saved)
            throw ErpError(QStringLiteral("Netsis'e ulaşılamıyor"));
        return m->referansBelgeNo(tip, referans);
    }
    std::unique_ptr<IQuery> sorgu() override { return m->sorgu(); }
    IPrintService* printService() override { return m->printService(); }
    void close() override { m->close(); }

private:
    std::unique_ptr<ISirket> m;
    Faults& f;
};

// Holds a real EmbeddedKernel by value on the given connection and wraps every company it opens.
class FaultyKernel final : public IKernel {
public:
    FaultyKernel(QSqlDatabase db, Faults& faults)
        : m(db)
        , f(faults) {}
    std::unique_ptr<ISirket> yeniSirket(const SirketAyarlari& ayar) override {
        return std::make_unique<FaultyCompany>(m.yeniSirket(ayar), f);
    }
    void release() override { m.release(); }

private:
    EmbeddedKernel m;
    Faults& f;
};

} // namespace

// QtTest runs the private slots in declaration order, with initTestCase before all of them. Every
// test uses the one demo server and the customer and stocks it picks.
class tst_Transfer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void mapsHeaderAndLines_data();
    void mapsHeaderAndLines();
    void documentTotalsAreTheOrders();
    void numbersWithoutGapsOrRepeats();
    void wrongErpPasswordIsRefused();
    void stopsBetweenClaimAndWriteBack_data();
    void stopsBetweenClaimAndWriteBack();
    void twoProgramsTransferTheSameOrders();
    void failureAfterTheSaveIsReconciledAtOnce();
    void undecidedSaveLeavesTheOrderWaiting();
    void refusedSaveMarksTheOrderFailed();
    void failureToMarkTheOrderIsTold();
    void missingLineObjectsAreAnError();
    void withoutAnErpNothingIsClaimed();
    void batchStopsAtTheFirstFailure();
    void printsEachTransferredOrder();
    void savesDispatchNotes();
    void erpLoginNameSetting();

private:
    // Valid only after initTestCase has created m_server. It is the connection every test and
    // every single-threaded OrderTransfer shares.
    QSqlDatabase db() const { return m_server->db(); }
    QVariant scalar(const QString& sql, const QVariantMap& values = {}) const;
    int newOrder(int sube, const QList<Line>& lines, const QString& note = {}, bool nakliye = false,
                 const QString& cari = {});
    login::TProgramUser staff() const;
    TransferSettings settings(const QString& sahip = QStringLiteral("test")) const;
    OrderTransfer transfer(QSqlDatabase db, const login::TProgramUser& user, const TransferSettings& s) const;
    // The kernel factory builds FaultyKernel on the same connection. faults is captured by
    // reference, so every kernel the transfer creates sees the caller's flags, and the caller's
    // Faults must outlive the returned transfer.
    OrderTransfer faulty(Faults& faults, const QString& sahip = QStringLiteral("test")) const {
        const QSqlDatabase database = db();
        return OrderTransfer(
            database, [database, &faults] { return std::make_unique<FaultyKernel>(database, faults); },
            staff(), settings(sahip));
    }
    // Reads one tb_siparis column as text. The column name is spliced into the SQL with arg, so
    // only literal names are passed. In these tests onaylanmis is 'H' while an order waits, 'E'
    // once it is transferred and 'X' once it is marked failed.
    QString state(int siparisNo, const char* column = "onaylanmis") const {
        return scalar(QStringLiteral("SELECT %1 FROM tb_siparis WHERE siparis_no = :NO")
                          .arg(QLatin1String(column)),
                      {{"NO", siparisNo}})
            .toString();
    }
    // Counts ERP order headers (FTIRSIP '6') whose ACIKLAMA holds the order number, which the
    // transfer writes there. A count above 1 would mean the order was transferred twice.
    int erpDocuments(int siparisNo) const {
        return scalar("SELECT COUNT(*) FROM TBLSIPAMAS WHERE FTIRSIP = '6' AND ACIKLAMA = :R",
                      {{"R", QString::number(siparisNo)}})
            .toInt();
    }
    // One ERP document for the order, the order transferred with that document's number.
    void verifyOnce(int siparisNo, int lineCount) const;

    // Owns the demo server; it is destroyed with the test object.
    std::unique_ptr<testsupport::DemoServer> m_server;
    QString m_cari;      // a customer of both the program and the ERP, with a condition code
    QString m_cariKosul; // its condition code in the ERP
    QStringList m_stok;  // ERP stock cards
};

// Single-value query on the shared connection, with named values bound.
QVariant tst_Transfer::scalar(const QString& sql, const QVariantMap& values) const {
    return testsupport::scalar(db(), sql, values);
}

// Starts the demo server, then picks the first customer whose program card and ERP card both carry
// a non-empty condition code, and the first three stocks with a positive sales price. If a QVERIFY
// or QCOMPARE fails here, QtTest skips all the other tests.
void tst_Transfer::initTestCase() {
    m_server = std::make_unique<testsupport::DemoServer>(400, QStringLiteral("transfer"));
    Call c(db(),
           "SELECT c.cari_kod, e.KOSULKODU FROM TB_CARISABIT c JOIN TBLCASABIT e ON e.CARI_KOD = c.cari_kod "
           "WHERE IFNULL(c.KOSUL_KODU, '') <> '' AND e.KOSULKODU <> '' ORDER BY c.cari_kod LIMIT 1");
    c.open();
    // Checked before reading, because value() on an empty result would give no customer.
    QVERIFY(!c.isEof());
    m_cari = c.value(0).toString();
    m_cariKosul = c.value(1).toString();
    Call s(db(), "SELECT STOK_KODU FROM TBLSTSABIT WHERE SATIS_FIAT1 > 0 ORDER BY STOK_KODU LIMIT 3");
    for (s.open(); !s.isEof(); s.next())
        m_stok << s.value(0).toString();
    QCOMPARE(m_stok.size(), 3);
}

// Inserts the header with fixed shipping values ('E', 'KARGO', a freight amount of 40, depot 1),
// then one detail row per Line at 20% VAT. mapsHeaderAndLines expects these values in ACIK3,
// ACIK4, ACIK7 "40.00", DEPO_KODU 1 and STHAR_KDV 20. An empty cari falls back to m_cari.
int tst_Transfer::newOrder(int sube, const QList<Line>& lines, const QString& note, bool nakliye,
                           const QString& cari) {
    const QString customer = cari.isEmpty() ? m_cari : cari;
    Call(db(), "INSERT INTO tb_siparis (cari_kodu, kayit_carikodu, plasiyermi, plasiyer_kodu, siparis_not, "
               "SEVKTIPI, SEVKFIRMA, ISNAKLIYE, NAKLIYE_TUTAR, SUBE_KODU, DEPO_KODU, CARICARPAN) VALUES "
               "(:C, :C, 'H', '', :N, 'E', 'KARGO', :NAK, 40, :S, 1, 1)")
        .bind("C", customer)
        .bind("N", note)
        .bind("NAK", nakliye ? 1 : 0)
        .bind("S", QString::number(sube))
        .execute();
    // MAX(siparis_no) is the row just inserted only while nothing else inserts orders.
    // twoProgramsTransferTheSameOrders therefore creates its orders before starting its threads.
    const int no = scalar("SELECT MAX(siparis_no) FROM tb_siparis").toInt();
    // Line numbers start at 1 and follow the list order, which the ERP lines are later sorted back
    // by.
    int sira = 0;
    for (const Line& l : lines) {
        Call(db(),
             "INSERT INTO tb_siparisdetay (siparis_no, sira, stok_kodu, miktar, brutfiyat, kdv_orani, isk1, "
             "isk2, isk3, isk4, isk5, isk6, cari_kodu, sp_not) VALUES (:NO, :SIRA, :STOK, :MIK, :BRUT, 20, "
             ":I1, :I2, :I3, :I4, :I5, :I6, :C, :NOT)")
            .bind("NO", no)
            .bind("SIRA", ++sira)
            .bind("STOK", l.stok)
            .bind("MIK", l.miktar)
            .bind("BRUT", l.brut)
            .bind("I1", l.isk[0])
            .bind("I2", l.isk[1])
            .bind("I3", l.isk[2])
            .bind("I4", l.isk[3])
            .bind("I5", l.isk[4])
            .bind("I6", l.isk[5])
            .bind("C", customer)
            .bind("NOT", l.not_)
            .execute();
    }
    return no;
}

// The staff login as the login reads it: its ERP user and password from the user card.
login::TProgramUser tst_Transfer::staff() const {
    // Built the way the login builds it. The ERP user name and password come from the staff
    // member's TB_PLASIYER row, and the stored password is passed through core::Decode64 first.
    login::TProgramUser user;
    user.KullaniciKodu = logins::kStaff;
    user.KullaniciTipi = 2;
    Call c(db(), "SELECT NETSISADI, NETSISFIFRE FROM TB_PLASIYER WHERE plasiyer_giris_kodu = :K");
    c.bind("K", logins::kStaff).open();
    user.TicarisetUser = c.value(0).toString();
    user.TicarisetPassword = core::Decode64(c.value(1).toString());
    return user;
}

// Series "A" and company "DEMO". sahip names the transferring program, so tests that simulate
// several programs give each a different one.
TransferSettings tst_Transfer::settings(const QString& sahip) const {
    TransferSettings s;
    s.seriNo = QStringLiteral("A");
    s.aktarimSirketi = QStringLiteral("DEMO");
    s.sahip = sahip;
    return s;
}

// The factory copies the QSqlDatabase handle, so it stays usable after this function returns. Each
// kernel it makes is a plain EmbeddedKernel on that connection.
OrderTransfer tst_Transfer::transfer(QSqlDatabase database, const login::TProgramUser& user,
                                     const TransferSettings& s) const {
    return OrderTransfer(
        database, [database] { return std::make_unique<EmbeddedKernel>(database); }, user, s);
}

// The ERP header is looked up by order number to get its document number and branch. Lines are
// then counted by number and branch together, since the same number can recur in another branch.
// The order must be 'E' in both flags, carry that number and branch, and have no AKTARIM_SAHIBI
// left.
void tst_Transfer::verifyOnce(int siparisNo, int lineCount) const {
    QCOMPARE(erpDocuments(siparisNo), 1);
    // Numbers run per branch: a document is its branch and number.
    Call d(db(), "SELECT FATIRS_NO, SUBE_KODU FROM TBLSIPAMAS WHERE FTIRSIP = '6' AND ACIKLAMA = :R");
    d.bind("R", QString::number(siparisNo)).open();
    const QString number = d.value(0).toString();
    const int sube = d.value(1).toInt();
    Call o(db(), "SELECT onaylanmis, entegre, entegre_no, AKTARIM_SAHIBI, SUBE_KODU FROM tb_siparis "
                 "WHERE siparis_no = :NO");
    o.bind("NO", siparisNo).open();
    QCOMPARE(o.value("onaylanmis").toString(), QStringLiteral("E"));
    QCOMPARE(o.value("entegre").toString(), QStringLiteral("E"));
    QCOMPARE(o.value("entegre_no").toString(), number);
    QCOMPARE(o.value("SUBE_KODU").toInt(), sube);
    QVERIFY(o.field("AKTARIM_SAHIBI").isNull());
    QCOMPARE(
        scalar("SELECT COUNT(*) FROM TBLSIPATRA WHERE FISNO = :F AND SUBE_KODU = :S AND STHAR_FTIRSIP = '6'",
               {{"F", number}, {"S", sube}})
            .toInt(),
        lineCount);
}

// Branch 0 stands for a branch that prices by conditions; it and branch 2 cover both paths of the
// condition code.
void tst_Transfer::mapsHeaderAndLines_data() {
    QTest::addColumn<int>("sube");
    QTest::addColumn<bool>("kosul");
    // Branches 0 and 1 price by conditions in the demo ERP, branch 2 does not.
    QTest::newRow("branch pricing by conditions") << 0 << true;
    QTest::newRow("branch without conditions") << 2 << false;
}

// Checks every mapped field of one order. The 260-character note is split 100/100/60 over ACIK8 to
// ACIK10. A "_K2" suffix on the stock code is dropped in the ERP line. The document number has 15
// characters and starts with the series letter.
void tst_Transfer::mapsHeaderAndLines() {
    QFETCH(int, sube);
    QFETCH(bool, kosul);
    // The 'ç' part checks that non-ASCII text survives the transfer unchanged.
    const QString note = QString(100, u'a') + QString(100, u'b') + QString(60, u'ç');
    const int no =
        newOrder(sube,
                 {{m_stok[0] + QStringLiteral("_K2"), 3, 100, {10, 5, 0, 0, 0, 2}, QStringLiteral("acil")},
                  {m_stok[1], 1.5, 80, {0, 0, 0, 0, 0, 0}, QString()}},
                 note, true);
    OrderTransfer t = transfer(db(), staff(), settings());
    const TransferOutcome outcome = t.transfer({.siparisNo = no});
    QCOMPARE(outcome.status, TransferOutcome::Transferred);
    QCOMPARE(outcome.belgeNo.size(), 15);
    QVERIFY(outcome.belgeNo.startsWith(u'A'));
    verifyOnce(no, 2);
    QCOMPARE(scalar("SELECT aktaran FROM tb_siparis WHERE siparis_no = :NO", {{"NO", no}}).toString(),
             logins::kStaff);

    Call h(db(), "SELECT * FROM TBLSIPAMAS WHERE FATIRS_NO = :F AND SUBE_KODU = :S AND FTIRSIP = '6'");
    h.bind("F", outcome.belgeNo).bind("S", sube).open();
    QCOMPARE(h.value("CARI_KODU").toString(), m_cari);
    QCOMPARE(h.value("SUBE_KODU").toInt(), sube);
    QCOMPARE(h.value("ACIKLAMA").toString(), QString::number(no));
    QCOMPARE(
        h.value("PLA_KODU").toString(),
        scalar("SELECT PLASIYER_KODU FROM TB_CARISABIT WHERE cari_kod = :C", {{"C", m_cari}}).toString());
    // The customer's condition code is copied only in a branch that prices by conditions;
    // otherwise the header field is empty. The lines below follow the same rule.
    QCOMPARE(h.value("KOSULKODU").toString(), kosul ? m_cariKosul : QString());
    QCOMPARE(h.value("KAYITYAPANKUL").toString(), staff().TicarisetUser);
    QCOMPARE(h.value("TARIH").toString().left(10), QDate::currentDate().toString(Qt::ISODate));

    Call ek(db(), "SELECT * FROM TBLFATUEK WHERE FATIRSNO = :F AND SUBE_KODU = :S AND FKOD = '6'");
    ek.bind("F", outcome.belgeNo).bind("S", sube).open();
    QCOMPARE(ek.value("ACIK3").toString(), QStringLiteral("E"));
    QCOMPARE(ek.value("ACIK4").toString(), QStringLiteral("KARGO"));
    QCOMPARE(ek.value("ACIK5").toString(), m_cari); // a dealer's order: the customer orders
    QCOMPARE(ek.value("ACIK6").toString(), QStringLiteral("NAKLİYE YAZILACAK"));
    QCOMPARE(ek.value("ACIK7").toString(), QStringLiteral("40.00"));
    QCOMPARE(ek.value("ACIK8").toString(), QString(100, u'a'));
    QCOMPARE(ek.value("ACIK9").toString(), QString(100, u'b'));
    QCOMPARE(ek.value("ACIK10").toString(), QString(60, u'ç'));

    Call l(db(), "SELECT * FROM TBLSIPATRA WHERE FISNO = :F AND SUBE_KODU = :S AND STHAR_FTIRSIP = '6' "
                 "ORDER BY STRA_SIPKONT");
    l.bind("F", outcome.belgeNo).bind("S", sube).open();
    QCOMPARE(l.value("STOK_KODU").toString(), m_stok[0]); // the code before "_K"
    QCOMPARE(l.value("STHAR_GCMIK").toDouble(), 3.0);
    QCOMPARE(l.value("STHAR_BF").toDouble(), 100.0);
    QCOMPARE(l.value("STHAR_SATISK").toDouble(), 10.0);
    QCOMPARE(l.value("STHAR_SATISK2").toDouble(), 5.0);
    QCOMPARE(l.value("STRA_SATISK6").toDouble(), 2.0);
    // Compared with a tolerance because the compounded discounts are floating-point products
    // (83.79 here).
    QVERIFY(std::abs(l.value("STHAR_NF").toDouble() - 100 * 0.9 * 0.95 * 0.98) < 1e-9);
    QCOMPARE(l.value("STHAR_KDV").toDouble(), 20.0);
    QCOMPARE(l.value("DEPO_KODU").toInt(), 1);
    QCOMPARE(l.value("EKALAN1").toString(), QStringLiteral("acil"));
    QCOMPARE(l.value("KOSULKODU").toString(), kosul ? m_cariKosul : QString());
    QCOMPARE(l.value("STHAR_GCKOD").toString(), QStringLiteral("C"));
    l.next();
    QCOMPARE(l.value("STOK_KODU").toString(), m_stok[1]);
    QCOMPARE(l.value("STHAR_GCMIK").toDouble(), 1.5);
    QCOMPARE(l.value("STHAR_NF").toDouble(), 80.0);

    // Transferring again finds nothing waiting.
    QCOMPARE(t.transfer({.siparisNo = no}).status, TransferOutcome::Skipped);
    QCOMPARE(erpDocuments(no), 1);
}

// An order placed from a basket (the customer's general discount included): the ERP document's
// totals are the order's.
void tst_Transfer::documentTotalsAreTheOrders() {
    // The basket is emptied first, so only the four items inserted next are placed. Each item is 3
    // units of an active stock with a positive list price and no "_K" in its code.
    Call(db(), "DELETE FROM tb_sepet WHERE cari_kodu = :C").bind("C", m_cari).execute();
    Call(db(), "INSERT INTO tb_sepet (cari_kodu, stok_kodu, miktar, plasiyermi, kayit_id, terminal_no) "
               "SELECT :C, F.STOK_KODU, 3, 'H', :C, 1 FROM VW_CARIFIYAT F JOIN TB_STOKSABIT S ON "
               "S.STOK_KODU = F.STOK_KODU WHERE F.CARI_KOD = :C AND F.LISTE_FIAT > 0 AND S.AKTIF = 1 "
               "AND instr(S.STOK_KODU, '_K') = 0 ORDER BY F.STOK_KODU LIMIT 4")
        .bind("C", m_cari)
        .execute();
    // The order is placed by the program's own stored procedure, so its totals include the
    // customer's general discount. @SIPARISNO returns the new order's number.
    Call place = Call::procedure(db(), "ap_SiparisKaydetDepo");
    place.bind("@CARIKOD", m_cari)
        .bind("@PLASIYERMI", "H")
        .bind("@PLASIYERKODU", QString())
        .bind("@TERMINALNO", 1)
        .bind("@TUMU", true)
        .bind("@SIPARISNOT", QString())
        .bind("@SEVKTIPI", QString())
        .bind("@SEVKFIRMA", "KARGO")
        .bind("@NAKLIYE", false)
        .bind("@SUBEKODU", "1")
        .bind("@DEPOKODU", 1)
        .bind("@GONDERENID", m_cari)
        .execute();
    const int no = place.output("@SIPARISNO").asInteger();
    // The order's totals are read before the transfer, to compare with the ERP header afterwards.
    Call o(db(),
           "SELECT genel_toplam, brut_toplam, iskonto, genel_isk1o FROM tb_siparis WHERE siparis_no = :N");
    o.bind("N", no).open();
    OrderTransfer t = transfer(db(), staff(), settings());
    const TransferOutcome outcome = t.transfer({.siparisNo = no});
    QCOMPARE(outcome.status, TransferOutcome::Transferred);
    // The ERP's discount total is the line discounts plus the three general discounts, to match
    // the order's single iskonto column.
    Call h(db(), "SELECT BRUTTUTAR, SAT_ISKT + GEN_ISK1T + GEN_ISK2T + GEN_ISK3T, GENELTOPLAM, GEN_ISK1O "
                 "FROM TBLSIPAMAS WHERE FATIRS_NO = :F AND ACIKLAMA = :REF AND FTIRSIP = '6'");
    h.bind("F", outcome.belgeNo).bind("REF", QString::number(no)).open();
    // The failure message lists the ERP's gross, discount and grand total, then the order's gross,
    // discount and grand total.
    const QString shown = QStringList{h.value(0).toString(), h.value(1).toString(), h.value(2).toString(),
                                      o.value(1).toString(), o.value(2).toString(), o.value(0).toString()}
                              .join(" / ");
    QCOMPARE(h.value(3).toDouble(), o.value("genel_isk1o").toDouble());
    // Gross totals must agree within half a cent. Discounts and grand totals may differ by about
    // one cent of rounding.
    QVERIFY2(std::abs(h.value(0).toDouble() - o.value("brut_toplam").toDouble()) < 0.005, qPrintable(shown));
    QVERIFY2(std::abs(h.value(1).toDouble() - o.value("iskonto").toDouble()) < 0.011, qPrintable(shown));
    QVERIFY2(std::abs(h.value(2).toDouble() - o.value("genel_toplam").toDouble()) < 0.011, qPrintable(shown));
}

void tst_Transfer::numbersWithoutGapsOrRepeats() {
    // Last number issued in the series counter row for branch 1 and series 'A'. All orders in this
    // test are in branch 1, so they draw from this row.
    const qint64 before =
        scalar("SELECT SON_NO FROM TBLSERINO WHERE SUBE_KODU = 1 AND BELGE_TIPI = 7 AND SERI = 'A'")
            .toLongLong();
    OrderTransfer t = transfer(db(), staff(), settings());
    QStringList numbers;
    // Three good orders, with a failing one before the second. If SON_NO was 41, they must get
    // belgeNumarasi("A", 42), 43 and 44 with no gap, and the counter must end at 44.
    for (int i = 0; i < 3; ++i) {
        if (i == 1) {
            // A failing order between them takes no number.
            const int bad = newOrder(1, {{QStringLiteral("YOK-BOYLE-STOK"), 1, 10, {}, {}}});
            QVERIFY_THROWS_EXCEPTION(ErpError, t.transfer({.siparisNo = bad}));
        }
        const int no = newOrder(1, {{m_stok[2], 1, 10, {}, {}}});
        numbers << t.transfer({.siparisNo = no}).belgeNo;
    }
    QStringList expected;
    for (qint64 n = before + 1; n <= before + 3; ++n)
        expected << belgeNumarasi(QStringLiteral("A"), n);
    QCOMPARE(numbers, expected);
    QCOMPARE(scalar("SELECT SON_NO FROM TBLSERINO WHERE SUBE_KODU = 1 AND BELGE_TIPI = 7 AND SERI = 'A'")
                 .toLongLong(),
             before + 3);
    // A typed number already handed out is not used twice: the save takes the series' next one.
    const int typed = newOrder(1, {{m_stok[2], 1, 10, {}, {}}});
    // The typed number is the first one already issued, so the save takes the next free one: 45 in
    // the example above.
    const TransferOutcome outcome = t.transfer({.siparisNo = typed, .belgeNo = numbers.first()});
    QCOMPARE(outcome.belgeNo, belgeNumarasi(QStringLiteral("A"), before + 4));
}

void tst_Transfer::wrongErpPasswordIsRefused() {
    const int no = newOrder(0, {{m_stok[0], 2, 50, {}, {}}});
    login::TProgramUser user = staff();
    // Any password other than the stored one makes the ERP refuse the company login.
    user.TicarisetPassword = QStringLiteral("yanlis");
    OrderTransfer wrong = transfer(db(), user, settings());
    try {
        wrong.transfer({.siparisNo = no});
        QFAIL("the transfer went through with a wrong ERP password");
    } catch (const ErpError& e) {
        // The exception carries the "Netsis Uyari Mesajı: " prefix, while HATAACK stores the ERP's
        // text without it.
        QCOMPARE(e.text(),
                 QStringLiteral("Netsis Uyari Mesajı: Netsis Hata : Kullanıcı adı veya şifre hatalı."));
    }
    QCOMPARE(erpDocuments(no), 0);
    QCOMPARE(scalar("SELECT onaylanmis FROM tb_siparis WHERE siparis_no = :NO", {{"NO", no}}).toString(),
             QStringLiteral("X"));
    QCOMPARE(scalar("SELECT HATAACK FROM tb_siparis WHERE siparis_no = :NO", {{"NO", no}}).toString(),
             QStringLiteral("Netsis Hata : Kullanıcı adı veya şifre hatalı."));
    // A failed order is not transferred until "Tekrar Dene" puts it back.
    OrderTransfer right = transfer(db(), staff(), settings());
    // A correct password alone is not enough: an 'X' order is skipped.
    QCOMPARE(right.transfer({.siparisNo = no}).status, TransferOutcome::Skipped);
    // The same statement as "Tekrar Dene": only an 'X' order is set back to 'H'.
    Call(db(), "UPDATE TB_SIPARIS SET ONAYLANMIS = 'H' WHERE SIPARIS_NO=:SIPARIS_NO AND ONAYLANMIS = 'X'")
        .bind("SIPARIS_NO", no)
        .execute();
    QCOMPARE(right.transfer({.siparisNo = no}).status, TransferOutcome::Transferred);
    verifyOnce(no, 1);
}

void tst_Transfer::stopsBetweenClaimAndWriteBack_data() {
    QTest::addColumn<TransferPoint>("point");
    QTest::addColumn<bool>("crash");
    // Five points, each stopped by a crash and by an error, makes ten rows.
    for (TransferPoint p : {TransferPoint::Claimed, TransferPoint::CompanyOpened, TransferPoint::NumberTaken,
                            TransferPoint::DocumentBuilt, TransferPoint::DocumentSaved}) {
        QTest::addRow("killed: %s", pointName(p)) << p << true;
        QTest::addRow("failed: %s", pointName(p)) << p << false;
    }
}

// Stopped at any point, by a crash or by an error, the order becomes one ERP document once it is
// transferred again: after a crash by another program once the claim has gone stale, after an error
// before the save (order "X") by "Tekrar Dene"; an error after the save is settled at once.
void tst_Transfer::stopsBetweenClaimAndWriteBack() {
    // The hook fires only at the chosen point. Crash is not an ErpError, so it passes through the
    // transfer like a killed program, and the order keeps its claim.
    QFETCH(TransferPoint, point);
    QFETCH(bool, crash);
    const int no = newOrder(0, {{m_stok[0], 2, 50, {}, {}}, {m_stok[1], 1, 30, {}, {}}});
    OrderTransfer first = transfer(db(), staff(), settings(QStringLiteral("first")));
    first.setPointHook([&](TransferPoint p) {
        if (p != point)
            return;
        if (crash)
            throw Crash{};
        throw ErpError(QStringLiteral("bağlantı koptu"));
    });
    if (crash) {
        QVERIFY_THROWS_EXCEPTION(Crash, first.transfer({.siparisNo = no}));
        // After a crash the order is still 'H' and not 'X', because none of the transfer's failure
        // handling ran.
        QCOMPARE(scalar("SELECT onaylanmis FROM tb_siparis WHERE siparis_no = :NO", {{"NO", no}}).toString(),
                 QStringLiteral("H"));
        // While the claim is fresh, another program leaves the order alone.
        OrderTransfer other = transfer(db(), staff(), settings(QStringLiteral("other")));
        QCOMPARE(other.transfer({.siparisNo = no}).status, TransferOutcome::Skipped);
    } else if (point == TransferPoint::DocumentSaved) {
        // The document is saved: the transfer finds it by the order number at once and finishes.
        QCOMPARE(first.transfer({.siparisNo = no}).status, TransferOutcome::Transferred);
        verifyOnce(no, 2);
        return;
    } else {
        QVERIFY_THROWS_EXCEPTION(ErpError, first.transfer({.siparisNo = no}));
        QCOMPARE(scalar("SELECT onaylanmis FROM tb_siparis WHERE siparis_no = :NO", {{"NO", no}}).toString(),
                 QStringLiteral("X"));
        QCOMPARE(scalar("SELECT HATAACK FROM tb_siparis WHERE siparis_no = :NO", {{"NO", no}}).toString(),
                 QStringLiteral("bağlantı koptu"));
        // "Tekrar Dene" puts the failed order back to waiting before the second program tries.
        Call(db(), "UPDATE TB_SIPARIS SET ONAYLANMIS = 'H' WHERE SIPARIS_NO=:SIPARIS_NO AND ONAYLANMIS = 'X'")
            .bind("SIPARIS_NO", no)
            .execute();
    }
    // Whatever stopped the first attempt, it left at most one document.
    QVERIFY(erpDocuments(no) <= 1);
    // Only a crash at DocumentSaved leaves a document behind. The second program must then
    // reconcile it instead of saving a second one.
    const bool savedBefore = erpDocuments(no) == 1;
    TransferSettings again = settings(QStringLiteral("again"));
    // A negative timeout makes any existing claim count as stale, so the second program can take
    // over at once.
    again.claimTimeoutSeconds = -1; // the first program's claim counts as stale
    OrderTransfer second = transfer(db(), staff(), again);
    const TransferOutcome outcome = second.transfer({.siparisNo = no});
    QCOMPARE(outcome.status, savedBefore ? TransferOutcome::Reconciled : TransferOutcome::Transferred);
    verifyOnce(no, 2);
}

void tst_Transfer::twoProgramsTransferTheSameOrders() {
    QList<int> orders;
    // Six orders spread over branches 0 to 2 and the three stocks, with quantities 1 to 6.
    for (int i = 0; i < 6; ++i)
        orders << newOrder(i % 3, {{m_stok[i % 3], 1.0 + i, 25, {}, {}}});
    // Both programs' connections to the same server files.
    core::db::ConnectionSettings files;
    // On the demo server's SQLite connection, main is the program's file and erp the ERP's
    // attached file. Each thread needs both paths to open its own connection.
    Call list(db(), "PRAGMA database_list");
    for (list.open(); !list.isEof(); list.next()) {
        if (list.value("name").toString() == QStringLiteral("main"))
            files.programFile = list.value("file").toString();
        else if (list.value("name").toString() == QStringLiteral("erp"))
            files.erpFile = list.value("file").toString();
    }
    QVERIFY(!files.programFile.isEmpty() && !files.erpFile.isEmpty());
    const login::TProgramUser user = staff();
    std::atomic<int> done{0}, failures{0};
    // Qt requires a QSqlDatabase connection to be used only in the thread that created it, so each
    // program opens its own named connection. name is copied because the outer lambda's parameter
    // is gone by the time the thread runs.
    auto program = [&](const QString& name) {
        return QThread::create([&, name] {
            {
                // The inner block destroys the connection handle and the transfer before
                // closeConnection(name) runs, so no handle to the connection is still in use.
                QSqlDatabase connection = core::db::openConnection(files, name);
                OrderTransfer t = transfer(connection, user, settings(name));
                for (int no : orders) {
                    try {
                        // Skipped means the other program already had the order. Every other
                        // outcome counts once.
                        if (t.transfer({.siparisNo = no}).status != TransferOutcome::Skipped)
                            ++done;
                    } catch (const std::exception&) {
                        ++failures;
                    }
                }
            }
            core::db::closeConnection(name);
        });
    };
    std::unique_ptr<QThread> a(program(QStringLiteral("programA")));
    std::unique_ptr<QThread> b(program(QStringLiteral("programB")));
    a->start();
    b->start();
    // Each program gets up to two minutes.
    QVERIFY(a->wait(120000));
    QVERIFY(b->wait(120000));
    QCOMPARE(failures.load(), 0);
    // Six counted outcomes with no failures means each order was transferred by exactly one of the
    // two programs. verifyOnce then shows one ERP document per order.
    QCOMPARE(done.load(), int(orders.size()));
    for (int no : orders)
        verifyOnce(no, 1);
}

void tst_Transfer::batchStopsAtTheFirstFailure() {
    // This customer exists only in the program, so an order for it fails in the ERP.
    const QString noErp = QStringLiteral("ERPDE-YOK");
    Call(db(), "INSERT INTO TB_CARISABIT (cari_kod, cari_isim) VALUES (:C, 'ERP kartı olmayan')")
        .bind("C", noErp)
        .execute();
    const int ok = newOrder(0, {{m_stok[0], 1, 10, {}, {}}});
    const int bad = newOrder(0, {{m_stok[0], 1, 10, {}, {}}}, {}, false, noErp);
    const int after = newOrder(0, {{m_stok[0], 1, 10, {}, {}}});
    const int locked = newOrder(0, {{m_stok[0], 1, 10, {}, {}}});
    // A locked order (kilitli 'E') is expected to be skipped, not transferred.
    Call(db(), "UPDATE tb_siparis SET kilitli = 'E' WHERE siparis_no = :NO").bind("NO", locked).execute();
    OrderTransfer t = transfer(db(), staff(), settings());

    {
        // ScriptedPrompts collects messages and questions instead of showing them. Its scope ends
        // before the second batch, so that batch starts with fresh prompts.
        testsupport::ScriptedPrompts prompts;
        // An empty selection only shows a message and asks nothing.
        QCOMPARE(transferOrders(t, {}, false).asked, false);
        QCOMPARE(prompts.messages(),
                 QStringList{QStringLiteral("İrsaliye'ye çevirilecek satırları seçmelisiniz...")});
        QCOMPARE(transferOrders(t, {ok}, false).asked, false); // "Hayır"
        QCOMPARE(prompts.questions().value(0), QStringLiteral("Sipariş Netsis'e Aktarılacak. Eminmisiniz"));
        QCOMPARE(erpDocuments(ok), 0);
    }
    testsupport::ScriptedPrompts prompts;
    prompts.answerQuestion(true);
    QList<int> seen;
    // The progress callback returns true to continue; total is 4 here, so it never stops the
    // batch. The expected values 0, 1, 2 and then 4 have no step for after.
    const BatchResult result = transferOrders(t, {locked, ok, bad, after}, false, [&](int d, int total) {
        seen << d;
        return total == 4;
    });
    // ok is transferred, locked is skipped, bad fails and stops the batch, and after stays 'H'
    // untouched.
    QCOMPARE(result.transferred, 1);
    QCOMPARE(result.skipped, 1);
    QVERIFY(result.error.startsWith(QStringLiteral("Netsis Uyari Mesajı: ")));
    QCOMPARE(prompts.lastMessage(), result.error);
    QCOMPARE(seen, (QList<int>{0, 1, 2, 4}));
    verifyOnce(ok, 1);
    QCOMPARE(scalar("SELECT onaylanmis FROM tb_siparis WHERE siparis_no = :NO", {{"NO", bad}}).toString(),
             QStringLiteral("X"));
    QCOMPARE(scalar("SELECT onaylanmis FROM tb_siparis WHERE siparis_no = :NO", {{"NO", after}}).toString(),
             QStringLiteral("H"));
    QCOMPARE(erpDocuments(locked), 0);
}

// The ERP saves the document, then its call raises: the order is not marked failed; the document is
// found by the order number at once and its number written back.
void tst_Transfer::failureAfterTheSaveIsReconciledAtOnce() {
    const int no = newOrder(0, {{m_stok[0], 2, 50, {}, {}}, {m_stok[1], 1, 30, {}, {}}});
    Faults faults;
    faults.failAfterSave = true;
    OrderTransfer t = faulty(faults);
    // A single call recovers from the raise after the save and reports Transferred, not
    // Reconciled.
    const TransferOutcome outcome = t.transfer({.siparisNo = no});
    QCOMPARE(outcome.status, TransferOutcome::Transferred);
    verifyOnce(no, 2);
    // The returned number is the one written back to the order.
    QCOMPARE(outcome.belgeNo, state(no, "entegre_no"));
}

// Saved, and then the ERP cannot be asked: the order stays waiting and unclaimed, the user is told
// so, and the next attempt, by any program and without "Tekrar Dene", finds the document and finishes.
void tst_Transfer::undecidedSaveLeavesTheOrderWaiting() {
    const int no = newOrder(0, {{m_stok[0], 2, 50, {}, {}}});
    Faults faults;
    faults.failAfterSave = true;
    // With both flags set, the transfer cannot find out whether the saved document exists. It must
    // neither mark the order 'X' nor keep the claim.
    faults.unreachableAfterSave = true;
    OrderTransfer t = faulty(faults, QStringLiteral("first"));
    try {
        t.transfer({.siparisNo = no});
        QFAIL("the transfer reported no failure");
    } catch (const ErpError& e) {
        // The message starts with the ERP error and adds msg::kBelgeBekliyor, so the user learns
        // the order is still waiting.
        QVERIFY2(e.text().startsWith(QStringLiteral("Netsis Uyari Mesajı: bağlantı koptu")),
                 qPrintable(e.text()));
        QVERIFY2(e.text().contains(QString::fromUtf8(msg::kBelgeBekliyor)), qPrintable(e.text()));
    }
    QCOMPARE(state(no), QStringLiteral("H"));
    QCOMPARE(state(no, "AKTARIM_SAHIBI"), QString());
    QCOMPARE(erpDocuments(no), 1);

    OrderTransfer other = transfer(db(), staff(), settings(QStringLiteral("other")));
    // A second program with the default claim timeout takes the order at once, since the claim was
    // released, and finds the saved document.
    QCOMPARE(other.transfer({.siparisNo = no}).status, TransferOutcome::Reconciled);
    verifyOnce(no, 1);
}

// The ERP refuses the save itself: it has no document, so the order is an ordinary failure ("X").
void tst_Transfer::refusedSaveMarksTheOrderFailed() {
    const int no = newOrder(0, {{m_stok[0], 2, 50, {}, {}}});
    Faults faults;
    faults.refuseSave = true;
    OrderTransfer t = faulty(faults);
    QVERIFY_THROWS_EXCEPTION(ErpError, t.transfer({.siparisNo = no}));
    QCOMPARE(state(no), QStringLiteral("X"));
    // HATAACK holds the ERP's text as thrown, without the message prefix.
    QCOMPARE(state(no, "HATAACK"), QStringLiteral("Belge kaydedilemedi."));
    QCOMPARE(erpDocuments(no), 0);
}

// The server refuses to mark the order failed: the user reads both failures, nothing is swallowed.
void tst_Transfer::failureToMarkTheOrderIsTold() {
    const int no = newOrder(0, {{m_stok[0], 2, 50, {}, {}}});
    // The temporary trigger aborts any update that sets onaylanmis to 'X', so marking the order
    // failed is rejected by the database.
    Call(db(), "CREATE TEMP TRIGGER hata_yazilamaz BEFORE UPDATE OF onaylanmis ON tb_siparis "
               "WHEN NEW.onaylanmis = 'X' BEGIN SELECT RAISE(ABORT, 'kayıt kilitli'); END")
        .execute();
    // The guard drops the trigger even when a QCOMPARE or QFAIL returns early from the test, so
    // later tests can mark orders failed again.
    const auto dropTrigger =
        qScopeGuard([this] { Call(db(), "DROP TRIGGER IF EXISTS temp.hata_yazilamaz").execute(); });
    OrderTransfer t = transfer(db(), staff(), settings(QStringLiteral("first")));
    t.setPointHook([](TransferPoint p) {
        if (p == TransferPoint::NumberTaken)
            throw ErpError(QStringLiteral("bağlantı koptu"));
    });
    try {
        t.transfer({.siparisNo = no});
        QFAIL("the transfer reported no failure");
    } catch (const ErpError& e) {
        // Both failures reach the user: the ERP error, then on a new line "Sipariş hatalı olarak
        // işaretlenemedi: " followed by the database's error, which carries the trigger's text.
        QVERIFY2(
            e.text().startsWith(QStringLiteral("Netsis Uyari Mesajı: bağlantı koptu\nSipariş hatalı olarak "
                                               "işaretlenemedi: ")),
            qPrintable(e.text()));
        QVERIFY2(e.text().contains(QStringLiteral("kayıt kilitli")), qPrintable(e.text()));
    }
    // The rejected update leaves the order 'H'. The error at NumberTaken came before any save, so
    // there is no document either.
    QCOMPARE(state(no), QStringLiteral("H"));
    QCOMPARE(erpDocuments(no), 0);
}

// An adapter may hand out no line object: that is the ERP's error for the order, not a crash.
void tst_Transfer::missingLineObjectsAreAnError() {
    const int no = newOrder(0, {{m_stok[0], 2, 50, {}, {}}});
    Faults faults;
    faults.nullLines = true;
    OrderTransfer t = faulty(faults);
    QVERIFY_THROWS_EXCEPTION(ErpError, t.transfer({.siparisNo = no}));
    QCOMPARE(state(no), QStringLiteral("X"));
    // The stock code in the message names the line the ERP could not create.
    QCOMPARE(state(no, "HATAACK"), QStringLiteral("Kalem oluşturulamadı: %1").arg(m_stok[0]));
    QCOMPARE(erpDocuments(no), 0);
}

// A server without an ERP (SQL Server before an adapter is wired): the transfer is refused with its
// message before anything is claimed, and no order is marked failed.
void tst_Transfer::withoutAnErpNothingIsClaimed() {
    const int no = newOrder(0, {{m_stok[0], 1, 10, {}, {}}});
    // An empty kernel factory means this transfer has no ERP at all.
    OrderTransfer none(db(), {}, staff(), settings());
    QVERIFY(!none.hasKernel());
    testsupport::ScriptedPrompts prompts;
    prompts.answerQuestion(true);
    // The batch is refused with msg::kBaglantiYok before asking its confirmation question.
    const BatchResult result = transferOrders(none, {no}, false);
    QCOMPARE(result.transferred, 0);
    QCOMPARE(result.error, QString::fromUtf8(msg::kBaglantiYok));
    QCOMPARE(prompts.messages(), QStringList{QString::fromUtf8(msg::kBaglantiYok)});
    QVERIFY(prompts.questions().isEmpty());
    try {
        none.transfer({.siparisNo = no});
        QFAIL("a transfer without an ERP went ahead");
    } catch (const ErpError& e) {
        QCOMPARE(e.text(), QString::fromUtf8(msg::kBaglantiYok));
    }
    // No claim, no failure mark and no error text are left on the order.
    QCOMPARE(state(no), QStringLiteral("H"));
    QCOMPARE(state(no, "AKTARIM_SAHIBI"), QString());
    QCOMPARE(state(no, "HATAACK"), QString());
}

namespace {
// Records each print request as "kind customer number", in call order.
struct RecordingPrint : IPrintService {
    QStringList printed;
    void print(int kind, const QString& customer, const QString& number) override {
        printed << QStringLiteral("%1 %2 %3").arg(kind).arg(customer, number);
    }
};
} // namespace

void tst_Transfer::printsEachTransferredOrder() {
    const int a = newOrder(0, {{m_stok[0], 1, 10, {}, {}}});
    const int b = newOrder(2, {{m_stok[1], 1, 10, {}, {}}});
    RecordingPrint print;
    const QSqlDatabase database = db();
    // The factory hands each new kernel a pointer to the local recorder, so print must outlive t.
    // The lambda captures it by reference.
    OrderTransfer t(
        database,
        [&] {
            auto kernel = std::make_unique<EmbeddedKernel>(database);
            kernel->setPrintService(&print);
            return kernel;
        },
        staff(), settings());
    testsupport::ScriptedPrompts prompts;
    prompts.answerQuestion(true);
    // The third argument asks for printing. Both orders, in branches 0 and 2, must be transferred
    // and printed.
    QCOMPARE(transferOrders(t, {a, b}, true).transferred, 2);
    auto number = [&](int no) {
        return scalar("SELECT entegre_no FROM tb_siparis WHERE siparis_no = :NO", {{"NO", no}}).toString();
    };
    // One request per order in list order, each of kind 7, for the order's customer and the number
    // written back to it.
    QCOMPARE(print.printed, (QStringList{QStringLiteral("7 %1 %2").arg(m_cari, number(a)),
                                         QStringLiteral("7 %1 %2").arg(m_cari, number(b))}));
}

void tst_Transfer::savesDispatchNotes() {
    // Drives the ERP's company and document objects directly, without OrderTransfer, to save two
    // dispatch notes in branch 1 with the staff member's ERP login.
    EmbeddedKernel kernel(db());
    SirketAyarlari ayar;
    ayar.vtKullanici = QStringLiteral("FWOSHWLA");
    ayar.netsisKullanici = staff().TicarisetUser;
    ayar.netsisSifre = staff().TicarisetPassword;
    ayar.subeKodu = 1;
    auto sirket = kernel.yeniSirket(ayar);
    const double before =
        scalar("SELECT IFNULL(SUM(BAKIYE), 0) FROM TBLSTOKBAKIYE WHERE STOK_KODU = :S AND DEPO_KODU = 2",
               {{"S", m_stok[2]}})
            .toDouble();
    QStringList numbers;
    // Each note takes 2 units of the third stock from depot 2 and a fresh number from series "I".
    for (int i = 0; i < 2; ++i) {
        auto irsaliye = sirket->yeniFatura(IrsaliyeBelgesi);
        irsaliye->ust().cariKod = m_cari;
        irsaliye->ust().belgeNo = sirket->yeniNumara(IrsaliyeBelgesi, QStringLiteral("I"));
        IFatKalem* k = irsaliye->kalemYeni(m_stok[2]);
        k->setMiktar(2);
        k->setDepoKodu(2);
        irsaliye->kayitYeni();
        numbers << irsaliye->ust().belgeNo;
    }
    QCOMPARE(numbers.at(0).size(), 15);
    // The numbers are compared without their first character. The second must follow the first by
    // exactly one.
    QCOMPARE(numbers.at(1).mid(1).toLongLong(), numbers.at(0).mid(1).toLongLong() + 1);
    QCOMPARE(scalar("SELECT COUNT(*) FROM TBLFATUIRS WHERE FTIRSIP = '3' AND SUBE_KODU = 1 AND FATIRS_NO IN "
                    "(:A, :B)",
                    {{"A", numbers.at(0)}, {"B", numbers.at(1)}})
                 .toInt(),
             2);
    // Depot 2's balance for the stock must fall by 4: two notes of 2 units each.
    QCOMPARE(scalar("SELECT IFNULL(SUM(BAKIYE), 0) FROM TBLSTOKBAKIYE WHERE STOK_KODU = :S AND DEPO_KODU = 2",
                    {{"S", m_stok[2]}})
                 .toDouble(),
             before - 4);
    // A wrong series or a closed company is the ERP's error.
    QVERIFY_THROWS_EXCEPTION(ErpError, sirket->yeniNumara(IrsaliyeBelgesi, QString()));
    sirket->close();
    // After close, the company refuses to create documents.
    QVERIFY_THROWS_EXCEPTION(ErpError, sirket->yeniFatura(IrsaliyeBelgesi));
}

void tst_Transfer::erpLoginNameSetting() {
    // The directory is empty and removed on destruction, so the first read finds no settings file.
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("Ayarlar.ini"));
    // With no file, the setting reads the same default login that savesDispatchNotes uses as
    // vtKullanici.
    QCOMPARE(erpUserSetting(ini), QStringLiteral("FWOSHWLA"));
    QFile f(ini);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // A [Netsis] section with a User key overrides that default; the line endings are CRLF.
    f.write("[Netsis]\r\nUser=BASKA\r\n");
    f.close();
    QCOMPARE(erpUserSetting(ini), QStringLiteral("BASKA"));
}

// Runs the tests with a QCoreApplication and no GUI. The moc include is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(tst_Transfer)
#include "tst_Transfer.moc"
