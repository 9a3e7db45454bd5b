/*
 * Tests the error mail path. The first tests check the MIME text composeMail builds and the rule
 * for which hosts count as local. sendReport starts an aiosmtpd server in a Python child process.
 * It writes that server's address into the workstation's Mail settings, raises an error through
 * TErrorHandler, and presses the error window's send button. It then compares the user prompt, the
 * window's visibility and the JSON copies the server saved of each accepted message. Each
 * SmtpServer lives for one data row, so the messages seen belong to that row alone.
 */
#include "errorfixture.h"

#include "errors/mailsend.h"
#include "errors/ui/errorhandler.h"

#include "testsupport/python.h"
#include "testsupport/scriptedprompts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <QTimeZone>

using errors::ui::TErrorHandler;
using errors::ui::TfrmHata;

namespace {

// A local SMTP server: accepts one user name and password (AUTH without TLS, as a test server
// may), offers no STARTTLS and saves each message it receives, parsed, as a JSON file.
const char* const kServerScript = R"PY(
import email, json, os, sys, time
from email import policy
from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

folder, port, user, password = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]

def authenticator(server, session, envelope, mechanism, auth_data):
    ok = (isinstance(auth_data, LoginPassword) and auth_data.login.decode() == user
          and auth_data.password.decode("utf-8") == password)
    return AuthResult(success=ok, handled=False)

class Handler:
    count = 0
    async def handle_DATA(self, server, session, envelope):
        message = email.message_from_bytes(envelope.original_content or envelope.content, policy=policy.default)
        sender = message["From"].addresses[0]
        Handler.count += 1
        saved = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "subject": str(message["Subject"]),
            "from_name": sender.display_name,
            "from_address": sender.addr_spec,
            "to": str(message["To"]),
            "content_type": message.get_content_type(),
            "charset": message.get_content_charset(),
            "body": message.get_content(),
        }
        path = os.path.join(folder, "mail%d.json" % Handler.count)
        with open(path + ".tmp", "w", encoding="utf-8") as out:
            json.dump(saved, out, ensure_ascii=False)
        os.rename(path + ".tmp", path)
        return "250 OK"

controller = Controller(Handler(), hostname="127.0.0.1", port=port, authenticator=authenticator,
                        auth_required=True, auth_require_tls=False)
controller.start()
print("ready", flush=True)
while True:
    time.sleep(1)
)PY";

// Asks the system for a free loopback port by listening on port 0. The probe closes when it goes
// out of scope, so the Python server can then bind the same number.
int freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Runs kServerScript as a child process in its own temporary folder. waitReady must succeed before
// the port is used. messages() reads back mail1.json, mail2.json and so on, in the order the
// server numbered them.
class SmtpServer {
public:
    SmtpServer() {
        m_port = freePort();
        QFile script(m_dir.filePath(QStringLiteral("smtpserver.py")));
        script.open(QIODevice::WriteOnly);
        script.write(kServerScript);
        script.close();
        // Python's stderr goes straight to the test's stderr, so tracebacks stay visible. stdout
        // is kept for the "ready" line that waitReady reads.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(testsupport::pythonProgram(),
                        {script.fileName(), m_dir.path(), QString::number(m_port), errortest::kMailAccount,
                         errortest::kMailPassword});
    }
    // Kills the server before the members are destroyed, so the process is gone before
    // QTemporaryDir deletes its folder.
    ~SmtpServer() {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    // Waits up to 15 s for one whole line. It gives up early when a 500 ms wait brings nothing and
    // the process has exited. On a timeout, readLine returns an empty array, which does not start
    // with "ready", so the result is false.
    bool waitReady() {
        QElapsedTimer timer;
        timer.start();
        while (!m_process.canReadLine() && timer.elapsed() < 15000) {
            if (!m_process.waitForReadyRead(500) && m_process.state() == QProcess::NotRunning)
                return false;
        }
        return m_process.readLine().startsWith("ready");
    }
    int port() const { return m_port; }
    // The script counts from 1 and renames each file into place only once it is complete. Stopping
    // at the first missing number therefore returns only whole messages, with no gaps.
    QList<QJsonObject> messages() const {
        QList<QJsonObject> found;
        for (int i = 1;; ++i) {
            QFile file(m_dir.filePath(QStringLiteral("mail%1.json").arg(i)));
            if (!file.open(QIODevice::ReadOnly))
                return found;
            found << QJsonDocument::fromJson(file.readAll()).object();
        }
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
};

} // namespace

