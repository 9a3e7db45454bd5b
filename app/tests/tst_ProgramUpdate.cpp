/*
 * Tests ProgramUpdate, which compares the version required by the server's settings table or
 * window properties with core::programVersion and runs an update wizard on a difference. Station
 * holds a test server, scripted prompts, a main window reading the server's settings file, and a
 * ProgramUpdate whose wizard only counts its runs and returns wizardInstalls. Three paths are
 * driven: the window's first-show run, the check made at login through ProgramSession, and the
 * TimerVersiyonKontrol tick, which announces the update, runs the wizard, asks to exit and stops
 * the timer.
 */
#include "app/listemain.h"
#include "app/programsession.h"
#include "app/programupdate.h"
#include "core/utilities.h"
#include "login/workstation.h"
#include "testsupport/scriptedprompts.h"
#include "testsupport/testserver.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using app::ProgramUpdate;
using app::TfrmListeMain;

namespace {

// Compared verbatim with what the scripted prompts recorded.
const QString kFailed = QStringLiteral("Güncelleme başarısız..");
const QString kAnnounced = QStringLiteral("Uygulamada yeni versiyon güncellemesi yapılacak..");
const QString kExitQuestion = QStringLiteral("Programdan çıkılacak eminmisiniz?.");

// The main window with only the update's first-show steps, on a test server, with a wizard that
// counts its runs.
struct Station {
    // Members are built in declaration order, so the server exists before the window reads its
    // settings path and before the update asks for its database.
    testsupport::TestServer server;
    testsupport::ScriptedPrompts prompts;
    TfrmListeMain window{server.iniPath()};
    ProgramUpdate updates{window, [this] { return server.db(); }};
    int wizardRuns = 0;
    bool wizardInstalls = false;

    Station() {
        updates.setWizard([this] {
            ++wizardRuns;
            return wizardInstalls;
        });
    }
    void requireVersion(const QString& version) {
        // Leaves exactly one settings row, holding only the required version.
        server.exec(QStringLiteral("DELETE FROM tb_ayarlar"));
        server.exec(QStringLiteral("INSERT INTO tb_ayarlar (VERSIYON) VALUES (:v)"), {{"v", version}});
    }
    // The first show as far as the working screen, the versions agreeing.
    void reachWorkingScreen() {
        // Agreeing versions let the first show run to its end, where the timer is turned on.
        window.properties().Versiyon = core::programVersion();
        window.show();
        QTRY_VERIFY(updates.timer()->isActive());
    }
};

} // namespace

