/*
 * Tests the dispatch merge, which turns open ERP order lines into one dispatch note exactly once.
 * erpOrder builds an order with its extra descriptions, lines, stock balances and staged rows;
 * openOrderLines lists the open lines, mergeLine turns each row into a MergeLine, and request
 * bundles them with extraDescriptions into a MergeRequest. merger builds a DispatchMerge whose
 * sahip names it as a separate program when claims are compared and whose timeout decides when a
 * claim counts as stale. setPointHook lets a test throw or start another merge at a named
 * MergePoint, and verifyOnce is the shared end check: one note, the expected delivered amounts, no
 * open merge and no lock.
 */
#include "core/db/call.h"
#include "core/db/connection.h"
#include "core/utilities.h"
#include "netsis/embeddederp.h"
#include "netsis/ordermerge.h"
#include "server/demodata/demologins.h"
#include "testsupport/demoserver.h"
#include "testsupport/queries.h"
#include "testsupport/scriptedprompts.h"

#include <QTest>
#include <QThread>
#include <atomic>

using core::db::Call;
using namespace netsis;

namespace {

// Thrown from a point hook to stand for the program dying mid-merge; the tests expect it to come
// out of merge unchanged, leaving the merge's state as it stood.
struct Crash {};

// One line of an ERP customer order made for a test: ordered and delivered quantities, the stock the
// item has, and whether the program staged it.
struct OrderLine {
    // Written as the line's STHAR_GCMIK and as the staged row's miktar.
    double ordered;
    // Written as FIRMA_DOVTUT, the amount delivered() reads back.
    double delivered;
    // Replaces the item's whole balance in warehouse 1.
    double stock;
};

} // namespace

