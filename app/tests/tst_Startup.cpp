/*
 * Tests startup and shutdown behaviour: the close-time question flow driven by scripted answers,
 * the numbered first-show step sequence, and the single-instance lock with its local-socket
 * activation. ScriptedPrompts records each question asked and hands out queued answers, so each
 * closeQuery row checks both what was asked and the resulting decision. The instance tests build
 * CheckPrevious objects on paths inside temporary folders. One test relaunches this same
 * executable with --hold-instance, so a real second process holds the lock and can be killed
 * without clean-up. main routes that child mode before the test runner starts.
 */
#include "app/closequery.h"
#include "app/firstshow.h"
#include "app/singleinstance.h"
#include "testsupport/scriptedprompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <stdexcept>

using namespace app;

namespace {

// These texts must match the prompts FormCloseQuery asks character for character, because QTEST
// compares the recorded question lists against them.
const QString kBasketQuestion =
    QStringLiteral("Sepetinizde ürün bulunmaktadır. Göndermeden çıkmak istiyormusunuz.");
const QString kExitQuestion = QStringLiteral("Programdan çıkılacak eminmisiniz?.");

// Run as a child: take the instance lock for the given path, say so, and wait to be killed.
int holdInstance(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // argv[2] is the program path handed over by crashedFirstInstanceDoesNotBlock; main only calls
    // this when argc is 3.
    CheckPrevious check(QString::fromLocal8Bit(argv[2]));
    // Exit code 3 means the lock was already held; the parent then never receives the ready line
    // and its wait times out.
    if (check.anotherInstanceRuns())
        return 3;
    std::printf("hazir\n");
    // stdout to a pipe is buffered, so without this flush the parent's waitForReadyRead would not
    // see the line.
    std::fflush(stdout);
    // The event loop keeps the process, and with it the lock, alive until the parent kills it.
    return app.exec();
}

} // namespace

class tst_Startup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void closeQuery_data() {
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<bool>("askAboutBasket");
        QTest::addColumn<int>("basket"); // 0 empty, 1 has items, 2 reading it fails
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QStringList>("expectedQuestions");
        QTest::addColumn<bool>("allowClose");
        QTest::addColumn<bool>("logout");
        QTest::addColumn<bool>("basketPage");