class TstErrorMail : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Stops the whole run with the setup hint when python3 or aiosmtpd is missing. Without this,
    // each sendReport row would fail later, only as a waitReady timeout.
    void initTestCase() {
        QVERIFY2(!testsupport::pythonProgram().isEmpty(), "python3 is missing: run scripts/setup");
        QProcess probe;
        probe.start(testsupport::pythonProgram(), {QStringLiteral("-c"), QStringLiteral("import aiosmtpd")});
        QVERIFY2(probe.waitForFinished(10000) && probe.exitCode() == 0,
                 "python3-aiosmtpd is missing: run scripts/setup");
    }

    // Composes a message without any network and checks the exact header and body bytes, including
    // the CRLF line ends.
    void messageText() {
        errors::MailMessage message;
        message.fromName = QStringLiteral("Velmar - SatışOtomasyonu");
        message.fromAddress = QStringLiteral("hata@pyx.test");
        message.recipients = {QStringLiteral("destek@pyx.test")};
        message.subject = QStringLiteral("Hata Kaydı");
        message.body = {QStringLiteral("<html>"), QStringLiteral("Çığ")};
        // A fixed moment with a +3 hour zone, so the Date header can be compared byte for byte.
        message.date = QDateTime(QDate(2024, 3, 1), QTime(9, 5, 7), QTimeZone(3 * 3600));
        const QByteArray text = errors::composeMail(message);
        // The date must use the English day and month names and a numeric zone offset, not a zone
        // name.
        QVERIFY2(text.contains("Date: Fri, 01 Mar 2024 09:05:07 +0300\r\n"), text.constData());
        // A subject with non-ASCII letters must become one base64 encoded-word in iso-8859-9.
        QVERIFY2(text.contains(QByteArray("Subject: =?iso-8859-9?B?" +
                                          QByteArray("Hata Kayd\xFD").toBase64() + "?=\r\n")),
                 text.constData());
        QVERIFY(text.contains("Content-Type: text/html; charset=\"iso-8859-9\"\r\n"));
        // The body lines are joined with CRLF, converted to iso-8859-9 and base64-encoded as one
        // block after the blank line that ends the headers.
        QVERIFY(
            text.contains(QByteArray("\r\n\r\n" + QByteArray("<html>\r\n\xC7\xFD\xF0").toBase64() + "\r\n")));
        // The euro sign has no place in ISO-8859-9 and is expected to come out as '?'.
        QCOMPARE(errors::toIso8859_9(QStringLiteral("ĞğİıŞşÖÜ€")),
                 QByteArray("\xD0\xF0\xDD\xFD\xDE\xFE\xD6\xDC?"));
    }

    // "Hata Gönder" mails the window's report to the support mailbox over the local server. Plain
    // text is allowed only when the setting says so; a refused login keeps the window open.
    void sendReport_data() {
        // Three rows. A right login with plain text allowed delivers the mail. A wrong password is
        // refused by the server. With plain text forbidden, the sender will not go on, because
        // this server offers no STARTTLS.
        QTest::addColumn<bool>("allowPlainText");
        QTest::addColumn<bool>("rightPassword");
        QTest::addColumn<bool>("delivered");
        QTest::newRow("delivered") << true << true << true;
        QTest::newRow("login refused") << true << false << false;
        QTest::newRow("no STARTTLS offered") << false << true << false;
    }
    void sendReport() {
        QFETCH(bool, allowPlainText);
        QFETCH(bool, rightPassword);
        QFETCH(bool, delivered);
        SmtpServer server;
        QVERIFY(server.waitReady());

        errortest::Workstation station;
        // Points the mail settings at the local server, on the port it actually got.
        station.write(QStringLiteral("Mail"), QStringLiteral("Host"), QStringLiteral("127.0.0.1"));
        station.write(QStringLiteral("Mail"), QStringLiteral("Port"), QString::number(server.port()));
        station.write(QStringLiteral("Mail"), QStringLiteral("AllowPlainText"),
                      allowPlainText ? QStringLiteral("1") : QStringLiteral("0"));
        // A wrong password is stored enciphered with the station's settings key, so it is read
        // back the same way as a real setting. The other rows keep the password the fixture
        // already holds, which matches the account the server was started with.
        if (!rightPassword)
            station.write(QStringLiteral("Mail"), QStringLiteral("Password"),
                          core::EncipherSetting(QStringLiteral("yanlis"), station.properties->SettingsKey()));
        station.reload();

        // Captures the prompts the handler raises, so lastMessage and lastKind can be checked
        // instead of a dialog blocking the test.
        testsupport::ScriptedPrompts prompts;
        QWidget mainWindow;
        mainWindow.setWindowTitle(QStringLiteral("Velmar Sipariş"));
        errors::ui::ErrorContext context;
        context.properties = station.properties.get();
        context.customerCode = [] { return QStringLiteral("120.01.001"); };
        context.customerName = [] { return QStringLiteral("Özgür Oto"); };
        context.programFile = station.programFile();
        TErrorHandler handler(context, &mainWindow);
        bool openAfter = false;
        QStringList report;
        // Replaces the modal exec. It takes the report before sending, records whether the window
        // is still visible after the click, then rejects it so OnApplicationException can return.
        handler.setShowWindow([&](TfrmHata& window) {
            window.open();
            report = window.buildReport();
            window.findChild<QPushButton*>(QStringLiteral("btnHataGonder"))->click();
            openAfter = window.isVisible();
            window.reject();
        });
        // The ampersand and angle brackets check that the HTML body escapes the error text (see
        // the body check further down).
        handler.OnApplicationException(&mainWindow,
                                       std::runtime_error("İskonto satırı okunamadı & <kapalı>"));

        // A successful send closes the window; a failure leaves it open for another try.
        QCOMPARE(openAfter, !delivered);
        QCOMPARE(prompts.lastMessage(), delivered ? QStringLiteral("Hata başarıyla gönderildi")
                                                  : QStringLiteral("Hata gönderilemedi"));
        QCOMPARE(prompts.lastKind(), delivered ? int(core::MessagePositive) : int(core::MessageAttention));
        const QList<QJsonObject> messages = server.messages();
        QCOMPARE(messages.size(), delivered ? 1 : 0);
        if (!delivered)
            return;
        const QJsonObject mail = messages.first();
        QCOMPARE(mail[QStringLiteral("subject")].toString(), QStringLiteral("Hata Kaydı"));
        QCOMPARE(mail[QStringLiteral("from_name")].toString(), QStringLiteral("Velmar - SatışOtomasyonu"));
        QCOMPARE(mail[QStringLiteral("from_address")].toString(), errortest::kMailAccount);
        QCOMPARE(mail[QStringLiteral("mail_from")].toString(), errortest::kMailAccount);
        QCOMPARE(mail[QStringLiteral("rcpt_tos")].toArray().first().toString(), errortest::kSupport);
        QCOMPARE(mail[QStringLiteral("content_type")].toString(), QStringLiteral("text/html"));
        QCOMPARE(mail[QStringLiteral("charset")].toString(), QStringLiteral("iso-8859-9"));
        const QString body = mail[QStringLiteral("body")].toString();
        // The body must start with exactly the report lines the window built, split on CRLF.
        QCOMPARE(body.split(QStringLiteral("\r\n")).mid(0, report.size()), report);
        QVERIFY(body.contains(QStringLiteral("<b>120.01.001 - Özgür Oto<b>")));
        QVERIFY(body.contains(QStringLiteral("İskonto satırı okunamadı &amp; &lt;kapalı&gt;")));
        // The mail account's password must never reach the report body.
        QVERIFY(!body.contains(errortest::kMailPassword));
    }

    // Without the plain-text setting, or for a server that is not local, the sender insists on TLS.
    void plainTextOnlyForLocalServers_data() {
        // Loopback in IPv4 and IPv6 and the name localhost count as local. A private LAN address
        // does not count as local, any more than a remote host name does.
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("local");
        QTest::newRow("ipv4") << QStringLiteral("127.0.0.1") << true;
        QTest::newRow("ipv6") << QStringLiteral("::1") << true;
        QTest::newRow("name") << QStringLiteral("localhost") << true;
        QTest::newRow("remote") << QStringLiteral("smtp.pyx.test") << false;
        QTest::newRow("lan") << QStringLiteral("192.168.1.5") << false;
    }
    void plainTextOnlyForLocalServers() {
        QFETCH(QString, host);
        QFETCH(bool, local);
        QCOMPARE(errors::isLocalHost(host), local);
    }
};

QTEST_MAIN(TstErrorMail)
#include "tst_ErrorMail.moc"