// The order merge: open ERP order lines listed and turned into one dispatch note, exactly once.
class tst_OrderMerge : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::DemoServer> m_server;
    login::TProgramUser m_user;
    QString m_cari;
    QStringList m_stok;
    int m_orders = 0;

    QSqlDatabase db() const { return m_server->db(); }

    QVariant scalar(const QString& sql, const QVariantMap& values = {}) const {
        return testsupport::scalar(db(), sql, values);
    }

    // An ERP order of the customer on branch 0 carrying the program order number 9000 + n, one line per
    // entry on the test's items, with extra descriptions and a staged row per line; each item's stock
    // is set to the entry's.
    QString erpOrder(const QList<OrderLine>& lines) {
        // n also makes the reference 9000 + n that ties the order to its staged rows.
        const int n = ++m_orders;
        // For n = 1 this gives "S00000000000001": "S" and n padded to 14 digits.
        const QString fisNo = QStringLiteral("S%1").arg(n, 14, 10, QLatin1Char('0'));
        // ACIKLAMA holds the program order number as text; listsOpenLinesCappedByStock expects it
        // back as programSiparisNo.
        Call(db(), "INSERT INTO TBLSIPAMAS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, ACIKLAMA) "
                   "VALUES (0, '6', :NO, :C, '2026-12-01 00:00:00', 2, :REF)")
            .bind("NO", fisNo)
            .bind("C", m_cari)
            .bind("REF", QString::number(9000 + n))
            .execute();
        // Extra descriptions; ACIK14 is what the tests look for at index 13 of extraDescriptions
        // and on the dispatch note's own row.
        Call(db(), "INSERT INTO TBLFATUEK (SUBE_KODU, FKOD, FATIRSNO, CKOD, ACIK1, ACIK4, ACIK14) VALUES "
                   "(0, '6', :NO, :C, '3 koli', 'KARGO', 'son alan')")
            .bind("NO", fisNo)
            .bind("C", m_cari)
            .execute();
        for (int i = 0; i < lines.size(); ++i) {
            const OrderLine& l = lines.at(i);
            // Every line has net price 90, gross price 100 and discount 10 in warehouse 1, so the
            // prices copied to the dispatch note can be checked against fixed numbers.
            Call(db(),
                 "INSERT INTO TBLSIPATRA (SUBE_KODU, FISNO, STHAR_FTIRSIP, STRA_SIPKONT, STOK_KODU, "
                 "STHAR_TARIH, STHAR_GCKOD, STHAR_HTUR, STHAR_GCMIK, FIRMA_DOVTUT, STHAR_NF, STHAR_BF, "
                 "STHAR_SATISK, STHAR_ACIKLAMA, STHAR_CARIKOD, DEPO_KODU, EKALAN1) VALUES (0, :NO, '6', "
                 ":K, :S, '2026-12-01 00:00:00', 'C', 'H', :MIK, :TES, 90, 100, 10, :C, :C, 1, 'not')")
                .bind("NO", fisNo)
                .bind("K", i + 1)
                .bind("S", m_stok.at(i))
                .bind("MIK", l.ordered)
                .bind("TES", l.delivered)
                .bind("C", m_cari)
                .execute();
            // Lines take items from m_stok by position, so an order can have at most three lines;
            // the old balance is deleted so only this entry's stock counts.
            Call(db(), "DELETE FROM TBLSTOKBAKIYE WHERE STOK_KODU = :S").bind("S", m_stok.at(i)).execute();
            Call(db(), "INSERT INTO TBLSTOKBAKIYE (STOK_KODU, DEPO_KODU, BAKIYE) VALUES (:S, 1, :B)")
                .bind("S", m_stok.at(i))
                .bind("B", l.stock)
                .execute();
            // INSERT OR REPLACE keeps one staged row per program order and item.
            Call(db(),
                 "INSERT OR REPLACE INTO tb_siparis_temp (siparis_no, stok_kodu, miktar) VALUES (:N, :S, :M)")
                .bind("N", 9000 + n)
                .bind("S", m_stok.at(i))
                .bind("M", l.ordered)
                .execute();
        }
        return fisNo;
    }

    // Lists by ERP order number on branch 0, the branch erpOrder always uses.
    core::db::ResultSet list(const QString& fisNo) const {
        return openOrderLines(db(), MergeSource::ErpOrder, fisNo, {}, 0);
    }
    static QList<MergeLine> all(const core::db::ResultSet& rows) {
        QList<MergeLine> lines;
        for (int r = 0; r < rows.rowCount(); ++r)
            lines << mergeLine(rows, r);
        return lines;
    }

    // Series "I" is why dispatch note numbers start with 'I'.
    TransferSettings settings(const QString& sahip) const {
        TransferSettings s;
        s.seriNo = QStringLiteral("I");
        s.aktarimSirketi = QStringLiteral("DEMO");
        s.sahip = sahip;
        return s;
    }
    // A timeout of -1 makes any claim already present count as stale, so the new merge may take
    // the lines over.
    DispatchMerge merger(QSqlDatabase database, const QString& sahip, int timeout = 300) const {
        TransferSettings s = settings(sahip);
        s.claimTimeoutSeconds = timeout;
        return DispatchMerge(
            database, [database] { return std::make_unique<EmbeddedKernel>(database); }, m_user, s);
    }
    // The merge date 2026-12-10 becomes the dispatch header's TARIH; all listed lines are
    // requested, even one with nothing to deliver.
    MergeRequest request(const QString& fisNo) const {
        MergeRequest r;
        r.cariKodu = m_cari;
        r.tarih = QDate(2026, 12, 10);
        r.lines = all(list(fisNo));
        r.ekAciklama = extraDescriptions(db(), fisNo, m_cari);
        return r;
    }

    // Counts distinct dispatch note numbers (type '3') whose lines refer to the order.
    int dispatchNotes(const QString& fisNo) const {
        return scalar("SELECT COUNT(DISTINCT FISNO) FROM TBLSTHAR WHERE STHAR_FTIRSIP = '3' AND STHAR_SIPNUM "
                      "= :F",
                      {{"F", fisNo}})
            .toInt();
    }
    double delivered(const QString& fisNo, int sira) const {
        return scalar("SELECT FIRMA_DOVTUT FROM TBLSIPATRA WHERE FISNO = :F AND STRA_SIPKONT = :K",
                      {{"F", fisNo}, {"K", sira}})
            .toDouble();
    }
    // One dispatch note delivered the lines, each once; no merge is left open or holding a line.
    void verifyOnce(const QString& fisNo, const QList<double>& expected) const {
        QCOMPARE(dispatchNotes(fisNo), 1);
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(delivered(fisNo, i + 1), expected.at(i));
        // No merge row may stay in state 'H' and no row may stay in the lock table after any merge
        // run.
        QCOMPARE(scalar("SELECT COUNT(*) FROM tb_irsaliyeis WHERE durum = 'H'").toInt(), 0);
        QCOMPARE(scalar("SELECT COUNT(*) FROM tb_irsaliyeis_kilit").toInt(), 0);
    }

