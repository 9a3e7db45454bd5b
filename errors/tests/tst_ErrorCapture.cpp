/*
 * Tests error capture end to end. TestApplication routes every exception that escapes an event or
 * slot to a TErrorHandler wired up by Run. Run records each error window's fields and lets the
 * test drive the window through setShowWindow. It also counts connection checks and quits. Clicks
 * are sent as real mouse events, so slot errors take the same path as in the program. Other tests
 * check the helpers directly: lost-connection detection, log names and lines, report lines, saving
 * and secret masking.
 */
#include "errorfixture.h"

#include "errors/errorlog.h"
#include "errors/errorreport.h"
#include "errors/hatakontrol.h"
#include "errors/ui/errorhandler.h"

#include "core/db/dberror.h"
#include "testsupport/filesizelimit.h"
#include "testsupport/scriptedprompts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <stdexcept>

using core::db::DbError;
using errors::ui::TErrorHandler;
using errors::ui::TfrmHata;

namespace {

// The program's application object in small: every error an event or a slot lets escape goes to the
// handler installed here.
class TestApplication : public QApplication {
public:
    using QApplication::QApplication;
    // Set by each Run and cleared in its destructor; an error raised outside a Run is swallowed
    // with no handler.
    std::function<void(const std::exception&, const QObject*)> handler;