        // Without a login nothing is asked and the window closes without logout, even with items
        // in the basket.
        QTest::newRow("never logged in")
            << false << true << 1 << QList<bool>{} << QStringList{} << true << false << false;
        QTest::newRow("exit yes") << true << false << 1 << QList<bool>{true} << QStringList{kExitQuestion}
                                  << true << true << false;
        QTest::newRow("exit no") << true << false << 0 << QList<bool>{false} << QStringList{kExitQuestion}
                                 << false << false << false;
        QTest::newRow("basket yes skips the exit question")
            << true << true << 1 << QList<bool>{true} << QStringList{kBasketQuestion} << true << true
            << false;
        QTest::newRow("basket no goes to the basket")
            << true << true << 1 << QList<bool>{false} << QStringList{kBasketQuestion} << false << false
            << true;
        QTest::newRow("empty basket asks only the exit question")
            << true << true << 0 << QList<bool>{true} << QStringList{kExitQuestion} << true << true << false;
        // A basket check that throws is treated as an empty basket: the exit question follows, and
        // answering no keeps the window open with no basket page.
        QTest::newRow("basket error counts as empty")
            << true << true << 2 << QList<bool>{false} << QStringList{kExitQuestion} << false << false
            << false;
        QTest::newRow("basket question off")
            << true << false << 1 << QList<bool>{true} << QStringList{kExitQuestion} << true << true << false;
    }
    void closeQuery() {
        QFETCH(bool, loggedIn);
        QFETCH(bool, askAboutBasket);
        QFETCH(int, basket);
        QFETCH(QList<bool>, answers);
        testsupport::ScriptedPrompts prompts;
        // Answers are queued in order, and each question asked takes the next one.
        for (bool answer : answers)
            prompts.answerQuestion(answer);
        // Value 2 throws so that FormCloseQuery's handling of a failing basket read is exercised.
        const auto basketHasItems = [basket]() -> bool {
            if (basket == 2)
                throw std::runtime_error("bağlantı yok");
            return basket == 1;
        };
        const CloseDecision decision = FormCloseQuery({loggedIn, askAboutBasket, basketHasItems});
        // QTEST reads the expected value from the current data row by column name.
        QTEST(prompts.questions(), "expectedQuestions");
        QTEST(decision.allowClose, "allowClose");
        QTEST(decision.logout, "logout");
        QTEST(decision.showBasketPage, "basketPage");
    }

    void firstShowRunsStepsInNumberOrderUntilOneStops() {
        FirstShowSequence sequence;
        QStringList calls;
        auto step = [&calls](const QString& name, FirstShowSequence::Outcome outcome) {
            return [&calls, name, outcome] {
                calls << name;
                return outcome;
            };
        };
        // Steps are added out of number order (24, 4, 5) to show that run() orders them by number,
        // not by insertion.
        sequence.set(24, QStringLiteral("modal"),
                     step(QStringLiteral("modal"), FirstShowSequence::Outcome::Continue));
        sequence.set(4, QStringLiteral("ayarlar"),
                     step(QStringLiteral("ayarlar"), FirstShowSequence::Outcome::Continue));
        sequence.set(5, QStringLiteral("cari"),
                     step(QStringLiteral("cari"), FirstShowSequence::Outcome::Stop));
        // Step 5 returns Stop, so run() reports false and step 24 never runs.
        QVERIFY(!sequence.run());
        QCOMPARE(calls, QStringList({"ayarlar", "cari"}));
        // Three numbers are set and 22 are reported missing, so the sequence has 25 numbered
        // slots; 26 lies outside them, as the last check expects.
        QCOMPARE(sequence.missingSteps().size(), 22);
        QVERIFY(!sequence.missingSteps().contains(24));

        // Setting number 5 again replaces the earlier step rather than adding a second one.
        sequence.set(5, QStringLiteral("cari"),
                     step(QStringLiteral("cari"), FirstShowSequence::Outcome::Continue));
        calls.clear();
        QVERIFY(sequence.run());
        QCOMPARE(calls, QStringList({"ayarlar", "cari", "modal"}));
        // An empty name and empty function still throw here, so the out-of-range number alone is
        // enough.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, sequence.set(26, QString(), {}));
    }

    void secondStartFromTheSameFolderActivatesTheFirst() {
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("siparis"));
        CheckPrevious first(program);
        QVERIFY(!first.anotherInstanceRuns());
        QSignalSpy activated(&first, &CheckPrevious::activationRequested);

        CheckPrevious second(program);
        QVERIFY(second.anotherInstanceRuns());
        // wait() spins the event loop, which lets the second instance's request reach the first.
        QVERIFY(activated.wait(5000));

        QTemporaryDir otherFolder;
        // The same file name in another folder counts as a separate program, so the key depends on
        // the full path.
        CheckPrevious copy(otherFolder.filePath(QStringLiteral("siparis")));
        QVERIFY(!copy.anotherInstanceRuns());
    }

    // The first instance holds the lock but its socket name is taken by something it cannot remove:
    // it runs on, and says why a later start will not bring it to the front.
    void socketThatCannotListenIsReported() {
#ifndef Q_OS_UNIX
        QSKIP("the socket's place is set through TMPDIR");
#else
        QTemporaryDir temp;
        QTemporaryDir dir;
        const QByteArray previous = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(temp.path()));
        // The guard restores TMPDIR even when a failing QVERIFY returns early; an empty saved
        // value is treated as unset.
        const auto restore = qScopeGuard([&] {
            if (previous.isEmpty())
                qunsetenv("TMPDIR");
            else
                qputenv("TMPDIR", previous);
        });
        const QString program = dir.filePath(QStringLiteral("siparis"));
        // A directory under the redirected temp folder takes the socket's name, so the first
        // instance cannot listen.
        QVERIFY(QDir(temp.path()).mkdir(CheckPrevious::instanceKey(program)));
        CheckPrevious first(program);
        // The expected warning must be registered before the call that emits it.
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("^Tek kopya kuralı: yerel soket .* açılamadı")));
        QVERIFY(!first.anotherInstanceRuns());
        QVERIFY(!first.listenError().isEmpty());
        CheckPrevious second(program);
        QVERIFY(second.anotherInstanceRuns()); // the lock still keeps a second copy out
#endif
    }

    void crashedFirstInstanceDoesNotBlock() {
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("siparis"));
        QProcess holder;
        // Relaunches this executable in child mode so another process holds the lock.
        holder.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold-instance"), program});
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("hazir"));
        {
            // Scoped so this checker is gone before the kill, leaving the child as the only
            // holder.
            CheckPrevious whileRunning(program);
            QVERIFY(whileRunning.anotherInstanceRuns());
        }
        // kill() ends the child at once, leaving its lock behind as a crash would.
        holder.kill(); // no clean-up of any kind
        QVERIFY(holder.waitForFinished(5000));

        // The lock of the dead process must not count; afterCrash takes it, so nextStart is
        // refused.
        CheckPrevious afterCrash(program);
        QVERIFY(!afterCrash.anotherInstanceRuns());
        CheckPrevious nextStart(program);
        QVERIFY(nextStart.anotherInstanceRuns());
    }
};

int main(int argc, char** argv) {
    // Child mode is checked before QTest runs, so the runner never sees the flag.
    if (argc == 3 && std::strcmp(argv[1], "--hold-instance") == 0)
        return holdInstance(argc, argv);
    QCoreApplication app(argc, argv);
    tst_Startup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Startup.moc"