private Q_SLOTS:
    void initTestCase() {
        m_server = std::make_unique<testsupport::DemoServer>(300, QStringLiteral("ordermerge"));
        m_cari = scalar("SELECT c.cari_kod FROM TB_CARISABIT c JOIN TBLCASABIT e ON e.CARI_KOD = c.cari_kod "
                        "ORDER BY c.cari_kod LIMIT 1")
                     .toString();
        QVERIFY(!m_cari.isEmpty());
        Call s(db(), "SELECT E.STOK_KODU FROM TBLSTSABIT E JOIN TB_STOKSABIT S ON S.STOK_KODU = E.STOK_KODU "
                     "ORDER BY E.STOK_KODU LIMIT 3");
        for (s.open(); !s.isEof(); s.next())
            m_stok << s.value(0).toString();
        QCOMPARE(m_stok.size(), 3);
        m_user.KullaniciKodu = server::demodata::logins::kStaff;
        m_user.KullaniciTipi = 2;
        m_user.PlasiyerKodu = QStringLiteral("MRK");
        Call u(db(), "SELECT NETSISADI, NETSISFIFRE FROM TB_PLASIYER WHERE plasiyer_giris_kodu = :K");
        u.bind("K", m_user.KullaniciKodu).open();
        m_user.TicarisetUser = u.value(0).toString();
        m_user.TicarisetPassword = core::Decode64(u.value(1).toString());
    }
    void cleanupTestCase() { m_server.reset(); }

    // The remaining quantity is capped by the stock; a delivered line is not listed. By order and by
    // customer the same lines come.
    void listsOpenLinesCappedByStock() {
        const QString fisNo = erpOrder({{5, 0, 3}, {4, 1, 10}, {2, 2, 9}});
        const auto rows = list(fisNo);
        QCOMPARE(rows.rowCount(), 2);
        QMap<QString, MergeLine> byItem;
        for (const MergeLine& l : all(rows))
            byItem.insert(l.stokKodu, l);
        QCOMPARE(byItem.value(m_stok[0]).kesilecek, 3.0);
        QCOMPARE(byItem.value(m_stok[1]).kesilecek, 3.0);
        // 5 × 90, the first line's quantity at its net price 90, not the capped 3.
        QCOMPARE(byItem.value(m_stok[0]).netTutar, 5 * 90.0);
        // The line's discount 10 is held here multiplied by 100000.
        QCOMPARE(byItem.value(m_stok[0]).iskonto[0], 10 * 100000.0);
        QCOMPARE(byItem.value(m_stok[0]).programSiparisNo, 9000 + m_orders);
        QCOMPARE(customerOfOrder(db(), fisNo), m_cari);
        QVERIFY(customerOfOrder(db(), QStringLiteral("YOK")).isEmpty());
        int ofCustomer = 0;
        const auto customer = openOrderLines(db(), MergeSource::Customer, {}, m_cari, 0);
        for (const MergeLine& l : all(customer))
            ofCustomer += l.fisNo == fisNo;
        QCOMPARE(ofCustomer, 2);
        // 720.00 equals 5 × 90 + (4 − 1) × 90 over the two listed lines.
        QCOMPARE(selectedAmountText(all(rows)), QStringLiteral("Seçilenlerin Tutarı : 720.00"));
        QCOMPARE(extraDescriptions(db(), fisNo, m_cari)->at(13), QStringLiteral("son alan"));
    }

    void checksBeforeAsking_data() {
        QTest::addColumn<bool>("listOpen");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("cari");
        QTest::addColumn<QString>("irsaliyeNo");
        QTest::addColumn<QList<double>>("selected");
        QTest::addColumn<int>("check");
        QTest::addColumn<QString>("message");
        const QList<double> some{0, 2};
        // Columns fill MergeForm in order: whether the list is open, its row count, customer,
        // dispatch number and the kesilecek of each selected line.
        QTest::newRow("empty list") << true << 0 << "C"
                                    << "" << some << int(MergeCheck::FocusSiparisNo) << "";
        // A customer of one space with the list closed sends focus to the customer code.
        QTest::newRow("no customer") << false << 0 << " "
                                     << "" << some << int(MergeCheck::FocusCariKodu) << "";
        // A number of 14 characters, one short of the 15 a dispatch number has in this file, sends
        // focus to the number field.
        QTest::newRow("short number") << true << 2 << "C"
                                      << "I0000000000001" << some << int(MergeCheck::FocusIrsaliyeNo) << "";
        QTest::newRow("nothing selected") << true << 2 << "C"
                                          << "" << QList<double>{} << int(MergeCheck::NoSelection)
                                          << "İrsaliye'ye çevirilecek satırları seçmelisiniz...";
        // Selected lines with 0 and -1 to deliver give NoStock; the "some" list has a line with 2,
        // which passes.
        QTest::newRow("no stock") << true << 2 << "C"
                                  << "I00000000000001" << QList<double>{0, -1} << int(MergeCheck::NoStock)
                                  << "Teslim edilecek stok bulunamadı......";
        QTest::newRow("ok") << true << 2 << "C"
                            << "" << some << int(MergeCheck::Ok) << "";
    }
    void checksBeforeAsking() {
        QFETCH(bool, listOpen);
        QFETCH(int, rows);
        QFETCH(QString, cari);
        QFETCH(QString, irsaliyeNo);
        QFETCH(QList<double>, selected);
        QFETCH(int, check);
        QFETCH(QString, message);
        testsupport::ScriptedPrompts prompts;
        MergeForm form{listOpen, rows, cari, irsaliyeNo, {}};
        for (double k : selected)
            form.selected << MergeLine{.kesilecek = k};
        QCOMPARE(int(checkMerge(form)), check);
        QCOMPARE(prompts.messages(), message.isEmpty() ? QStringList() : QStringList{message});
    }

    // Two of three open lines are delivered, one capped by its stock, into one dispatch note numbered
    // from the series; the order's descriptions, prices and references go with it, the staged rows go.
    void deliversWhatStockAllows() {
        const QString fisNo = erpOrder({{5, 0, 3}, {4, 1, 10}, {2, 0, 0}});
        const int programOrder = 9000 + m_orders;
        MergeRequest r = request(fisNo);
        QCOMPARE(r.lines.size(), 3);
        testsupport::ScriptedPrompts prompts;
        // Queued before runMerge, which asks the confirmation question and goes on only on a yes.
        prompts.answerQuestion(true);
        DispatchMerge m = merger(db(), QStringLiteral("tek"));
        const MergeRun run = runMerge(m, r);
        QVERIFY(run.asked && run.outcome);
        const std::optional<MergeOutcome>& outcome = run.outcome;
        QCOMPARE(prompts.questions(),
                 QStringList{QStringLiteral("Sipariş irsaliyeleştirilecek. Eminmisiniz")});
        QCOMPARE(prompts.lastMessage(), QStringLiteral("Sipariş hatasız bir şekilde irsaliyeye çevrildi..."));
        QCOMPARE(outcome->status, MergeOutcome::Created);
        // 15 characters starting with the series "I".
        QCOMPARE(outcome->belgeNo.size(), 15);
        QVERIFY(outcome->belgeNo.startsWith(u'I'));
        verifyOnce(fisNo, {3, 4, 0});
        Call lines(db(),
                   "SELECT STOK_KODU, STHAR_GCMIK, STHAR_NF, STHAR_BF, STHAR_SATISK, STRA_SIPKONT, EKALAN "
                   "FROM TBLSTHAR WHERE FISNO = :NO AND STHAR_FTIRSIP = '3' AND SUBE_KODU = 0 ORDER BY SIRA");
        lines.bind("NO", outcome->belgeNo).open();
        QCOMPARE(lines.recordCount(), 2);
        QCOMPARE(lines.value("STHAR_NF").toDouble(), 90.0);
        QCOMPARE(lines.value("STHAR_SATISK").toDouble(), 10.0);
        QCOMPARE(lines.value("EKALAN").toString(), QStringLiteral("not"));
        QCOMPARE(scalar("SELECT ACIK14 FROM TBLFATUEK WHERE FATIRSNO = :NO AND FKOD = '3' AND SUBE_KODU = 0",
                        {{"NO", outcome->belgeNo}})
                     .toString(),
                 QStringLiteral("son alan"));
        QCOMPARE(scalar("SELECT COUNT(*) FROM tb_siparis_temp WHERE siparis_no = :N", {{"N", programOrder}})
                     .toInt(),
                 1); // the line with nothing delivered stays staged
        QCOMPARE(scalar("SELECT TARIH FROM TBLFATUIRS WHERE FATIRS_NO = :NO AND SUBE_KODU = 0",
                        {{"NO", outcome->belgeNo}})
                     .toString()
                     .left(10),
                 QStringLiteral("2026-12-10"));
        // The list now shows what is left, with no stock for it: nothing is delivered a second time.
        const QList<MergeLine> left = all(list(fisNo));
        QCOMPARE(left.size(), 2);
        for (const MergeLine& l : left)
            QCOMPARE(l.kesilecek, 0.0);
    }

    void stopsAtEachPoint_data() {
        // Each merge point is run twice, once stopped by Crash and once by ErpError.
        QTest::addColumn<MergePoint>("point");
        QTest::addColumn<bool>("crash");
        for (MergePoint p : {MergePoint::CompanyOpened, MergePoint::Claimed, MergePoint::NumberTaken,
                             MergePoint::DocumentBuilt, MergePoint::DocumentSaved}) {
            QTest::addRow("killed: %s", pointName(p)) << p << true;
            QTest::addRow("failed: %s", pointName(p)) << p << false;
        }
    }
    // Stopped at any point by a crash or an error and run again, the lines are delivered by one dispatch
    // note: after a crash by another program once the first one's claim has gone stale, after an error by
    // the same program at once.
    void stopsAtEachPoint() {
        QFETCH(MergePoint, point);
        QFETCH(bool, crash);
        const QString fisNo = erpOrder({{5, 0, 3}, {4, 1, 10}});
        const MergeRequest r = request(fisNo);
        DispatchMerge first = merger(db(), QStringLiteral("birinci"));
        // Throws only at the chosen point; every other point passes.
        first.setPointHook([&](MergePoint p) {
            if (p != point)
                return;
            if (crash)
                throw Crash{};
            throw ErpError(QStringLiteral("bağlantı koptu"));
        });
        if (crash) {
            QVERIFY_THROWS_EXCEPTION(Crash, first.merge(r));
            // While the claim is fresh, another program is refused the same lines.
            if (point != MergePoint::CompanyOpened) {
                DispatchMerge other = merger(db(), QStringLiteral("diger"));
                QVERIFY_THROWS_EXCEPTION(ErpError, other.merge(r));
            }
        } else if (point == MergePoint::DocumentSaved) {
            // Saved, then the error: the document is found by the merge's reference at once.
            QCOMPARE(first.merge(r).status, MergeOutcome::Created);
            verifyOnce(fisNo, {3, 4});
            return;
        } else {
            // An error before the save leaves no note; the merge throws and its claim is left for
            // the rerun.
            QVERIFY_THROWS_EXCEPTION(ErpError, first.merge(r));
        }
        // Whatever the stop, there is never more than one note.
        QVERIFY(dispatchNotes(fisNo) <= 1);
        // If the note was saved before the stop, the rerun must find it and report Reconciled
        // instead of making a second one.
        const bool savedBefore = dispatchNotes(fisNo) == 1;
        DispatchMerge again = merger(db(), QStringLiteral("yeniden"), -1); // the first claim counts as stale
        const MergeOutcome outcome = again.merge(r);
        QCOMPARE(outcome.status, savedBefore ? MergeOutcome::Reconciled : MergeOutcome::Created);
        verifyOnce(fisNo, {3, 4});
        // After the rerun the order's staged rows are all gone.
        QCOMPARE(
            scalar("SELECT COUNT(*) FROM tb_siparis_temp WHERE siparis_no = :N", {{"N", 9000 + m_orders}})
                .toInt(),
            0);
    }

    // The same request again, once the stock has come in: what it delivered counts, nothing more goes.
    void repeatedRequestDeliversNothingMore() {
        // 5 ordered but stock 3, so the first merge delivers 3.
        const QString fisNo = erpOrder({{5, 0, 3}});
        const MergeRequest r = request(fisNo);
        DispatchMerge m = merger(db(), QStringLiteral("tekrar"));
        QCOMPARE(m.merge(r).status, MergeOutcome::Created);
        // Stock rises to 20, but the old request still carries the 3 it already delivered.
        Call(db(), "UPDATE TBLSTOKBAKIYE SET BAKIYE = 20 WHERE STOK_KODU = :S")
            .bind("S", m_stok[0])
            .execute();
        // The same request again delivers nothing more.
        QCOMPARE(m.merge(r).status, MergeOutcome::Nothing);
        verifyOnce(fisNo, {3});
        // A fresh list offers the rest.
        QCOMPARE(m.merge(request(fisNo)).status, MergeOutcome::Created);
        // The fresh list offered the remaining 2, so 3 + 2 = 5 are delivered in all.
        QCOMPARE(delivered(fisNo, 1), 5.0);
    }

    // A second program asking for lines a first one is merging is refused; afterwards nothing is left.
    void secondProgramMeanwhileIsRefused() {
        const QString fisNo = erpOrder({{2, 0, 5}});
        const MergeRequest r = request(fisNo);
        DispatchMerge first = merger(db(), QStringLiteral("A"));
        DispatchMerge second = merger(db(), QStringLiteral("B"));
        QString refused;
        // At DocumentBuilt the first merge holds its claim, so the second merge started here must
        // throw with kSatirlarMesgul.
        first.setPointHook([&](MergePoint p) {
            if (p != MergePoint::DocumentBuilt)
                return;
            try {
                second.merge(r);
            } catch (const ErpError& e) {
                refused = e.text();
            }
        });
        QCOMPARE(first.merge(r).status, MergeOutcome::Created);
        QCOMPARE(refused, QString::fromUtf8(msg::kSatirlarMesgul));
        // Once the first merge is done, the second finds nothing left to deliver.
        QCOMPARE(second.merge(r).status, MergeOutcome::Nothing);
        verifyOnce(fisNo, {2});
    }

    // Two programs on their own connections merging the same lines at the same time make one note.
    void twoProgramsMergeTheSameLines() {
        const QString fisNo = erpOrder({{6, 0, 20}, {3, 0, 20}});
        const MergeRequest r = request(fisNo);
        core::db::ConnectionSettings files;
        Call list(db(), "PRAGMA database_list");
        for (list.open(); !list.isEof(); list.next()) {
            if (list.value("name").toString() == QStringLiteral("main"))
                files.programFile = list.value("file").toString();
            else if (list.value("name").toString() == QStringLiteral("erp"))
                files.erpFile = list.value("file").toString();
        }
        // Counters shared by both threads; any ErpError other than the busy message counts as
        // "other".
        std::atomic<int> created{0}, refused{0}, other{0};
        auto program = [&](const QString& name) {
            // The inner scope ends the merge and the connection handle before closeConnection is
            // called with the same name.
            return QThread::create([&, name] {
                {
                    QSqlDatabase connection = core::db::openConnection(files, name);
                    DispatchMerge m = merger(connection, name);
                    try {
                        if (m.merge(r).status == MergeOutcome::Created)
                            ++created;
                    } catch (const ErpError& e) {
                        (e.text() == QString::fromUtf8(msg::kSatirlarMesgul) ? refused : other)++;
                    }
                }
                core::db::closeConnection(name);
            });
        };
        // Each thread gets its own connection name; the waits allow up to 120000 ms.
        std::unique_ptr<QThread> a(program(QStringLiteral("birlestirA")));
        std::unique_ptr<QThread> b(program(QStringLiteral("birlestirB")));
        a->start();
        b->start();
        QVERIFY(a->wait(120000));
        QVERIFY(b->wait(120000));
        // No unexpected error and exactly one Created; the other program is refused or finds
        // nothing.
        QCOMPARE(other.load(), 0);
        QCOMPARE(created.load(), 1);
        verifyOnce(fisNo, {6, 3});
    }

    void appliesTheCustomersConditions_data() {
        QTest::addColumn<QString>("kosul");
        QTest::newRow("condition code") << "KSL9";
        QTest::newRow("none") << "";
    }
    // On a branch that prices by conditions a customer with a condition code gets its conditions on the
    // dispatch note; one without gets the card's salesman instead.
    void appliesTheCustomersConditions() {
        QFETCH(QString, kosul);
        // The customer's condition codes on both sides are saved to be put back afterwards.
        const QVariant before =
            scalar("SELECT KOSUL_KODU FROM TB_CARISABIT WHERE cari_kod = :C", {{"C", m_cari}});
        const QVariant erpBefore =
            scalar("SELECT KOSULKODU FROM TBLCASABIT WHERE CARI_KOD = :C", {{"C", m_cari}});
        const auto setKosul = [&](const QVariant& program, const QVariant& erp) {
            Call(db(), "UPDATE TB_CARISABIT SET KOSUL_KODU = :K WHERE cari_kod = :C")
                .bind("K", program)
                .bind("C", m_cari)
                .execute();
            Call(db(), "UPDATE TBLCASABIT SET KOSULKODU = :K WHERE CARI_KOD = :C")
                .bind("K", erp)
                .bind("C", m_cari)
                .execute();
        };
        setKosul(kosul, kosul);
        const QString fisNo = erpOrder({{1, 0, 5}});
        const MergeOutcome outcome = merger(db(), QStringLiteral("kosul")).merge(request(fisNo));
        // Restored before any comparison, so a failing check leaves no changed customer for later
        // tests.
        setKosul(before, erpBefore);
        QCOMPARE(outcome.status, MergeOutcome::Created);
        Call head(db(), "SELECT KOSULKODU, PLA_KODU FROM TBLFATUIRS WHERE FATIRS_NO = :NO AND SUBE_KODU = 0");
        head.bind("NO", outcome.belgeNo).open();
        // The header carries the condition code, or an empty one when the customer has none.
        QCOMPARE(head.value("KOSULKODU").toString(), kosul);
        const QString plasiyer =
            scalar("SELECT PLASIYER_KODU FROM TB_CARISABIT WHERE cari_kod = :C", {{"C", m_cari}}).toString();
        // Without a condition code the header takes the card's salesman; with one, PLA_KODU stays
        // empty.
        QCOMPARE(head.value("PLA_KODU").toString(), kosul.isEmpty() ? plasiyer : QString());
    }

    // Lines listed from the order balances close their shipment requests with the dispatch.
    void closesBalanceTransactions() {
        const QString fisNo = erpOrder({{4, 1, 10}, {2, 0, 10}});
        // An open shipment request for the first item with 3 remaining, which makes its line
        // appear in the balance listing.
        Call(db(),
             "INSERT INTO tb_siparisbakiyeislem (cari_kod, islem_tarih, stok_kodu, siparis_no, kalan_miktar, "
             "islem, durum) VALUES (:C, '2026-12-02', :S, :F, 3, 'SEVK', 'A')")
            .bind("C", m_cari)
            .bind("S", m_stok[0])
            .bind("F", fisNo)
            .execute();
        const auto rows = openOrderLines(db(), MergeSource::Balance, {}, m_cari, 0);
        MergeRequest r = request(fisNo);
        // The order's own lines are replaced with the one line from the balance listing.
        r.lines.clear();
        for (const MergeLine& l : all(rows))
            if (l.fisNo == fisNo)
                r.lines << l;
        QCOMPARE(r.lines.size(), 1);
        QVERIFY(r.lines[0].bakiyeIslem > 0);
        // Asks the merge to close the shipment requests of the lines it delivers.
        r.bakiyeIslemleri = true;
        QCOMPARE(merger(db(), QStringLiteral("bakiye")).merge(r).status, MergeOutcome::Created);
        // Closed ('K') by MRK, read as one string, "KMRK".
        QCOMPARE(scalar("SELECT durum || kapatan_kullanici FROM tb_siparisbakiyeislem WHERE inc_key_no = :I",
                        {{"I", r.lines[0].bakiyeIslem}})
                     .toString(),
                 QStringLiteral("KMRK"));
        verifyOnce(fisNo, {4, 0});
    }
};

// No widgets are used, so the test runs without a GUI.
QTEST_GUILESS_MAIN(tst_OrderMerge)
#include "tst_OrderMerge.moc"
