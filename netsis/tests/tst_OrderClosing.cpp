/*
 * Tests closing open ERP order lines together with their cancel requests against a demo server.
 * erpOrder writes an ERP order whose lines each have a partial dispatch line and an open cancel
 * request; closingLines lists lines by a ClosingSource and branch, linesOf narrows them to one
 * order, and closing() builds the OrderClosing whose close(branch, lines) does the work through a
 * kernel factory. states() folds the three tables into one string so a test checks each line's
 * outcome in one comparison. Orders take increasing numbers from m_orders, so every test's data
 * stays apart in the shared database.
 */
#include "core/db/call.h"
#include "core/utilities.h"
#include "netsis/embeddederp.h"
#include "netsis/orderclosing.h"
#include "orders/balances.h"
#include "server/demodata/demologins.h"
#include "testsupport/demoserver.h"
#include "testsupport/queries.h"

#include <QTest>

using core::db::Call;
using namespace netsis;

// Closing open ERP order lines with their cancel requests, line by line and safe to repeat.
class tst_OrderClosing : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::DemoServer> m_server;
    login::TProgramUser m_user;
    QString m_cari;
    QStringList m_stok;
    // Counts the orders made so far; erpOrder increments it before use, so numbering starts at 1.
    int m_orders = 0;

    QSqlDatabase db() const { return m_server->db(); }
    QVariant scalar(const QString& sql, const QVariantMap& values = {}) const {
        return testsupport::scalar(db(), sql, values);
    }
    // An ERP order of the customer on a branch, one open line of 5 per item, each partly delivered by a
    // dispatch line, and a cancel request per line. The number carries a quote: values are bound.
    QString erpOrder(int sube, const QStringList& items) {
        // For the first call this gives "K'0000000000001": the quote, then the count padded to 13
        // digits with zeros.
        const QString fisNo = QStringLiteral("K'%1").arg(++m_orders, 13, 10, QLatin1Char('0'));
        // The header is type '6' on the given branch with a fixed date, so branch filters in
        // closingLines have something to tell apart.
        Call(db(), "INSERT INTO TBLSIPAMAS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI) "
                   "VALUES (:B, '6', :NO, :C, '2026-11-01 00:00:00', 2)")
            .bind("B", sube)
            .bind("NO", fisNo)
            .bind("C", m_cari)
            .execute();
        for (int i = 0; i < items.size(); ++i) {
            // Each order line asks for 5 of its item, is open ('H') and takes i + 1 as its
            // STRA_SIPKONT, the number that ties it to its dispatch line and orders it in
            // states().
            Call(db(),
                 "INSERT INTO TBLSIPATRA (SUBE_KODU, FISNO, STHAR_FTIRSIP, STRA_SIPKONT, STOK_KODU, "
                 "STHAR_TARIH, STHAR_GCKOD, STHAR_HTUR, STHAR_GCMIK, FIRMA_DOVTUT, STHAR_NF, STHAR_ACIKLAMA, "
                 "STHAR_CARIKOD) VALUES (:B, :NO, '6', :K, :S, '2026-11-01 00:00:00', 'C', 'H', 5, 1, 10, "
                 ":C, :C)")
                .bind("B", sube)
                .bind("NO", fisNo)
                .bind("K", i + 1)
                .bind("S", items.at(i))
                .bind("C", m_cari)
                .execute();
            // A dispatch line (type '3') of 1 that points back to the order and line through
            // STHAR_SIPNUM and STRA_SIPKONT; its STHAR_SIP_TURU is left unset, which states()
            // reads as 'H'.
            Call(db(), "INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_TARIH, STHAR_GCMIK, STHAR_GCKOD, "
                       "STHAR_FTIRSIP, "
                       "STHAR_ACIKLAMA, STHAR_SIPNUM, STRA_SIPKONT, SUBE_KODU, DEPO_KODU) VALUES (:S, 'IRS', "
                       "'2026-11-02 00:00:00', 1, 'C', '3', :C, :NO, :K, :B, 1)")
                .bind("S", items.at(i))
                .bind("C", m_cari)
                .bind("NO", fisNo)
                .bind("K", i + 1)
                .bind("B", sube)
                .execute();
            // An open ('A') cancel request for the rest: 4, which is the 5 ordered less the 1
            // dispatched.
            Call(db(), "INSERT INTO tb_siparisbakiyeislem (cari_kod, islem_tarih, stok_kodu, siparis_no, "
                       "kalan_miktar, "
                       "islem, durum, ACIKLAMA) VALUES (:C, '2026-12-01', :S, :NO, 4, 'IPTAL', 'A', 'iptal')")
                .bind("C", m_cari)
                .bind("S", items.at(i))
                .bind("NO", fisNo)
                .execute();
        }
        return fisNo;
    }
    // Other tests' orders share these tables, so lines are kept only when their fisNo matches;
    // closingLine is called twice on each kept row.
    QList<ClosingLine> linesOf(const core::db::ResultSet& rows, const QString& fisNo) const {
        QList<ClosingLine> lines;
        for (int r = 0; r < rows.rowCount(); ++r)
            if (closingLine(rows, r).fisNo == fisNo)
                lines << closingLine(rows, r);
        return lines;
    }
    // Without a factory an EmbeddedKernel on the test database is used; a test passes its own to
    // see whether the ERP gets opened.
    OrderClosing closing(OrderTransfer::KernelFactory kernel = {}) const {
        if (!kernel) {
            QSqlDatabase database = db();
            kernel = [database] { return std::make_unique<EmbeddedKernel>(database); };
        }
        TransferSettings s;
        s.aktarimSirketi = QStringLiteral("DEMO");
        return OrderClosing(db(), kernel, m_user, s);
    }
    // "HK…": each line's state in TBLSIPATRA, then "/" and each dispatch line's order state, then "/" and
    // each cancel request's state.
    QString states(const QString& fisNo) const {
        // Each of the three queries binds the order number to :F.
        auto concat = [&](const char* sql) {
            return scalar(QString::fromLatin1(sql), {{"F", fisNo}}).toString();
        };
        // For example, a fresh one-line order reads "H/H/A" and a fully closed three-line order
        // reads "KKK/KKK/KKK".
        return concat("SELECT group_concat(STHAR_HTUR, '') FROM (SELECT STHAR_HTUR FROM TBLSIPATRA WHERE "
                      "FISNO = :F "
                      "ORDER BY STRA_SIPKONT)") +
               QLatin1Char('/') +
               concat("SELECT group_concat(X, '') FROM (SELECT CASE STHAR_SIP_TURU WHEN 'K' THEN 'K' ELSE "
                      "'H' END AS "
                      "X FROM TBLSTHAR WHERE STHAR_SIPNUM = :F ORDER BY STRA_SIPKONT)") +
               QLatin1Char('/') +
               concat("SELECT group_concat(durum, '') FROM (SELECT durum FROM tb_siparisbakiyeislem WHERE "
                      "siparis_no "
                      "= :F ORDER BY inc_key_no)");
    }