    bool notify(QObject* receiver, QEvent* event) override {
        try {
            // Exceptions must not pass through Qt's event loop; catching them here gives the
            // handler both the error and the receiver, whose class name the tests expect as the
            // window's sender.
            return QApplication::notify(receiver, event);
        } catch (const std::exception& error) {
            if (handler)
                handler(error, receiver);
        }
        // False tells Qt the event was not handled when it raised.
        return false;
    }
};

TestApplication* testApp() {
    // The single application object is the one main builds, so the cast holds.
    return static_cast<TestApplication*>(QCoreApplication::instance());
}

// A button whose click raises the given error, as a window's slot would.
QPushButton* throwingButton(QWidget* parent, std::function<void()> raise) {
    // The parent owns the button, so it goes away with the window it is put on.
    auto* button = new QPushButton(QStringLiteral("Hata"), parent);
    // The button is the context object, so the connection ends when the button is deleted.
    QObject::connect(button, &QPushButton::clicked, button, std::move(raise));
    return button;
}

// Presses the button the way the user does: the click arrives as mouse events through the
// application's notify, so an error of the slot reaches the handler.
void clickAsUser(QAbstractButton* button) {
    // A point inside the button; a press and release at the same spot make the button emit clicked
    // on release.
    const QPointF at(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, button->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // sendEvent is synchronous and passes through notify, so by the time clickAsUser returns the
    // error has been handled.
    QCoreApplication::sendEvent(button, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, button->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(button, &release);
}

// An object whose event handler raises.
class FailingReceiver : public QObject {
    Q_OBJECT
public:
    bool event(QEvent* event) override {
        // Only QEvent::User raises; other events take the normal path, so the object can be
        // created and destroyed without error.
        if (event->type() == QEvent::User)
            throw std::logic_error("Olay işlenemedi: sayaç sıfır");
        return QObject::event(event);
    }
};

struct Shown {
    QString sender, className, caption, version, memo, time;
    QStringList report;
};

// Reads each field by object name, so these names are a precondition: a missing one makes
// findChild return null.
Shown read(TfrmHata& window) {
    Shown shown;
    shown.sender = window.findChild<QLineEdit*>(QStringLiteral("edtHatayiGonderen"))->text();
    shown.className = window.findChild<QLineEdit*>(QStringLiteral("edtSinifAdi"))->text();
    shown.caption = window.findChild<QLineEdit*>(QStringLiteral("edtBaslik"))->text();
    shown.version = window.findChild<QLineEdit*>(QStringLiteral("edtProgramVersiyonu"))->text();
    shown.time = window.findChild<QLineEdit*>(QStringLiteral("edtOlusumZamani"))->text();
    shown.memo = window.findChild<QPlainTextEdit*>(QStringLiteral("memHata"))->toPlainText();
    shown.report = window.buildReport();
    return shown;
}

} // namespace

class TstErrorCapture : public QObject {
    Q_OBJECT

    // One program run: the workstation, a main window and the handler wired into the application.
    struct Run {
        // First member, so it is built before the handler that is given its properties and
        // destroyed after it.
        errortest::Workstation station;
        QWidget mainWindow;
        int connectionChecks = 0;
        int quits = 0;
        QList<Shown> windows;
        std::function<void(TfrmHata&)> onShow;
        // Last member, destroyed first, before the station and main window it was given pointers
        // to.
        std::unique_ptr<TErrorHandler> handler;

        Run() {
            mainWindow.setWindowTitle(QStringLiteral("Velmar Sipariş"));
            mainWindow.setObjectName(QStringLiteral("frmListeMain"));
            errors::ui::ErrorContext context;
            context.properties = station.properties.get();
            // Answers true, as if the connection were restored, and counts calls so a test can see
            // that a lost connection ran the check once.
            context.connectionCheck = [this] {
                ++connectionChecks;
                return true;
            };
            // A fixed customer, so the saved report can be checked for its code and name.
            context.customerCode = [] { return QStringLiteral("120.01.001"); };
            context.customerName = [] { return QStringLiteral("Özgür Oto Yedek Parça"); };
            context.quitProgram = [this] { ++quits; };
            context.programFile = station.programFile();
            context.dataFolder = station.dataFolder();
            handler = std::make_unique<TErrorHandler>(context, &mainWindow);
            // Each window is recorded before onShow runs, so a window that raises inside onShow is
            // still counted.
            handler->setShowWindow([this](TfrmHata& window) {
                windows << read(window);
                if (onShow)
                    onShow(window);
            });
            // Routes escaped errors to this run's handler, passing the receiver on as the error's
            // source.
            testApp()->handler = [this](const std::exception& error, const QObject* receiver) {
                handler->OnApplicationException(receiver, error);
            };
        }
        // Without this, a later event would call a handler that points into a destroyed Run.
        ~Run() { testApp()->handler = nullptr; }
    };

private Q_SLOTS:
    // Each fragment is wrapped in other text to show the test is a substring search; the last
    // three rows show that letter case and the socket error number both matter.
    void lostConnectionFragments_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("lost");
        for (const QString& fragment : errors::connectionLostFragments())
            QTest::newRow(qPrintable(fragment))
                << (QStringLiteral("Hata: ") + fragment + QStringLiteral(" (2)")) << true;
        QTest::newRow("other case") << QStringLiteral("SOCKET ERROR # 10054") << false;
        QTest::newRow("other code") << QStringLiteral("Socket Error # 10061") << false;
        QTest::newRow("plain") << QStringLiteral("Stok kodu bulunamadı") << false;
    }
    void lostConnectionFragments() {
        QFETCH(QString, message);
        QFETCH(bool, lost);
        QCOMPARE(errors::HataKontrol(message), lost);
        // The exception overload must agree with the string one for a plain std::runtime_error,
        // which carries no data-error flag.
        QCOMPARE(errors::HataKontrol(std::runtime_error(message.toStdString())), lost);
    }

    void dataErrorsTellLostConnectionThemselves() {
        QVERIFY(
            errors::HataKontrol(DbError(DbError::Kind::Connection, QStringLiteral("Sunucuya ulaşılamıyor"))));
        // A constraint error neither flags itself nor holds a fragment, so it is an ordinary
        // error.
        QVERIFY(!errors::HataKontrol(DbError(DbError::Kind::Constraint, QStringLiteral("Kayıt zaten var"))));
        // The driver's text counts too.
        QVERIFY(errors::HataKontrol(DbError(DbError::Kind::Statement, QStringLiteral("Sorgu çalışmadı"), {},
                                            QStringLiteral("[DBNETLIB][ConnectionWrite (send()).]"))));
    }

    void logFileName_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("log");
        QTest::newRow("windows") << QStringLiteral("C:/Pyx/Siparis.exe") << QStringLiteral("Siparis.log");
        QTest::newRow("no extension") << QStringLiteral("/opt/pyx/siparis") << QStringLiteral("siparis.log");
        // Only the last extension is replaced.
        QTest::newRow("dotted") << QStringLiteral("/opt/pyx/siparis.v2.exe")
                                << QStringLiteral("siparis.v2.log");
    }
    void logFileName() {
        QFETCH(QString, program);
        QFETCH(QString, log);
        QCOMPARE(errors::errorLogFileName(program), log);
    }