class tst_ProgramUpdate : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstShowRunsTheUpdateWhenTheVersionsDiffer_data() {
        QTest::addColumn<QString>("required");
        QTest::addColumn<bool>("installs");
        QTest::addColumn<int>("wizardRuns");
        QTest::addColumn<QStringList>("messages");
        // Any version other than the running one, the empty one included, runs the wizard once; a
        // failed install shows kFailed, an installed one emits installed and shows nothing.
        QTest::newRow("same version") << core::programVersion() << false << 0 << QStringList{};
        QTest::newRow("other version, update fails") << "0.0.0.1" << false << 1 << QStringList{kFailed};
        QTest::newRow("empty version counts as other") << "" << false << 1 << QStringList{kFailed};
        // The new version takes over: the run ends without the failure message.
        QTest::newRow("other version, update installed") << "9.9.9.9" << true << 1 << QStringList{};
    }
    void firstShowRunsTheUpdateWhenTheVersionsDiffer() {
        QFETCH(QString, required);
        QFETCH(bool, installs);
        QFETCH(int, wizardRuns);
        QFETCH(QStringList, messages);
        Station station;
        station.wizardInstalls = installs;
        QSignalSpy installed(&station.updates, &ProgramUpdate::installed);
        station.window.properties().Versiyon = required;
        station.window.loginState().loginSucceeded = true;

        const bool continued = station.window.firstShow().run();

        // The show continues only when the wizard did not run; only then does the login stay and
        // the timer start.
        QCOMPARE(continued, wizardRuns == 0);
        QCOMPARE(station.wizardRuns, wizardRuns);
        QCOMPARE(station.prompts.messages(), messages);
        QCOMPARE(station.window.loginState().loginSucceeded, continued); // no exit question, no logout
        QCOMPARE(station.updates.timer()->isActive(), continued);        // enabled at the end of the show
        QCOMPARE(installed.count(), installs ? 1 : 0);
    }

    void newerVersionAtGirisEndsTheRunWithoutALogin() {
        Station station;
        login::WorkstationSetup{0, 1, QString()}.write(station.server.iniPath());
        app::ProgramSession session(station.window);
        int asked = 0;
        // Counts its calls and reports a newer version every time.
        station.updates.setNewVersionTest([&asked] { return ++asked > 0; });
        session.setUpdateCheck(station.updates.loginCheck());
        // "Giriş" as soon as the login window is up.
        QTimer press;
        // Polls every 10 ms until the active modal window is the login window, then stops, enters
        // a user code and presses btnEvet.
        connect(&press, &QTimer::timeout, &press, [&press] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog || dialog->objectName() != QStringLiteral("frmGirisEkrani"))
                return;
            press.stop();
            dialog->findChild<QLineEdit*>(QStringLiteral("edtKullaniciKodu"))
                ->setText(QStringLiteral("PLS01"));
            dialog->findChild<QPushButton*>(QStringLiteral("btnEvet"))->click();
        });
        press.start(10);
        station.window.show();
        // The run ends by hiding the window: one version question, one wizard run, only the Giriş
        // step ran, no login, no open program connection and no exit question.
        QTRY_VERIFY(!station.window.isVisible());
        QCOMPARE(asked, 1);
        QCOMPARE(station.wizardRuns, 1);
        QCOMPARE(station.window.firstShow().ran(), QStringList{QStringLiteral("Giriş")});
        QVERIFY(!station.window.loginState().loginSucceeded);
        QVERIFY(!session.data().isProgramConnectionOpen());
        QCOMPARE(station.prompts.questions(), QStringList{}); // ended without the exit question
    }

    void timerKeepsTickingSilentlyWhileTheVersionsAgree() {
        Station station;
        station.reachWorkingScreen();
        // 600000 ms, one check every ten minutes.
        QCOMPARE(station.updates.timer()->interval(), 600000);
        QCOMPARE(station.updates.timer()->objectName(), QStringLiteral("TimerVersiyonKontrol"));
        station.requireVersion(core::programVersion());
        // Two ticks with agreeing versions show nothing, run no wizard and leave the timer
        // running.
        station.updates.TimerVersiyonKontrolTimer();
        station.updates.TimerVersiyonKontrolTimer();
        QVERIFY(station.updates.timer()->isActive());
        QCOMPARE(station.wizardRuns, 0);
        QCOMPARE(station.prompts.shown().size(), 0);
    }

    void timerDifferenceUpdatesAndAsksToExit_data() {
        QTest::addColumn<bool>("haveRow");
        QTest::addColumn<QString>("required");
        QTest::addColumn<bool>("exit");
        QTest::newRow("newer required, stays open") << true << "9.9.9.9" << false;
        QTest::newRow("newer required, exits") << true << "9.9.9.9" << true;
        // An empty required version and a missing settings row count as a difference, like a newer
        // version.
        QTest::newRow("empty required") << true << "" << false;
        QTest::newRow("no settings row") << false << "" << false;
    }
    void timerDifferenceUpdatesAndAsksToExit() {
        QFETCH(bool, haveRow);
        QFETCH(QString, required);
        QFETCH(bool, exit);
        Station station;
        station.reachWorkingScreen();
        if (haveRow)
            station.requireVersion(required);
        // The exit answer is scripted before the tick that asks for it.
        station.prompts.answerQuestion(exit);

        station.updates.TimerVersiyonKontrolTimer();

        // The announcement is shown as an attention message, then the wizard runs once and the
        // exit question follows; the window stays visible only when the answer is no.
        QCOMPARE(station.prompts.messages(), QStringList{kAnnounced});
        QCOMPARE(station.prompts.lastKind(), int(core::MessageAttention));
        QCOMPARE(station.wizardRuns, 1);
        QCOMPARE(station.prompts.questions(), QStringList{kExitQuestion});
        QCOMPARE(station.window.isVisible(), !exit);
        // Stopped for good: no further check in this run, whatever the answer.
        QVERIFY(!station.updates.timer()->isActive());
    }
};

QTEST_MAIN(tst_ProgramUpdate)
#include "tst_ProgramUpdate.moc"
