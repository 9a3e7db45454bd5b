/*
 * Tests notification fetching, showing and display records, the notification window, and the news
 * line against a test server. Station wires NotificationTimers to the server through hooks. Shown
 * notifications are appended to a list, and the modal check reads a flag that the test sets. Tests
 * call tick and showLoginNotification directly instead of waiting for the timers. The news line
 * tests drive NewsRotation with a lambda as its loader and TNewsLine with a short scroll delay.
 */
#include "content/contentlog.h"
#include "content/newsline.h"
#include "content/notificationtimers.h"
#include "content/ui/bildirim.h"
#include "content/ui/newslinewidget.h"
#include "core/db/call.h"
#include "testsupport/screenshot.h"
#include "testsupport/scriptedprompts.h"
#include "testsupport/testserver.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QTest>

using content::Notification;
using content::NotificationAddressee;
using content::NotificationSource;

namespace {

QByteArray png(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0xf0, 0xae, 0x22));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A customer addressee: customer code only, on terminal 1.
NotificationAddressee dealer() {
    return {QString(), QStringLiteral("120.01.001"), 1};
}

// A salesman addressee: salesman code only, on terminal 1.
NotificationAddressee salesman() {
    return {QStringLiteral("PLS01"), QString(), 1};
}

// The notification timers on a test server, with what was shown.
struct Station {
    testsupport::TestServer server;
    QList<Notification> shown;
    bool modal = false;
    NotificationAddressee to = dealer();
    // The hooks are given in the order database, addressee, show and modal check. The addressee
    // lambda returns the current value of to, so a test can change the user or the terminal
    // between ticks.
    content::NotificationTimers timers{{[this] { return server.db(); }, [this] { return to; },
                                        [this](const Notification& n) { shown << n; },
                                        [this] { return modal; }}};

    // Inserts a message row that started yesterday, for the place yeri and the given repeat and
    // user kind. It returns the new row's INCKEYNO as the highest one in the table.
    int notification(const QString& yeri, const QString& aciklama, int tekrarDakika = 0,
                     const QString& kullaniciTuru = {}) {
        server.exec(
            "INSERT INTO TB_REKLAM (TIP, ACIKLAMA, YERI, KULLANICI_TURU, TEKRAR_DAKIKA, BASLAMA_ZAMANI) "
            "VALUES ('M', :ACIKLAMA, :YERI, :TUR, :TEKRAR, date('now', '-1 day'))",
            {{"ACIKLAMA", aciklama}, {"YERI", yeri}, {"TUR", kullaniciTuru}, {"TEKRAR", tekrarDakika}});
        return server.scalar("SELECT max(INCKEYNO) FROM TB_REKLAM").toInt();
    }
    // Counts the display records for one notification across all users and terminals.
    int records(int id) {
        return server.scalar("SELECT count(*) FROM tb_reklamdetay WHERE reklam_id = :ID", {{"ID", id}})
            .toInt();
    }
};

} // namespace

// Notification windows, their timers and display records, and the news line.
class tst_Notifications : public QObject {
    Q_OBJECT

    QStringList m_log;

private Q_SLOTS:
    void initTestCase() {
        content::setContentLogSink(
            [this](const QString& where, const QString& message) { m_log << where + ": " + message; });
    }
    void init() { m_log.clear(); }

    void noNotificationShowsNoWindow() {
        Station s;
        s.timers.showLoginNotification();
        s.timers.tick(NotificationSource::Periodic);
        s.timers.tick(NotificationSource::Second);
        // With an empty TB_REKLAM, neither the login nor any periodic source shows a window or
        // writes a record.
        QVERIFY(s.shown.isEmpty());
        QCOMPARE(s.server.scalar("SELECT count(*) FROM tb_reklamdetay").toInt(), 0);
    }