    void logGoesToDataFolderWhenProgramFolderCannotBeWritten() {
        QTemporaryDir data;
        const QString line =
            errors::errorLogLine(QDateTime(QDate(2024, 3, 1), QTime(9, 5, 7)), QStringLiteral("frmSepet"),
                                 QStringLiteral("std::runtime_error"), QStringLiteral("birinci\r\nikinci"));
        // The empty field between window and class gives the double separator " :  : ".
        QCOMPARE(line,
                 QStringLiteral("01.03.2024 09:05:07 : frmSepet :  : std::runtime_error : birinci ikinci"));
        // A program folder that does not exist cannot be written, so the line lands in the given
        // data folder.
        const QString written =
            errors::appendErrorLog(QStringLiteral("/yok/boyle/bir/klasor/siparis.exe"), line, data.path());
        QCOMPARE(written, data.filePath(QStringLiteral("siparis.log")));
        QFile file(written);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Exactly one line with its newline: the file was new and the line went to one place only.
        QCOMPARE(QString::fromUtf8(file.readAll()), line + QLatin1Char('\n'));
    }

    // Errors raised by a slot (a button's click) and by an event handler, one after the other, each
    // give a log line in the same file and an error window.
    void errorsFromSlotAndEventAreLoggedAndShown() {
        Run run;
        run.mainWindow.show();
        // The slot raises std::runtime_error and the event handler std::logic_error; both lines go
        // to the log beside the program, whose folder is writable.
        QPushButton* button =
            throwingButton(&run.mainWindow, [] { throw std::runtime_error("Sepet okunamadı: satır 3"); });
        button->show();
        clickAsUser(button);

        FailingReceiver receiver;
        QEvent event(QEvent::User);
        QCoreApplication::sendEvent(&receiver, &event);

        QCOMPARE(run.windows.size(), 2);
        const QStringList lines = run.station.logLines();
        QCOMPARE(lines.size(), 2);
        // Each line ends with the empty field, the class and the message, in errorLogLine's
        // layout.
        QVERIFY2(lines[0].endsWith(QStringLiteral(" :  : std::runtime_error : Sepet okunamadı: satır 3")),
                 qPrintable(lines[0]));
        QVERIFY2(lines[1].endsWith(QStringLiteral(" :  : std::logic_error : Olay işlenemedi: sayaç sıfır")),
                 qPrintable(lines[1]));
        QCOMPARE(run.handler->lastLogFile(), run.station.logFile());

        const Shown& first = run.windows[0];
        QCOMPARE(first.sender, QStringLiteral("QPushButton"));
        QCOMPARE(first.className, QStringLiteral("std::runtime_error"));
        QCOMPARE(first.caption, QStringLiteral("Velmar Sipariş"));
        QVERIFY(!first.version.isEmpty());
        // The memo puts a fixed warning, an empty error-type label and the message on three lines.
        QCOMPARE(
            first.memo,
            QStringLiteral("DİKKAT! Hata Algılandı!\nTespit Edilen hata türü : \nSepet okunamadı: satır 3"));
        QCOMPARE(run.windows[1].sender, QStringLiteral("FailingReceiver"));
        // An ordinary error never quits the program.
        QCOMPARE(run.quits, 0);
    }

    void lostConnectionOnlyRunsTheCheck_data() {
        QTest::addColumn<bool>("dataError");
        QTest::newRow("socket text") << false;
        QTest::newRow("data error") << true;
    }
    void lostConnectionOnlyRunsTheCheck() {
        QFETCH(bool, dataError);
        Run run;
        // Both kinds count as lost: the first flags itself as a connection error, the second holds
        // "Socket Error # 10054".
        QPushButton* button = throwingButton(&run.mainWindow, [dataError] {
            if (dataError)
                throw DbError(DbError::Kind::Connection, QStringLiteral("Sunucu bağlantısı koptu"));
            throw std::runtime_error("Socket Error # 10054 Connection reset by peer");
        });
        clickAsUser(button);
        // A lost connection goes only to the check: no window and no log file in either place.
        QCOMPARE(run.connectionChecks, 1);
        QVERIFY(run.windows.isEmpty());
        QVERIFY(!QFile::exists(run.station.logFile()));
        QVERIFY(!QFile::exists(QDir(run.station.dataFolder()).filePath(QStringLiteral("siparis.log"))));
    }

