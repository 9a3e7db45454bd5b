/*
 * Exercises the staff order approval page, its lock and error dialogs, the approval store and the
 * customers' order tracking page with Qt Test against a test server. Customers and stock items are
 * seeded once in initTestCase; init empties orders, order lines and the basket before each test,
 * so each test writes its own orders through addOrder and addLine. Pages receive their database,
 * user and side effects through context callbacks, so Hooks counts sounds, alerts and opened
 * details instead of playing or showing them. Dialogs are driven through the page's dialog hook by
 * drive, while m_prompts records messages and questions and gives scripted answers. Race tests
 * give each workstation its own named connection through otherConnection.
 */
#include "core/db/call.h"
#include "core/db/connection.h"
#include "core/ui/desktopalert.h"
#include "orders/ui/siparisonay.h"
#include "orders/ui/siparistakip.h"
#include "testsupport/screenshot.h"
#include "testsupport/scriptedprompts.h"
#include "testsupport/testserver.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QUuid>

using orders::ui::SiparisOnayPage;
using orders::ui::SiparisTakipPage;
using orders::ui::TfrmHataAciklama;
using orders::ui::TfrmSiparisKilit;

using testsupport::screenshot;

// The staff's order approval page, its lock and error dialogs, and the customers' order tracking, on
// a test server holding only the orders each test writes.
class tst_OrderApproval : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestServer> m_server;
    // The shared connection from the server; cleanupTestCase releases it before the server itself
    // is destroyed.
    QSqlDatabase m_db;
    // Names of the connections otherConnection opened, so cleanupTestCase can close each of them.
    QStringList m_extraConnections;
    // Pages hold a pointer to this user, so a change made after a page is built, such as
    // SiparisMessage, is seen on the next applyUserRights; init resets it before each test.
    login::TProgramUser m_user;
    // Installed as the prompt service for the whole run; it records each message with its kind and
    // each question, and hands out scripted answers.
    testsupport::ScriptedPrompts m_prompts;

    // Tests fill this by position, as in {"C002", date, 300, "H", "E", reason, user}, so the field
    // order matters. The tests use onaylanmis "H" for waiting, "X" for failed, "E" for transferred
    // and "S" for deleted, and kilitli "E" for locked and "H" for free.
    struct Order {
        QString cari = QStringLiteral("C001");
        QString tarih = QStringLiteral("2026-12-10 09:00:00");
        double toplam = 100;
        QString onaylanmis = QStringLiteral("H");
        QString kilitli = QStringLiteral("H");
        QString kilitAciklama;
        QString kilitKullanici;
        QString hata;
    };

    // Every order gets the fixed note 'not'. The new number is read back as the highest
    // siparis_no, which relies on a new order always receiving the largest number and on no other
    // insert happening in between.
    int addOrder(const Order& o) {
        m_server->exec("INSERT INTO tb_siparis (cari_kodu, tarih, genel_toplam, onaylanmis, kilitli, "
                       "kilit_aciklama, kilit_kullanici, HATAACK, siparis_not) VALUES (:C, :T, :G, :O, :K, "
                       ":KA, :KK, :H, 'not')",
                       {{"C", o.cari},
                        {"T", o.tarih},
                        {"G", o.toplam},
                        {"O", o.onaylanmis},
                        {"K", o.kilitli},
                        {"KA", o.kilitAciklama},
                        {"KK", o.kilitKullanici},
                        {"H", o.hata}});
        return m_server->scalar("SELECT MAX(siparis_no) FROM tb_siparis").toInt();
    }

    // The VAT rate 20 and customer C001 are fixed whatever the order's customer; the tracking test
    // adds lines only to C001 orders.
    void addLine(int siparisNo, const QString& item, double quantity, double price) {
        m_server->exec("INSERT INTO tb_siparisdetay (siparis_no, stok_kodu, miktar, netfiyat, kdv_orani, "
                       "cari_kodu, kayit_id) VALUES (:N, :S, :M, :F, 20, 'C001', 'C001')",
                       {{"N", siparisNo}, {"S", item}, {"M", quantity}, {"F", price}});
    }

    // Column names cannot be bound, so the column is pasted into the SQL text and only the order
    // number is a parameter.
    QVariant orderField(int siparisNo, const QString& column) {
        return m_server->scalar("SELECT " + column + " FROM tb_siparis WHERE siparis_no = :N",
                                {{"N", siparisNo}});
    }

    // A second workstation: its own connection to the same server files.
    QSqlDatabase otherConnection() {
        // It points at the same program and ERP files as the server, so both connections see each
        // other's committed writes.
        core::db::ConnectionSettings settings;
        settings.programFile = m_server->programFile();
        settings.erpFile = m_server->erpFile();
        // A fresh UUID makes the name distinct on every call, so a second workstation never reuses
        // an earlier connection's name.
        const QString name = "other-" + QUuid::createUuid().toString(QUuid::Id128);
        m_extraConnections << name;
        return core::db::openConnection(settings, name);
    }

    // active is what the page gets from windowActive; sounds, alerts and opened collect what the
    // page would have played, shown or opened.
    struct Hooks {
        bool active = false;
        int sounds = 0;
        QStringList alerts;
        QList<int> opened;
    };

    // The callbacks capture hooks by pointer, so the Hooks object must outlive the page. The
    // default, invalid db falls back to m_db; a second workstation passes otherConnection()
    // instead.
    std::unique_ptr<SiparisOnayPage> makePage(Hooks* hooks, QSqlDatabase db = {}) {
        orders::ui::OrderApprovalContext context;
        // The chosen connection is captured by value, so the callback does not depend on the
        // argument's lifetime.
        const QSqlDatabase connection = db.isValid() ? db : m_db;
        context.db = [connection] { return connection; };
        context.user = &m_user;
        context.loggedIn = [] { return false; }; // the tests read the list themselves
        context.windowActive = [hooks] { return hooks->active; };
        context.playSound = [hooks] { ++hooks->sounds; };
        context.showAlert = [hooks](const QString& message, int count) {
            hooks->alerts << message + "|" + QString::number(count);
        };
        context.openDetail = [hooks](int no) { hooks->opened << no; };
        auto page = std::make_unique<SiparisOnayPage>(std::move(context));
        page->resize(1300, 420);
        return page;
    }

    // Linear scan of the page's model. It returns -1 when the order is not listed, for example a
    // locked order while locked ones are left out.
    static int rowOf(SiparisOnayPage& page, int siparisNo) {
        for (int row = 0; row < page.model().rowCount(); ++row)
            if (page.model().value(row, "siparis_no").toInt() == siparisNo)
                return row;
        return -1;
    }

    // The grid's current index is what the page's actions take as the focused order. A failing
    // QVERIFY returns only from this helper.
    static void focus(SiparisOnayPage& page, int siparisNo) {
        const int row = rowOf(page, siparisNo);
        QVERIFY(row >= 0);
        page.grid()->setCurrentIndex(page.model().index(row, 1));
    }

    // Runs the page's next dialog through the given steps; a dialog still open afterwards is cancelled.
    static void drive(SiparisOnayPage& page, bool* opened, std::function<void(QDialog&)> steps) {
        // Each call replaces the earlier hook. steps is copied into the hook so it outlives this
        // call, and opened must point to a bool that lives as long as the hook can fire.
        page.setDialogHook([opened, steps](QDialog& dialog) {
            *opened = true;
            // The zero-delay timer runs the steps only once control reaches an event loop, which
            // for a modal dialog is its own loop. Using the dialog as the context object drops the
            // call if the dialog is destroyed first.
            QTimer::singleShot(0, &dialog, [&dialog, steps] {
                steps(dialog);
                // Rejecting a dialog that is still open ends its loop, so a step that leaves it
                // open cannot hang the test.
                if (dialog.isVisible())
                    dialog.reject();
            });
        });
    }

    // The named children must exist, or findChild returns null. The unlock calls pass no reason,
    // so edtKilitSebebi is touched only when a reason is given.
    static void typeAndConfirm(QDialog& dialog, const QString& password, const QString& reason = {}) {
        dialog.findChild<QLineEdit*>("edtSifre")->setText(password);
        if (!reason.isEmpty())
            dialog.findChild<QLineEdit*>("edtKilitSebebi")->setText(reason);
        dialog.findChild<QPushButton*>("btnTamam")->click();
    }