private Q_SLOTS:
    void initTestCase() {
        m_server = std::make_unique<testsupport::DemoServer>(300, QStringLiteral("orderclosing"));
        m_cari = scalar("SELECT cari_kod FROM TB_CARISABIT ORDER BY cari_kod LIMIT 1").toString();
        // Three items with a non-empty brand, so the brand listing has a key to search by.
        Call s(db(), "SELECT STOK_KODU FROM TB_STOKSABIT WHERE MARKA <> '' ORDER BY STOK_KODU LIMIT 3");
        for (s.open(); !s.isEof(); s.next())
            m_stok << s.value(0).toString();
        QCOMPARE(m_stok.size(), 3);
        m_user.KullaniciKodu = server::demodata::logins::kStaff;
        m_user.KullaniciTipi = 2;
        // This salesman code is what closing records as the closing user in the cancel requests.
        m_user.PlasiyerKodu = QStringLiteral("MRK");
        Call u(db(), "SELECT NETSISADI, NETSISFIFRE FROM TB_PLASIYER WHERE plasiyer_giris_kodu = :K");
        u.bind("K", m_user.KullaniciKodu).open();
        m_user.TicarisetUser = u.value(0).toString();
        m_user.TicarisetPassword = core::Decode64(u.value(1).toString());
    }
    void cleanupTestCase() { m_server.reset(); }

    // Each variant lists the open lines of its key on the chosen branch only.
    void listsBySource_data() {
        QTest::addColumn<int>("source");
        QTest::newRow("order") << int(ClosingSource::ErpOrder);
        QTest::newRow("customer") << int(ClosingSource::Customer);
        QTest::newRow("cancel requests") << int(ClosingSource::CancelRequests);
        QTest::newRow("brand") << int(ClosingSource::Brand);
    }
    void listsBySource() {
        QFETCH(int, source);
        // The same item on branches 0 and 1, so each listing can be shown to keep to its own
        // branch.
        const QString onBranch = erpOrder(0, {m_stok[0]});
        const QString otherBranch = erpOrder(1, {m_stok[0]});
        const QString marka =
            scalar("SELECT MARKA FROM TB_STOKSABIT WHERE STOK_KODU = :S", {{"S", m_stok[0]}}).toString();
        const auto src = ClosingSource(source);
        // The key for each source: the order number for ErpOrder, the item's brand for Brand, and
        // the customer for Customer and CancelRequests.
        const QString key = src == ClosingSource::ErpOrder ? onBranch
                            : src == ClosingSource::Brand  ? marka
                                                           : m_cari;
        const auto rows = closingLines(db(), src, key, 0);
        QCOMPARE(linesOf(rows, onBranch).size(), 1);
        QCOMPARE(linesOf(rows, otherBranch).size(), 0);
        // For ErpOrder the other branch needs its own order number; every other source reuses the
        // same key on branch 1.
        const QString otherKey = src == ClosingSource::ErpOrder ? otherBranch : key;
        QCOMPARE(linesOf(closingLines(db(), src, otherKey, 1), otherBranch).size(), 1);
        const ClosingLine line = linesOf(rows, onBranch).first();
        QCOMPARE(line.cariKodu, m_cari);
        // Only the cancel-request listing carries the request's id in bakiyeIslem.
        QCOMPARE(line.bakiyeIslem > 0, src == ClosingSource::CancelRequests);
        QCOMPARE(rows.at(0, rows.columnIndex("SIPDURUM")).toString(), QStringLiteral("Açık"));
        QVERIFY(brandExists(db(), marka));
        // A name holding quotes and an OR clause must find no brand; spliced into the SQL as text,
        // it would match every row.
        QVERIFY(!brandExists(db(), QStringLiteral("YOK' OR '1'='1")));
    }

    // A failing line stays wholly open with its request while the others close; a second run closes it
    // and counts the others as closed already.
    void closesLineByLineAndRepeats() {
        const QString fisNo = erpOrder(0, m_stok);
        const QList<ClosingLine> lines =
            linesOf(closingLines(db(), ClosingSource::CancelRequests, m_cari, 0), fisNo);
        QCOMPARE(lines.size(), 3);
        // A temporary trigger aborts any update of STHAR_SIP_TURU on the second item's dispatch
        // rows, so closing that one line fails partway.
        Call(db(), "CREATE TEMP TRIGGER tr_sthar_hata BEFORE UPDATE OF STHAR_SIP_TURU ON erp.TBLSTHAR WHEN "
                   "NEW.STOK_KODU = '" +
                       m_stok[1] + "' BEGIN SELECT RAISE(ABORT, 'kayıt kilitli'); END")
            .execute();
        const ClosingOutcome first = closing().close(QStringLiteral("0"), lines);
        QCOMPARE(first.closed, 2);
        QCOMPARE(first.failed.size(), 1);
        QVERIFY(first.failed.first().contains(m_stok[1]));
        QVERIFY(first.message().contains(QStringLiteral("Kapatılan satır: 2")));
        QCOMPARE(states(fisNo), QStringLiteral("KHK/KHK/KAK"));

        // With the trigger gone the same line list is run again.
        Call(db(), "DROP TRIGGER temp.tr_sthar_hata").execute();
        const ClosingOutcome second = closing().close(QStringLiteral("0"), lines);
        QCOMPARE(second.closed, 1);
        QCOMPARE(second.alreadyClosed, 2);
        QVERIFY(second.failed.isEmpty());
        QCOMPARE(states(fisNo), QStringLiteral("KKK/KKK/KKK"));
        // All three requests record the salesman code MRK as closer and a closing date.
        QCOMPARE(
            scalar("SELECT COUNT(*) FROM tb_siparisbakiyeislem WHERE siparis_no = :F AND kapatan_kullanici = "
                   "'MRK' AND kapatma_tarihi IS NOT NULL",
                   {{"F", fisNo}})
                .toInt(),
            3);
        QVERIFY(
            !scalar("SELECT YEDEK17 FROM TBLSIPATRA WHERE FISNO = :F AND STRA_SIPKONT = 2", {{"F", fisNo}})
                 .isNull());
        // Closed lines no longer appear in the customer listing.
        QCOMPARE(linesOf(closingLines(db(), ClosingSource::Customer, m_cari, 0), fisNo).size(), 0);
    }

    // A branch that is not a number is refused before the ERP is opened.
    void refusesANonNumericBranch() {
        const QString fisNo = erpOrder(0, {m_stok[2]});
        bool kernelOpened = false;
        // The factory only raises the flag, so the test can tell whether close reached the ERP.
        OrderClosing c = closing([&]() -> std::unique_ptr<IKernel> {
            kernelOpened = true;
            return std::make_unique<EmbeddedKernel>(db());
        });
        const QList<ClosingLine> lines =
            linesOf(closingLines(db(), ClosingSource::ErpOrder, fisNo, 0), fisNo);
        try {
            // "1A" is not a number, so close must throw an ErpError here.
            c.close(QStringLiteral("1A"), lines);
            QFAIL("the branch was taken");
        } catch (const ErpError& e) {
            QCOMPARE(e.text(), QStringLiteral("Şube kodu bir sayı olmalıdır: 1A"));
        }
        // The branch is checked before the kernel factory is called, and nothing in the three
        // tables changes: "H/H/A".
        QVERIFY(!kernelOpened);
        QCOMPARE(states(fisNo), QStringLiteral("H/H/A"));
    }
};

// No widgets are used, so the test runs without a GUI.
QTEST_GUILESS_MAIN(tst_OrderClosing)
#include "tst_OrderClosing.moc"