    // An error raised inside the error window reaches the handler again; one raised inside that
    // second window is still logged but opens no third window.
    void errorInsideTheWindowDoesNotRecurse() {
        Run run;
        int raised = 0;
        // Each shown window presses its own throwing button, so the error raised inside a window
        // reaches the handler while that window is open.
        run.onShow = [&raised](TfrmHata& window) {
            QPushButton* button = throwingButton(&window, [&raised] {
                ++raised;
                throw std::runtime_error("Pencere hatası " + std::to_string(raised));
            });
            clickAsUser(button);
        };
        clickAsUser(throwingButton(&run.mainWindow, [] { throw std::runtime_error("İlk hata"); }));

        // raised being 2 means onShow ran for two windows, which must equal kMaxOpenWindows; the
        // error from the last window is only logged, giving three log lines.
        QCOMPARE(run.windows.size(), TErrorHandler::kMaxOpenWindows);
        QCOMPARE(raised, 2);
        QCOMPARE(run.windows[1].sender, QStringLiteral("QPushButton"));
        QVERIFY(run.windows[1].memo.endsWith(QStringLiteral("Pencere hatası 1")));
        const QStringList lines = run.station.logLines();
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[2].endsWith(QStringLiteral("Pencere hatası 2")));
        // The handler is usable again afterwards.
        run.onShow = nullptr;
        clickAsUser(throwingButton(&run.mainWindow, [] { throw std::runtime_error("Sonraki hata"); }));
        // A third recorded window shows that the count of open windows fell back after the nested
        // ones closed.
        QCOMPARE(run.windows.size(), 3);
    }

    // A connection error text carries the database password; the mail password sits in the
    // settings. Neither reaches the log, the window or the report.
    void secretsNeverShow() {
        Run run;
        QCOMPARE(run.station.properties->plainPassword(), errortest::kDbPassword);
        // The driver text carries the database password twice, once after PWD=, and the mail
        // password once.
        const QString driverText =
            QStringLiteral("Login failed; DRIVER={FreeTDS};UID=sa;PWD=%1;DATABASE=VELMAR "
                           "(şifre %1, posta %2)")
                .arg(errortest::kDbPassword, errortest::kMailPassword);
        clickAsUser(throwingButton(&run.mainWindow, [driverText] {
            throw DbError(DbError::Kind::Statement, QStringLiteral("Sorgu çalıştırılamadı"),
                          QStringLiteral("SELECT 1"), driverText, QStringLiteral("18456"));
        }));
        QCOMPARE(run.windows.size(), 1);
        const QString log = run.station.logLines().join(QLatin1Char('\n'));
        const Shown& shown = run.windows[0];
        const QString report = shown.report.join(QLatin1Char('\n'));
        // The message itself must survive while neither password does and the PWD= value shows as
        // ***, in the log, the window memo and the report alike.
        for (const QString& text : {log, shown.memo, report}) {
            QVERIFY2(text.contains(QStringLiteral("Sorgu çalıştırılamadı")), qPrintable(text));
            QVERIFY2(!text.contains(errortest::kDbPassword), qPrintable(text));
            QVERIFY2(!text.contains(errortest::kMailPassword), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("PWD=***")), qPrintable(text));
        }
    }

    // A save that stops part way (a full disk; here a file size limit) is a failed save: the window
    // says "Rapor dosyası yazılamadı" instead of closing as if the report were kept, and an older file
    // of that name stays as it was.
    void reportSaveIsWholeOrNothing() {
#ifndef Q_OS_UNIX
        QSKIP("the file size limit is set with setrlimit");
#else
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("HataRaporu.html"));
        errors::ErrorReportFields fields;
        // 'ş' takes two bytes in UTF-8, so 6000 of them give more than 12000 bytes, well past the
        // 4096-byte limit set below.
        fields.description = QString(6000, u'ş');
        const QStringList report = errors::BuildErrorReport(fields);
        QVERIFY(errors::SaveErrorReport(path, report));
        QVERIFY(QFileInfo(path).size() > 12000);

        // Replaces the good report with a short one that the failed save must leave untouched.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write("eski rapor");
        old.close();
        bool saved = true;
        {
            testsupport::FileSizeLimit limit(4096);
            QVERIFY(limit.active());
            // The save runs under the limit; its result is kept for the checks after the block.
            saved = errors::SaveErrorReport(path, report);
        }
        QVERIFY(!saved);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("eski rapor"));
        // No temporary file is left beside it after the failed save.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("HataRaporu.html")});