    void loginNotificationShowsAtEveryLoginAndRecordsNothing() {
        Station s;
        s.notification("A", "Hoş geldiniz");
        s.timers.showLoginNotification();
        s.timers.showLoginNotification();
        // Both logins show the notification because login notifications leave no record to hold
        // them back.
        QCOMPARE(s.shown.size(), 2);
        QCOMPARE(s.shown.first().aciklama, QStringLiteral("Hoş geldiniz"));
        QCOMPARE(s.server.scalar("SELECT count(*) FROM tb_reklamdetay").toInt(), 0);
    }

    void periodicNotificationIsRecordedOncePerUserAndTerminal_data() {
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("yeri");
        // Each channel gets rows with its own place value, so the same test checks both stored
        // procedures.
        QTest::newRow("tmrReklam") << int(NotificationSource::Periodic) << "P";
        QTest::newRow("tmrReklam2") << int(NotificationSource::Second) << "2";
    }
    void periodicNotificationIsRecordedOncePerUserAndTerminal() {
        QFETCH(int, source);
        QFETCH(QString, yeri);
        Station s;
        const int once = s.notification(yeri, "Bir kez", 0);
        const int hourly = s.notification(yeri, "Saatte bir", 60);
        const auto tick = [&] { s.timers.tick(NotificationSource(source)); };
        // Three ticks: the first shows the once-only row, the second the hourly row, and the third
        // nothing, because both are now recorded for this user and terminal.
        tick();
        tick();
        tick();
        QCOMPARE(s.shown.size(), 2);
        QCOMPARE(s.shown.at(0).inckeyno, once);
        QCOMPARE(s.shown.at(1).inckeyno, hourly);
        QCOMPARE(s.records(once), 1);
        QCOMPARE(s.records(hourly), 1);
        QCOMPARE(
            s.server.scalar("SELECT musteri_id FROM tb_reklamdetay WHERE reklam_id = :ID", {{"ID", once}})
                .toString(),
            QStringLiteral("120.01.001"));

        // An hour later the hourly one comes again and its one record carries the new time.
        s.server.exec(
            "UPDATE tb_reklamdetay SET GOSTERIM_ZAMANI = datetime('now', 'localtime', '-61 minutes')");
        tick();
        QCOMPARE(s.shown.size(), 3);
        QCOMPARE(s.shown.last().inckeyno, hourly);
        QCOMPARE(s.records(hourly), 1);
        // The update path has set the display time to now, which is checked here with five minutes
        // of slack.
        QVERIFY(s.server
                    .scalar("SELECT GOSTERIM_ZAMANI > datetime('now', 'localtime', '-5 minutes') FROM "
                            "tb_reklamdetay WHERE reklam_id = :ID",
                            {{"ID", hourly}})
                    .toBool());

        // Another terminal of the same user and a salesman each see it once more.
        s.to.terminalNo = 2;
        tick();
        s.to = salesman();
        tick();
        // Terminal 2 and the salesman each see the once-only row. Shown grows from 3 to 5, and
        // records(once) grows from 1 to 3, because both are new user and terminal pairs.
        QCOMPARE(s.shown.size(), 5);
        QCOMPARE(s.records(once), 3);
    }

    void notificationsReachTheirKindOfUser() {
        Station s;
        // User kind C reaches the customer and P reaches the salesman. Two ticks for each user
        // would expose a row sent to the wrong kind.
        s.notification("P", "Bayilere", 0, "C");
        s.notification("P", "Plasiyerlere", 0, "P");
        s.timers.tick(NotificationSource::Periodic);
        s.timers.tick(NotificationSource::Periodic);
        s.to = salesman();
        s.timers.tick(NotificationSource::Periodic);
        s.timers.tick(NotificationSource::Periodic);
        QStringList texts;
        for (const Notification& n : s.shown)
            texts << n.aciklama;
        QCOMPARE(texts, QStringList({"Bayilere", "Plasiyerlere"}));
    }