private Q_SLOTS:
    void initTestCase() {
        // Created once for the whole run. init never deletes the customers and stock items
        // inserted below, so every test can use C001 to C003 and the four item codes.
        m_server = std::make_unique<testsupport::TestServer>();
        m_db = m_server->db();
        // From here on, messages and questions are captured by m_prompts instead of appearing as
        // real boxes.
        core::PromptService::install(&m_prompts);
        m_server->exec("INSERT INTO TB_CARISABIT (cari_kod, cari_isim, IL, ILCE) VALUES "
                       "('C001', 'ÖZGÜR OTO YEDEK PARÇA', 'İZMİR', 'BORNOVA'), "
                       "('C002', 'ŞAHİN OTOMOTİV LTD.', 'ANKARA', 'ÇANKAYA'), "
                       "('C003', 'IŞIK MOTOR', 'BURSA', 'NİLÜFER')");
        m_server->exec("INSERT INTO TB_STOKSABIT (STOK_KODU, STOK_ADI, URETICI_KODU) VALUES "
                       "('FR-100', 'YAĞ FİLTRESİ', 'W712'), ('BJ-200', 'BUJİ', 'BKR6'), "
                       "('AM-300', 'AMORTİSÖR ÖN', 'A-300'), ('CA-400', 'ÇAMURLUK', 'C-400')");
    }
    void init() {
        // Lines are removed before their orders. The basket is emptied so the tracking test's
        // basket quantity starts from nothing.
        m_server->exec("DELETE FROM tb_siparisdetay");
        m_server->exec("DELETE FROM tb_siparis");
        m_server->exec("DELETE FROM tb_sepet");
        m_user = {};
        // Lock tests expect PERSONEL1 in kilit_kullanici, and the tracking page lists the orders
        // of CariKodu C001.
        m_user.KullaniciTipi = 2;
        m_user.KullaniciKodu = "PERSONEL1";
        m_user.CariKodu = "C001";
        m_prompts.clear();
    }
    void cleanupTestCase() {
        // The prompt service is uninstalled first, so nothing still points at m_prompts while the
        // connections close.
        core::PromptService::install(nullptr);
        for (const QString& name : std::as_const(m_extraConnections))
            core::db::closeConnection(name);
        // The last handle to the shared connection is dropped before the server is destroyed.
        m_db = QSqlDatabase();
        m_server.reset();
    }

    // Waiting and failed orders are listed, oldest first; "Kilitliler Gelmesin" leaves the locked ones
    // out. The lock picture and its hover text, the state text and the footer follow the rows.
    void listWithAndWithoutLocked() {
        Hooks hooks;
        // Footer worked example: with locked orders left out, free 1250.5 plus failed 49.5 gives
        // 1.300,00; with the locked 300 added it gives 1.600,00.
        const int free = addOrder({"C001", "2026-12-10 09:00:00", 1250.5});
        const int locked =
            addOrder({"C002", "2026-12-10 10:00:00", 300, "H", "E", "fiyat soruluyor", "AHMET"});
        const int failed =
            addOrder({"C003", "2026-12-10 11:00:00", 49.5, "X", "H", {}, {}, "Stok kartı bulunamadı"});
        // The transferred and deleted orders do not appear in either list, so the counts cover
        // only the three orders above.
        addOrder({"C001", "2026-12-09 09:00:00", 70, "E"}); // transferred
        addOrder({"C001", "2026-12-09 10:00:00", 80, "S"}); // deleted
        auto page = makePage(&hooks);
        auto* chkKilit = page->findChild<QCheckBox*>("chkKilit");
        // chkKilit starts checked, which leaves locked orders out of the list.
        QVERIFY(chkKilit->isChecked());
        // The check runs for each box by name, so a failure names the box that lacks the kalici
        // property.
        for (const char* name : {"chkKilit", "chkSes", "chkMesaj"})
            QVERIFY2(page->findChild<QCheckBox*>(name)->property("kalici").toBool(), name);

        QVERIFY(page->actYenile());
        QCOMPARE(page->model().rowCount(), 2);
        QCOMPARE(rowOf(*page, locked), -1);
        QCOMPARE(page->footerText(), QString("Sipariş Sayısı : 2  Toplam Tutar : 1.300,00"));

        chkKilit->click(); // the user's click reads the list again
        QCOMPARE(page->model().rowCount(), 3);
        // Rows are ordered by date: free at 09:00, locked at 10:00 and failed at 11:00, so the
        // failed order is row 2.
        QCOMPARE(page->model().value(2, "siparis_no").toInt(), failed); // newest last
        const int kilit = page->model().columnOf("kilitli");
        const QModelIndex lockedCell = page->model().index(rowOf(*page, locked), kilit);
        const QModelIndex freeCell = page->model().index(rowOf(*page, free), kilit);
        // A locked cell carries a picture and the reason as hover text but no display text; a free
        // cell sets neither role.
        QVERIFY(!lockedCell.data(Qt::DecorationRole).value<QIcon>().isNull());
        QVERIFY(lockedCell.data(Qt::ToolTipRole).toString().contains("fiyat soruluyor"));
        QVERIFY(lockedCell.data(Qt::DisplayRole).toString().isEmpty());
        QVERIFY(!freeCell.data(Qt::DecorationRole).isValid());
        QVERIFY(!freeCell.data(Qt::ToolTipRole).isValid());
        // The state column shows text for the stored code: "X" becomes "Hata Aktarılamadı" and "H"
        // becomes "Beklemede".
        const int durum = page->model().columnOf("ONAYLANMIS");
        QCOMPARE(page->model().index(rowOf(*page, failed), durum).data().toString(),
                 QString("Hata Aktarılamadı"));
        QCOMPARE(page->model().index(rowOf(*page, free), durum).data().toString(), QString("Beklemede"));
        // Dates and amounts use Turkish formats: "2026-12-10 09:00:00" becomes "10.12.2026 09:00",
        // and 1250.5 becomes "1.250,50".
        QCOMPARE(page->model().index(rowOf(*page, free), page->model().columnOf("tarih")).data().toString(),
                 QString("10.12.2026 09:00"));
        QCOMPARE(
            page->model().index(rowOf(*page, free), page->model().columnOf("genel_toplam")).data().toString(),
            QString("1.250,50"));
        // KILIT_SEBEP is hidden, so the lock reason appears only as the lock cell's hover text.
        QVERIFY(page->grid()->isColumnHidden(page->model().columnOf("KILIT_SEBEP")));
        QCOMPARE(page->footerText(), QString("Sipariş Sayısı : 3  Toplam Tutar : 1.600,00"));
        QCOMPARE(page->grid()->selectionMode(), QAbstractItemView::ExtendedSelection);
        // The picture is taken only when SIPARIS_SCREENSHOTS is set. Branch, shipping and
        // condition values are then written on every order, and the list is read again so they
        // show.
        if (!qEnvironmentVariableIsEmpty("SIPARIS_SCREENSHOTS")) {
            m_server->exec("INSERT OR IGNORE INTO TB_SUBELER (SUBE_KODU, DEPO_KODU, SUBE_ADI) VALUES ('0', "
                           "0, 'MERKEZ')");
            m_server->exec(
                "UPDATE tb_siparis SET SEVKTIPI = 'BVAR', SEVKFIRMA = 'ARAS KARGO', kosul_kodu = 'K1'");
            QVERIFY(page->actYenile());
            page->resize(1560, 420);
            page->show();
            QVERIFY(QTest::qWaitForWindowExposed(page.get()));
            focus(*page, free);
            screenshot(*page, "siparis-onay");
        }
    }

    // A refresh the server refuses keeps the rows the page showed and announces nothing.
    void refreshErrorKeepsList() {
        Hooks hooks;
        addOrder({"C001"});
        addOrder({"C002", "2026-12-11 09:00:00"});
        bool broken = false;
        orders::ui::OrderApprovalContext context;
        // broken is captured by reference, so setting it later makes the page's next database call
        // return an invalid connection.
        context.db = [this, &broken] { return broken ? QSqlDatabase() : m_db; };
        context.windowActive = [] { return false; };
        context.playSound = [&hooks] { ++hooks.sounds; };
        context.showAlert = [&hooks](const QString& m, int) { hooks.alerts << m; };
        SiparisOnayPage page(std::move(context));
        QVERIFY(page.actYenile());
        QCOMPARE(page.model().rowCount(), 2);
        // The window is not active and the page is not shown, so the first refresh announces once,
        // with one sound and one alert.
        QCOMPARE(hooks.sounds, 1);
        broken = true;
        // The refused refresh returns false. The rows, the sound count and the alert count stay as
        // they were, and no prompt appears.
        QVERIFY(!page.actYenile());
        QCOMPARE(page.model().rowCount(), 2);
        QCOMPARE(hooks.sounds, 1);
        QCOMPARE(hooks.alerts.size(), 1);
        QVERIFY(m_prompts.shown().isEmpty());
    }

    // The minute timer runs only for users whose login gives the new-order message right.
    void timerFollowsMessageRight() {
        Hooks hooks;
        auto page = makePage(&hooks);
        QCOMPARE(page->timer()->objectName(), QString("tmrSiparisOnay"));
        // 60000 ms is the one-minute period.
        QCOMPARE(page->timer()->interval(), 60000);
        QVERIFY(!page->timer()->isActive());
        m_user.SiparisMessage = true;
        // applyUserRights reads m_user again, starting the timer when SiparisMessage is set and
        // stopping it when the right is cleared.
        page->applyUserRights();
        QVERIFY(page->timer()->isActive());
        m_user.SiparisMessage = false;
        page->applyUserRights();
        QVERIFY(!page->timer()->isActive());
    }

    void announcement_data() {
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("rows");
        QTest::addColumn<bool>("ses");
        QTest::addColumn<bool>("mesaj");
        QTest::addColumn<int>("sounds");
        QTest::addColumn<int>("alerts");
        // Columns: active window, page shown, orders present, sound box, message box, expected
        // sounds, expected alerts. Only the first row has both an active window and a shown page,
        // so it stays silent even though orders exist.
        QTest::newRow("active window on the page") << true << true << true << true << true << 0 << 0;
        QTest::newRow("program in the background") << false << true << true << true << true << 1 << 1;
        QTest::newRow("active window, other page") << true << false << true << true << true << 1 << 1;
        QTest::newRow("empty list") << false << false << false << true << true << 0 << 0;
        QTest::newRow("sound off") << false << true << true << false << true << 0 << 1;
        QTest::newRow("message off") << false << true << true << true << false << 1 << 0;
    }
    // After a refresh: silent when the page is in front of the active window or the list is empty;
    // otherwise the sound and the alert with the newest order's customer and the number of orders.
    void announcement() {
        QFETCH(bool, active);
        QFETCH(bool, shown);
        QFETCH(bool, rows);
        QFETCH(bool, ses);
        QFETCH(bool, mesaj);
        QFETCH(int, sounds);
        QFETCH(int, alerts);
        // By date, C001 (12-11 17:00) comes first, then C002, then C003 (12-12 09:30). The alert
        // therefore names C003, and the newest order sits at row 2.
        if (rows) {
            addOrder({"C002", "2026-12-12 08:00:00"});
            addOrder({"C003", "2026-12-12 09:30:00"}); // the newest
            addOrder({"C001", "2026-12-11 17:00:00"});
        }
        Hooks hooks;
        hooks.active = active;
        auto page = makePage(&hooks);
        page->findChild<QCheckBox*>("chkSes")->setChecked(ses);
        page->findChild<QCheckBox*>("chkMesaj")->setChecked(mesaj);
        if (shown) {
            page->show();
            QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        }
        QVERIFY(page->actYenile());
        QCOMPARE(hooks.sounds, sounds);
        QCOMPARE(hooks.alerts.size(), alerts);
        if (alerts)
            QCOMPARE(hooks.alerts.first(), QString("C003 IŞIK MOTOR|3"));
        if (sounds || alerts)
            QCOMPARE(page->focusedRow(), 2);
    }

    // Without hooks the page shows its own desktop alert, which frees itself after fading out.
    void desktopAlertFadesAway() {
        // PopupMessage returns an alert that is already visible; the count "3" appears in the
        // header as "Uyari (3)".
        auto* alert = core::ui::DesktopAlert::PopupMessage("C003 IŞIK MOTOR", "3");
        // The QPointer turns null once the alert deletes itself, so the test can wait for that.
        QPointer<core::ui::DesktopAlert> watch(alert);
        QCOMPARE(alert->header(), QString("Uyari (3)"));
        QVERIFY(alert->isVisible());
        // The alert stays on top but neither takes focus nor activates when shown, so typing
        // elsewhere is not interrupted; the active-window check confirms this.
        QVERIFY(alert->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(alert->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
        QVERIFY(alert->testAttribute(Qt::WA_ShowWithoutActivating));
        QVERIFY(QApplication::activeWindow() != alert);
        QTest::qWait(400);
        screenshot(*alert, "masaustu-uyari");
        // Allows up to six seconds for the alert to fade out and free itself.
        QTRY_VERIFY_WITH_TIMEOUT(watch.isNull(), 6000);

        bool clicked = false;
        alert = core::ui::DesktopAlert::PopupMessage("C001 ÖZGÜR", "1", [&clicked] { clicked = true; });
        watch = alert;
        // A click runs the callback given as the third argument, and the alert then goes away on
        // its own.
        QTest::mouseClick(alert, Qt::LeftButton);
        QVERIFY(clicked);
        QTRY_VERIFY(watch.isNull());
    }

    // The chime is a short 16-bit PCM wave stored in the program.
    void chimeIsShortPcmWave() {
        // Read from the program's Qt resources, not from disk.
        QFile wave(":/orders/bildirim.wav");
        QVERIFY(wave.open(QIODevice::ReadOnly));
        const QByteArray data = wave.readAll();
        // The canonical WAV header is 44 bytes, so the file must be longer than that to carry any
        // samples.
        QVERIFY(data.size() > 44);
        QCOMPARE(data.mid(0, 4), QByteArray("RIFF"));
        QCOMPARE(data.mid(8, 8), QByteArray("WAVEfmt "));
        // WAV fields are little-endian; u32 joins two 16-bit halves, with the low half first.
        const auto u16 = [&](int at) { return quint16(quint8(data[at]) | quint8(data[at + 1]) << 8); };
        const auto u32 = [&](int at) { return quint32(u16(at)) | quint32(u16(at + 2)) << 16; };
        // Offsets follow the canonical header: the audio format at 20, bits per sample at 34, the
        // byte rate at 28 and the data size at 40.
        QCOMPARE(u16(20), quint16(1));  // PCM
        QCOMPARE(u16(34), quint16(16)); // bits per sample
        // Duration is data bytes divided by the byte rate. For example, 44100 Hz mono 16-bit has
        // 88200 bytes per second, so 26460 data bytes gives 0.3 s.
        const double seconds = double(u32(40)) / u32(28);
        QVERIFY2(seconds > 0.25 && seconds < 0.35, qPrintable(QString::number(seconds)));
        // The size must be exactly header plus data, so the file holds no chunks beyond these.
        QCOMPARE(qsizetype(u32(40)) + 44, data.size());
        qint16 peak = 0;
        // Each sample is read as signed 16-bit; a peak above 8000, out of a possible 32767, rules
        // out a silent file.
        for (int at = 44; at + 1 < data.size(); at += 2)
            peak = qMax(peak, qint16(qAbs(qint16(u16(at)))));
        QVERIFY(peak > 8000); // audible, not silence
    }

    // Locking writes a digest of the password, never the password; a wrong password leaves the order
    // locked and the dialog open; the right one unlocks it.
    void lockThenUnlock() {
        Hooks hooks;
        const int no = addOrder({"C002"});
        auto page = makePage(&hooks);
        // Locked orders are shown too, so the order stays in the list after locking; the list is
        // read explicitly right after.
        page->findChild<QCheckBox*>("chkKilit")->setChecked(false);
        QVERIFY(page->actYenile());
        focus(*page, no);

        bool opened = false;
        // The steps check the dialog's fields, then confirm without a password, which keeps the
        // dialog open with no prompt, and then confirm with a real password, which closes it.
        drive(*page, &opened, [this, no](QDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), QString("Sipariş Kilitle"));
            QCOMPARE(dialog.findChild<QLineEdit*>("edtSiparisNo")->text(), QString::number(no));
            QVERIFY(dialog.findChild<QLineEdit*>("edtSiparisNo")->isReadOnly());
            QCOMPARE(dialog.findChild<QLineEdit*>("edtSifre")->echoMode(), QLineEdit::Password);
            QCOMPARE(dialog.findChild<QLineEdit*>("edtKilitSebebi")->maxLength(), 150);
            screenshot(dialog, "siparis-kilit");
            typeAndConfirm(dialog, "", "müşteri arayacak"); // no password: stays open, nothing written
            QVERIFY(dialog.isVisible());
            QVERIFY(m_prompts.shown().isEmpty());
            typeAndConfirm(dialog, "Gizli*42", "müşteri arayacak");
            QVERIFY(!dialog.isVisible());
        });
        // On a free focused order actKilitle opens the lock dialog; the second call, on the now
        // locked order, opens the unlock dialog.
        page->actKilitle();
        QVERIFY(opened);
        QCOMPARE(m_prompts.lastMessage(), QString("Sipariş İşleme Kilitlenmiştir.."));
        QCOMPARE(m_prompts.lastKind(), int(core::MessagePositive));
        QCOMPARE(orderField(no, "kilitli").toString(), QString("E"));
        QCOMPARE(orderField(no, "kilit_aciklama").toString(), QString("müşteri arayacak"));
        QCOMPARE(orderField(no, "kilit_kullanici").toString(), QString("PERSONEL1"));
        // The stored value equals kilitSifreOzeti for this order and password, and the instr query
        // confirms that no order's digest or reason contains the plain password.
        QCOMPARE(orderField(no, "kilit_sifre").toString(), orders::ui::kilitSifreOzeti(no, "Gizli*42"));
        QCOMPARE(m_server
                     ->scalar("SELECT COUNT(*) FROM tb_siparis WHERE instr(kilit_sifre, 'Gizli') > 0 OR "
                              "instr(kilit_aciklama, 'Gizli') > 0")
                     .toInt(),
                 0);
        // The list was read again and shows the lock; the secret never reaches the client.
        const int row = rowOf(*page, no);
        // The row is looked up again because the list was read again after locking.
        QCOMPARE(page->model().text(row, "kilitli"), QString("E"));
        QCOMPARE(page->model().text(row, "kilit_sifre"), QString());

        // Opening a locked order is refused.
        page->actSiparisAc();
        QCOMPARE(m_prompts.lastMessage(), QString("Sipariş Kilitlenmiş işlem yapamazsınız..."));
        QCOMPARE(m_prompts.lastKind(), int(core::MessageAttention));
        QVERIFY(hooks.opened.isEmpty());

        m_prompts.clear();
        opened = false;
        drive(*page, &opened, [this, no](QDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), QString("Sipariş Kilit Aç"));
            // Only the first letter's case differs, so the comparison is case-sensitive: the
            // message is shown, the dialog stays open and the order stays locked.
            typeAndConfirm(dialog, "gizli*42");
            QVERIFY(dialog.isVisible());
            QCOMPARE(m_prompts.lastMessage(), QString("Girdiğiniz şifre hatalı"));
            QCOMPARE(orderField(no, "kilitli").toString(), QString("E"));
            typeAndConfirm(dialog, "Gizli*42");
            QVERIFY(!dialog.isVisible());
        });
        page->actKilitle();
        QVERIFY(opened);
        QCOMPARE(m_prompts.lastMessage(), QString("Sipariş Kilidi Açılmıştır.."));
        QCOMPARE(orderField(no, "kilitli").toString(), QString("H"));
        // Unlocking also clears the stored digest.
        QCOMPARE(orderField(no, "kilit_sifre").toString(), QString());
        QCOMPARE(page->model().text(rowOf(*page, no), "kilitli"), QString("H"));

        page->actSiparisAc(); // free again: the detail opens
        QCOMPARE(hooks.opened, QList<int>{no});
    }

    // The same password locks another order under another digest: a digest copied from one order
    // does not open another.
    void digestBelongsToItsOrder() {
        const int first = addOrder({"C001"});
        const int second = addOrder({"C002"});
        // Arguments as used here: connection, order number, false to lock and true to unlock, an
        // empty reason, and the user.
        TfrmSiparisKilit lock(m_db, first, false, {}, "PERSONEL1");
        lock.findChild<QLineEdit*>("edtSifre")->setText("1234");
        QVERIFY(lock.btnTamamClick());
        // The first order's digest is copied onto the second, and the second is marked locked.
        m_server->exec(
            "UPDATE tb_siparis SET kilitli = 'E', kilit_sifre = (SELECT kilit_sifre FROM tb_siparis "
            "WHERE siparis_no = :A) WHERE siparis_no = :B",
            {{"A", first}, {"B", second}});
        TfrmSiparisKilit unlock(m_db, second, true, {}, "PERSONEL1");
        unlock.findChild<QLineEdit*>("edtSifre")->setText("1234");
        // The same password fails on the second order because its digest was made with the first
        // order's number.
        QVERIFY(!unlock.btnTamamClick());
        QCOMPARE(orderField(second, "kilitli").toString(), QString("E"));
        QVERIFY(orders::ui::kilitSifreOzeti(first, "1234") != orders::ui::kilitSifreOzeti(second, "1234"));
    }

    // Two workstations read the order free; both lock it. Exactly one wins, the other is told and its
    // list no longer offers the order.
    void twoWorkstationsLockOneOrder() {
        const int no = addOrder({"C001"});
        Hooks hooksA, hooksB;
        auto pageA = makePage(&hooksA);
        // B works through its own connection, so each page reads and writes in a separate session.
        auto pageB = makePage(&hooksB, otherConnection());
        QVERIFY(pageA->actYenile());
        QVERIFY(pageB->actYenile());
        // Both pages have read the order as free before either one locks it.
        QCOMPARE(pageB->model().rowCount(), 1);

        bool openedA = false, openedB = false;
        drive(*pageA, &openedA, [](QDialog& dialog) { typeAndConfirm(dialog, "aaa", "A kilitledi"); });
        drive(*pageB, &openedB, [](QDialog& dialog) {
            typeAndConfirm(dialog, "bbb", "B kilitledi");
            QVERIFY(!dialog.isVisible());
        });
        // A locks first with "aaa". B's attempt then finds the order taken, yet B's dialog still
        // closes.
        pageA->actKilitle();
        pageB->actKilitle();
        QVERIFY(openedA && openedB);
        // Exactly two messages arrive, in this order: A's success, then B's warning.
        QCOMPARE(m_prompts.messages(), QStringList({"Sipariş İşleme Kilitlenmiştir..",
                                                    "Sipariş başka bir kullanıcı tarafından kilitlendi."}));
        QCOMPARE(m_prompts.shown().last().kind, int(core::MessageAttention));
        QCOMPARE(orderField(no, "kilit_sifre").toString(), orders::ui::kilitSifreOzeti(no, "aaa"));
        QCOMPARE(orderField(no, "kilit_aciklama").toString(), QString("A kilitledi"));
        // B's list was read again after it lost; chkKilit's default leaves the now locked order
        // out, giving 0 rows.
        QCOMPARE(pageB->model().rowCount(), 0); // B's list was read again; locked orders are left out
    }

    // Dialogs built on two connections at once, both seeing the order free: one lock holds.
    void twoDialogsOnTwoConnections() {
        const int no = addOrder({"C001"});
        // Both dialogs are built while the order is still free.
        TfrmSiparisKilit a(m_db, no, false, {}, "A");
        TfrmSiparisKilit b(otherConnection(), no, false, {}, "B");
        a.findChild<QLineEdit*>("edtSifre")->setText("x1");
        b.findChild<QLineEdit*>("edtSifre")->setText("x2");
        // b confirms first and wins. a still returns true, so the return value tells that the
        // dialog finished, while sonuc tells whether it locked or found another user's lock.
        QVERIFY(b.btnTamamClick());
        QVERIFY(a.btnTamamClick());
        QCOMPARE(b.sonuc(), TfrmSiparisKilit::Sonuc::Kilitlendi);
        QCOMPARE(a.sonuc(), TfrmSiparisKilit::Sonuc::BaskasiKilitledi);
        QCOMPARE(orderField(no, "kilit_kullanici").toString(), QString("B"));
    }

    // The store's rules without a window: a free order is claimed once, a locked one is freed only
    // with its password, and a retry moves only a failed order back to waiting.
    void approvalStoreRules() {
        using Store = orders::OrderApproval;
        const Store a(m_db);
        const Store b(otherConnection());
        const int no = addOrder({"C001"});
        // A 200-character reason is stored cut to 150 characters, the same limit as the dialog's
        // reason field.
        QCOMPARE(a.lock(no, "p1", QString(200, QLatin1Char('x')), "A"), Store::LockResult::Locked);
        QCOMPARE(b.lock(no, "p2", "ikinci", "B"), Store::LockResult::TakenByOther);
        QCOMPARE(orderField(no, "kilit_kullanici").toString(), QString("A"));
        QCOMPARE(orderField(no, "kilit_aciklama").toString().size(), 150);
        // Unlocking checks only the password, not the user: B frees A's lock with p1.
        QCOMPARE(b.unlock(no, "p2"), Store::UnlockResult::WrongPassword);
        QCOMPARE(orderField(no, "kilitli").toString(), QString("E"));
        QCOMPARE(b.unlock(no, "p1"), Store::UnlockResult::Unlocked);
        // Unlocking an order that is already free also reports WrongPassword.
        QCOMPARE(a.unlock(no, "p1"), Store::UnlockResult::WrongPassword); // already free
        QCOMPARE(orderField(no, "kilitli").toString(), QString("H"));

        const int failed = addOrder({"C002", "2026-12-10 10:00:00", 10, "X"});
        // The first retry moves "X" to "H". The second call finds the order waiting and refuses,
        // and the waiting order no is refused as well.
        QVERIFY(a.retryFailedTransfer(failed));
        QVERIFY(!a.retryFailedTransfer(failed));
        QVERIFY(!a.retryFailedTransfer(no));
        QCOMPARE(orderField(failed, "onaylanmis").toString(), QString("H"));
    }

    // "Hata  Göster" opens the error only for a failed transfer; "Tekrar Dene" puts it back to waiting.
    void failedTransferRetry() {
        Hooks hooks;
        const int waiting = addOrder({"C001", "2026-12-10 09:00:00"});
        const int failed =
            addOrder({"C002", "2026-12-10 10:00:00", 10, "X", "H", {}, {}, "Cari kartı Netsis'te kapalı"});
        auto page = makePage(&hooks);
        QVERIFY(page->actYenile());
        QAction* show = page->menu()->findChild<QAction*>("mnHataGoster");
        // The menu text has two spaces between the words.
        QCOMPARE(show->text(), QString("Hata  Göster"));

        bool opened = false;
        // These steps do nothing, so a dialog that did open would be rejected at once; for the
        // waiting order, opened must stay false.
        drive(*page, &opened, [](QDialog&) {});
        focus(*page, waiting);
        show->trigger();
        QVERIFY(!opened);

        drive(*page, &opened, [failed](QDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), QString("Hata Açıklama Ekranı"));
            auto* text = dialog.findChild<QPlainTextEdit*>("mmHataAck");
            QCOMPARE(text->toPlainText(), QString("Cari kartı Netsis'te kapalı"));
            QVERIFY(text->isReadOnly());
            // Cancelling leaves the order in the failed state.
            dialog.findChild<QPushButton*>("btnIptal")->click();
            Q_UNUSED(failed);
        });
        focus(*page, failed);
        show->trigger();
        QVERIFY(opened);
        QCOMPARE(orderField(failed, "onaylanmis").toString(), QString("X"));

        opened = false;
        // The focus is still on the failed order. Retrying moves it to "H" in the database and in
        // the page's model, and the waiting order is untouched.
        drive(*page, &opened,
              [](QDialog& dialog) { dialog.findChild<QPushButton*>("btnTekrarDene")->click(); });
        show->trigger();
        QVERIFY(opened);
        QCOMPARE(orderField(failed, "onaylanmis").toString(), QString("H"));
        QCOMPARE(orderField(waiting, "onaylanmis").toString(), QString("H"));
        QCOMPARE(page->model().onayKodu(rowOf(*page, failed)), QString("H"));
    }

    // "Tekrar Dene" leaves an order alone that is no longer in the failed state.
    void retryOnlyFromFailed() {
        const int no = addOrder({"C001", "2026-12-10 09:00:00", 10, "E"});
        // Arguments: connection, order number and the error text to show. The order is already
        // transferred ("E"), so retrying leaves it as it is.
        TfrmHataAciklama dialog(m_db, no, "eski hata");
        dialog.btnTekrarDeneClick();
        QCOMPARE(orderField(no, "onaylanmis").toString(), QString("E"));
    }

    // The transfer entry waits for its hook, gets the selected orders and runs with the timer stopped;
    // "Cari Kodu kopyala" copies the focused order's customer.
    void menuTransferAndCopy() {
        Hooks hooks;
        const int a = addOrder({"C001", "2026-12-10 09:00:00"});
        addOrder({"C002", "2026-12-10 10:00:00"});
        const int c = addOrder({"C003", "2026-12-10 11:00:00"});
        auto page = makePage(&hooks);
        QVERIFY(page->actYenile());
        QAction* transfer = page->menu()->findChild<QAction*>("mmNetsisAktar");
        // The first page was built without a transfer hook, so its transfer entry is disabled.
        QVERIFY(!transfer->isEnabled());

        orders::ui::OrderApprovalContext context;
        context.db = [this] { return m_db; };
        context.user = &m_user;
        context.windowActive = [] { return true; };
        QList<int> handed;
        // timerRan starts true, so the later !timerRan check passes only if the hook actually ran
        // with the timer stopped.
        bool timerRan = true;
        // The hook captures self by reference and reads it only when the entry fires; by then it
        // has been set below.
        SiparisOnayPage* self = nullptr;
        context.transfer = [&](const QList<int>& orders) {
            handed = orders;
            timerRan = self->timer()->isActive();
        };
        // The right is set before the page is built, so the timer is running when the transfer
        // starts and is expected to run again afterwards.
        m_user.SiparisMessage = true;
        SiparisOnayPage withTransfer(std::move(context));
        self = &withTransfer;
        QVERIFY(withTransfer.actYenile());
        transfer = withTransfer.menu()->findChild<QAction*>("mmNetsisAktar");
        QVERIFY(transfer->isEnabled());
        auto* selection = withTransfer.grid()->selectionModel();
        selection->clearSelection();
        // c is selected before a, yet the hook receives {a, c}: numbers come in grid row order,
        // with a at row 0 and c at row 2, not in selection order.
        selection->select(withTransfer.model().index(rowOf(withTransfer, c), 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
        selection->select(withTransfer.model().index(rowOf(withTransfer, a), 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
        transfer->trigger();
        QCOMPARE(handed, QList<int>({a, c}));
        QVERIFY(!timerRan);
        QVERIFY(withTransfer.timer()->isActive());

        // Copying uses the first page; with c focused, its customer C003 ends up on the clipboard.
        focus(*page, c);
        page->menu()->findChild<QAction*>("mnCariKoduKopyala")->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QString("C003"));
    }

    // The tracking tabs split the customer's orders into not yet transferred and transferred ones;
    // the lines below belong to the focused order, by item name.
    void trackingTabs() {
        // C001 has waiting, failed, transferred and deleted orders, and C002 has one waiting
        // order; the page lists only m_user's customer, C001.
        const int waiting = addOrder({"C001", "2026-12-10 09:00:00", 120});
        const int failed = addOrder({"C001", "2026-12-10 10:00:00", 30, "X"});
        const int done = addOrder({"C001", "2026-12-09 09:00:00", 55, "E"});
        addOrder({"C001", "2026-12-09 10:00:00", 80, "S"});
        addOrder({"C002", "2026-12-10 11:00:00", 99});
        // Three lines belong to the waiting order and one to the transferred order.
        addLine(waiting, "FR-100", 2, 25);
        addLine(waiting, "AM-300", 1, 70);
        addLine(waiting, "CA-400", 1, 10);
        addLine(done, "BJ-200", 4, 12.5);
        // The transfer number and the approver are set on the transferred order so the approved
        // tab can show them.
        m_server->exec("UPDATE tb_siparis SET entegre_no = 'ABC000000000012', onaylayan = 'MUH' "
                       "WHERE siparis_no = :N",
                       {{"N", done}});

        // loggedIn is captured by reference, so setting it and then hiding and showing the page
        // makes the page read its lists again.
        bool loggedIn = false;
        int basketChanges = 0;
        orders::ui::OrderTrackingContext context;
        context.db = [this] { return m_db; };
        context.user = &m_user;
        context.loggedIn = [&loggedIn] { return loggedIn; };
        context.basketChanged = [&basketChanges] { ++basketChanges; };
        SiparisTakipPage page(std::move(context));
        page.resize(1000, 520);
        QCOMPARE(page.tabs()->tabText(0), QString("Onaylanmamış Siparişler"));
        QCOMPARE(page.tabs()->tabText(1), QString("Onaylanmış Siparişler"));
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // The page reads orders only while the user is logged in.
        QCOMPARE(page.orders(SiparisTakipPage::Onaylanmamis).rowCount(), 0); // not before the login

        loggedIn = true;
        page.hide();
        page.show();
        auto& open = page.orders(SiparisTakipPage::Onaylanmamis);
        // Only C001's waiting and failed orders are listed; a set is compared because the row
        // order is not checked.
        QCOMPARE(open.rowCount(), 2);
        QSet<int> shown;
        for (int row = 0; row < open.rowCount(); ++row)
            shown << open.value(row, "siparis_no").toInt();
        QCOMPARE(shown, QSet<int>({waiting, failed}));
        QCOMPARE(page.orders(SiparisTakipPage::Onaylanmis).rowCount(), 0); // read when its tab is shown

        // Setting the current order fills the lines grid below it.
        QTableView* grid = page.orderGrid(SiparisTakipPage::Onaylanmamis);
        for (int row = 0; row < open.rowCount(); ++row)
            if (open.value(row, "siparis_no").toInt() == waiting)
                grid->setCurrentIndex(open.index(row, 0));
        auto& lines = page.lines(SiparisTakipPage::Onaylanmamis);
        QStringList names;
        for (int row = 0; row < lines.rowCount(); ++row)
            names << lines.index(row, 2).data().toString();
        // Names come from the stock records by item code, in column 2, and are sorted by name
        // rather than in the order the lines were added (FR, AM, CA).
        QCOMPARE(names, QStringList({"AMORTİSÖR ÖN", "ÇAMURLUK", "YAĞ FİLTRESİ"}));
        screenshot(page, "siparis-takip");

        // Switching to this tab reads the transferred list: only the "E" order of C001.
        page.tabs()->setCurrentIndex(SiparisTakipPage::Onaylanmis);
        auto& approved = page.orders(SiparisTakipPage::Onaylanmis);
        QCOMPARE(approved.rowCount(), 1);
        QCOMPARE(approved.value(0, "siparis_no").toInt(), done);
        QCOMPARE(approved.index(0, approved.columnOf("entegre_no")).data().toString(),
                 QString("ABC000000000012"));
        // The transferred order's single BJ-200 line.
        QCOMPARE(page.lines(SiparisTakipPage::Onaylanmis).rowCount(), 1);

        // The approved order's content into the basket, after the question.
        m_prompts.answerQuestion(true);
        page.menu()->findChild<QAction*>("mnSiparisSepeteEkle")->trigger();
        QCOMPARE(m_prompts.questions(), QStringList{"Siparişin içeriğini sepete tekrar eklensin mi?"});
        // The basket receives the line's quantity 4 for this customer and item.
        QCOMPARE(
            m_server->scalar("SELECT miktar FROM tb_sepet WHERE cari_kodu = 'C001' AND stok_kodu = 'BJ-200'")
                .toDouble(),
            4.0);
        // The page reports the basket change once per content added.
        QCOMPARE(basketChanges, 1);
        page.menu()->findChild<QAction*>("mnSiparisSepeteEkle")->trigger(); // answered "Hayır"
        QCOMPARE(basketChanges, 1);
    }
};

QTEST_MAIN(tst_OrderApproval)
#include "tst_OrderApproval.moc"