#endif
    }

    void reportLines() {
        errors::ErrorReportFields fields;
        fields.company = QStringLiteral("Velmar");
        fields.version = QStringLiteral("1.0.0.1");
        fields.time = QStringLiteral("01.03.2024 09:05:07");
        fields.caption = QStringLiteral("Velmar Sipariş");
        fields.className = QStringLiteral("std::runtime_error");
        fields.sender = QStringLiteral("QPushButton");
        fields.description = QStringLiteral("DİKKAT!\nmiktar < 0 & fiyat");
        const QStringList report = errors::BuildErrorReport(fields);
        // 39 entries; the indexes below depend on BuildErrorReport's fixed order.
        QCOMPARE(report.size(), 39);
        QCOMPARE(report.first(), QStringLiteral("<html>"));
        QCOMPARE(report[10],
                 QStringLiteral("<TD Style=\"Color: Navy;\"><b>Velmar Müşteri Sipariş Otomasyonu<b>"));
        // A salesman without a chosen customer: the code and the name are empty.
        QCOMPARE(report[14], QStringLiteral("<TD Style=\"Color: Navy;\"><b> - <b>"));
        QCOMPARE(report[21], QStringLiteral("<TD Style=\"Color: Navy;\"><B>01.03.2024 09:05:07"));
        // The description keeps its line break, but its '<' and '&' are escaped.
        QCOMPARE(report[33], QStringLiteral("DİKKAT!\nmiktar &lt; 0 &amp; fiyat"));
        QCOMPARE(report[35], QStringLiteral("<BR><HR Style=\"Color: navy;\"> "));
        QCOMPARE(report.last(), QStringLiteral("</html>"));
    }

    void buttons_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("fileAnswer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("quits");
        // Devam and Çıkış close the window and only Çıkış quits; Kaydet closes when a file name is
        // given and stays open when the file dialog is answered empty, as on cancel.
        QTest::newRow("Devam") << QStringLiteral("btnDevam") << QString() << true << 0;
        QTest::newRow("Çıkış") << QStringLiteral("btnCikis") << QString() << true << 1;
        QTest::newRow("Kaydet") << QStringLiteral("btnKaydet") << QStringLiteral("rapor") << true << 0;
        QTest::newRow("Kaydet cancelled") << QStringLiteral("btnKaydet") << QString() << false << 0;
    }
    void buttons() {
        QFETCH(QString, button);
        QFETCH(QString, fileAnswer);
        QFETCH(bool, closes);
        QFETCH(int, quits);
        testsupport::ScriptedPrompts prompts;
        Run run;
        // An empty answer is what the file dialog gives on cancel.
        const QString reportFile = fileAnswer.isEmpty() ? QString() : run.station.dir.filePath(fileAnswer);
        if (button == QStringLiteral("btnKaydet"))
            prompts.answerFileName(reportFile);
        bool visibleAfter = false;
        run.onShow = [&](TfrmHata& window) {
            // open() returns at once, so the click and the visibility check run while the window
            // is up.
            window.open();
            window.findChild<QPushButton*>(button)->click();
            visibleAfter = window.isVisible();
        };
        clickAsUser(throwingButton(&run.mainWindow, [] { throw std::runtime_error("Fiyat hesaplanamadı"); }));
        QCOMPARE(run.windows.size(), 1);
        QCOMPARE(visibleAfter, !closes);
        QCOMPARE(run.quits, quits);
        if (!reportFile.isEmpty()) {
            // The saved file gets ".html" appended to the chosen name.
            QFile file(reportFile + QStringLiteral(".html"));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString saved = QString::fromUtf8(file.readAll());
            QVERIFY(saved.contains(QStringLiteral("<Title>Hata Bildirim Raporu</Title>")));
            // The report carries the customer code and name from the run's context.
            QVERIFY(saved.contains(QStringLiteral("<b>120.01.001 - Özgür Oto Yedek Parça<b>")));
            QVERIFY(saved.contains(QStringLiteral("Fiyat hesaplanamadı")));
        }
    }

    // The window with a long message, kept for a look when SIPARIS_SCREENSHOTS names a folder.
    void screenshot() {
        Run run;
        run.onShow = [](TfrmHata& window) {
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // Without SIPARIS_SCREENSHOTS the window is still shown and closed; only the image is
            // skipped.
            const QString folder = qEnvironmentVariable("SIPARIS_SCREENSHOTS");
            if (!folder.isEmpty())
                window.grab().save(QDir(folder).filePath(QStringLiteral("hata.png")));
            // accept() closes the window so the handler can go on.
            window.accept();
        };
        QString text = QStringLiteral("Sipariş aktarılamadı. ");
        // Twelve repeated sentences make the message long enough to see how the window lays out
        // long text.
        for (int i = 0; i < 12; ++i)
            text += QStringLiteral(
                        "Sunucu isteği reddetti: stok kodu W75/3 için depo 1 kaydı kilitli, satır %1. ")
                        .arg(i);
        clickAsUser(
            throwingButton(&run.mainWindow, [text] { throw std::runtime_error(text.toStdString()); }));
        QCOMPARE(run.windows.size(), 1);
    }
};

int main(int argc, char** argv) {
    // The test application must exist before any widget; its notify carries the errors to each
    // Run's handler.
    TestApplication application(argc, argv);
    TstErrorCapture test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ErrorCapture.moc"