    void periodicNotificationWaitsWhileAModalWindowIsOpen() {
        Station s;
        s.notification("P", "Bekleyen");
        s.timers.start();
        s.modal = true;
        // With the modal flag set, the tick shows nothing and leaves the timer running on the 5000
        // ms retry.
        s.timers.tick(NotificationSource::Periodic);
        QVERIFY(s.shown.isEmpty());
        // records(1) relies on the only inserted row getting INCKEYNO 1 on the fresh server.
        QCOMPARE(s.records(1), 0);
        QTimer& timer = s.timers.timer(NotificationSource::Periodic);
        QVERIFY(timer.isActive());
        QCOMPARE(timer.interval(), content::NotificationTimers::kModalRetryMs);
        s.modal = false;
        s.timers.tick(NotificationSource::Periodic);
        QCOMPARE(s.shown.size(), 1);
        // After a shown notification the timer is back on its full kReklamMs interval.
        QCOMPARE(timer.interval(), content::NotificationTimers::kReklamMs);
        QVERIFY(timer.isActive());
    }

    void tickErrorsAreLoggedAndTheTimersGoOn() {
        Station s;
        s.timers.start();
        // The table is dropped before the row is inserted, so the fetch succeeds and the failure
        // comes from recordDisplay inside the tick.
        s.server.exec("DROP TABLE tb_reklamdetay");
        s.notification("P", "Kayıt yeri yok");
        s.timers.tick(NotificationSource::Periodic);
        QCOMPARE(m_log.size(), 1);
        QVERIFY2(m_log.first().startsWith("tmrReklam: Hata : "), qPrintable(m_log.first()));
        // Even though the tick failed, its timer has been started again.
        QVERIFY(s.timers.timer(NotificationSource::Periodic).isActive());
    }

    void loginNotificationErrorIsShown() {
        testsupport::ScriptedPrompts prompts;
        Station s;
        // Without TB_REKLAM the login fetch fails. The error goes to a message dialog, which
        // ScriptedPrompts captures instead of showing.
        s.server.exec("DROP TABLE TB_REKLAM");
        s.timers.showLoginNotification();
        QCOMPARE(prompts.messages().size(), 1);
        QVERIFY(prompts.messages().first().startsWith("Hata : "));
    }

    void notificationWindowShowsItsKind_data() {
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QByteArray>("resim");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("message");
        QTest::newRow("text") << "M" << QByteArray() << QSize(400, 250) << true;
        QTest::newRow("picture") << "R" << png(QSize(520, 300)) << QSize(520, 300) << false;
        // Undecodable picture bytes still give a picture window, at a fixed size of its own, with
        // no message label.
        QTest::newRow("broken picture") << "R" << QByteArray("not a png") << QSize(408, 371) << false;
        // An unknown kind gets the text window's size but no message label.
        QTest::newRow("unknown kind") << "X" << QByteArray() << QSize(400, 250) << false;
    }
    void notificationWindowShowsItsKind() {
        QFETCH(QString, tip);
        QFETCH(QByteArray, resim);
        QFETCH(QSize, size);
        QFETCH(bool, message);
        Notification n;
        n.tip = tip;
        n.aciklama =
            QStringLiteral("Fren ürünlerinde kampanya başladı! Seçili ürünlerde %20'ye varan indirim.");
        n.resim = resim;
        content::ui::TfrmBildirim window(n, "Velmar Otomotiv Bayi Sipariş Sistemi", "Velmar Otomotiv");
        QCOMPARE(window.size(), size);
        QCOMPARE(window.windowTitle(), QStringLiteral("Velmar Otomotiv Bayi Sipariş Sistemi"));
        QVERIFY(window.windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        auto* text = window.findChild<QLabel*>("lblMesaj");
        QCOMPARE(text != nullptr, message);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        testsupport::screenshot(window,
                                "bildirim-" + tip + "-" + QString(QTest::currentDataTag()).replace(' ', '-'));
        // A click anywhere, the message too, closes it.
        QTest::mouseClick(text ? static_cast<QWidget*>(text) : &window, Qt::LeftButton);
        QVERIFY(!window.isVisible());
        QCOMPARE(window.result(), int(QDialog::Accepted));
    }

    void newsLineReadsItsTextsEveryRepeatCycles() {
        int loads = 0;
        content::NewsRotation news([&loads] {
            ++loads;
            return QList<content::NewsText>{{"bir", 10}, {"iki", 15}};
        });
        // The rotation reads its texts again every 3 cycles through the list.
        news.start(3);
        QStringList shown;
        for (int i = 0; i < 12; ++i) {
            news.tick();
            shown << news.text();
        }
        // The last text stays for a second interval; the list is read on the first tick and then
        // every third cycle.
        QCOMPARE(shown, QStringList({"bir", "iki", "iki", "bir", "iki", "iki", "bir", "iki", "bir", "iki",
                                     "iki", "bir"}));
        // Twelve ticks cause two loads: one on the first tick and one when the third cycle is
        // reached.
        QCOMPARE(loads, 2);
        // The interval follows the current text's SURE: bir, shown after the twelfth tick, has 10,
        // which gives 10000 ms.
        QCOMPARE(news.timer().interval(), 10000);
        QVERIFY(news.timer().isActive());
    }

    void newsLineTexts() {
        testsupport::TestServer server;
        server.exec(
            "INSERT INTO TB_YURUYENYAZI (YAZI, SURE, KULLANICI_TURU, SIRA, BASLAMA_ZAMANI) VALUES "
            "('Herkese', 10, '', 2, date('now', '-1 day')), ('Bayilere', 15, 'C', 1, date('now', '-1 day')),"
            "('Plasiyerlere', 12, 'P', 3, date('now', '-1 day')), ('Eski', 5, '', 0, '2001-01-01')");
        // Eski's end time is long past, so it must not appear for either user.
        server.exec("UPDATE TB_YURUYENYAZI SET BITIS_ZAMANI = '2001-01-02' WHERE YAZI = 'Eski'");
        const auto texts = [&](const NotificationAddressee& to) {
            QStringList list;
            for (const content::NewsText& t : content::loadNewsTexts(server.db(), to))
                list << QStringLiteral("%1/%2").arg(t.yazi).arg(t.sure);
            return list;
        };
        // Customers get the C texts and the untyped ones, salesmen the P texts and the untyped
        // ones, in SIRA order: Bayilere (1) before Herkese (2), and Herkese (2) before
        // Plasiyerlere (3).
        QCOMPARE(texts(dealer()), QStringList({"Bayilere/15", "Herkese/10"}));
        QCOMPARE(texts(salesman()), QStringList({"Herkese/10", "Plasiyerlere/12"}));
    }

    void newsLineErrorIsLoggedAndTheTimerGoesOn() {
        content::NewsRotation news(
            []() -> QList<content::NewsText> { throw std::runtime_error("bağlantı yok"); });
        news.start(1);
        news.tick();
        // The log line carries the timer name, then "Hata : " and the exception text. The rotation
        // keeps its timer running.
        QCOMPARE(m_log, QStringList{"tmrYuruyenYazi: Hata : bağlantı yok"});
        QVERIFY(news.timer().isActive());
    }

    void newsLineWidgetScrolls() {
        content::ui::TNewsLine line;
        line.resize(600, 26);
        line.setText("Saat 16:00'ya kadar verilen siparişler aynı gün kargoya verilir.");
        // The full text is also the tooltip, so it can be read while the line scrolls.
        QCOMPARE(line.toolTip(), line.text());
        line.setScrollDelay(15);
        line.startScrolling();
        line.show();
        const int start = line.offset();
        // Scrolling must have moved the offset by more than 30 from its start within the default
        // QTRY wait.
        QTRY_VERIFY(line.offset() > start + 30);
        testsupport::screenshot(line, "haber-satiri");
    }
};

QTEST_MAIN(tst_Notifications)
#include "tst_Notifications.moc"
