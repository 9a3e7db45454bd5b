/*
 * Exercises the core utility routines through Qt Test: amounts written out in Turkish words, the
 * radix-64 codec, MD5 hex digests, code-page text conversions, reading a version string out of a
 * binary, machine-store writes and the network probes. Data-driven slots pair a _data method,
 * which adds columns and rows, with a body that fetches one row per run. The HTTP checks run
 * against TinyHttpPeer, a loopback server that records what the client sent and answers with a
 * reply built by httpReply, so they need no outside server.
 */
#include "core/utilities.h"
#include "core/windows1254.h"
#include "testsupport/machinesettingsfixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <limits>

using namespace core;

namespace {

// A one-connection-at-a-time HTTP peer on loopback that answers every request with a fixed reply.
class TinyHttpPeer : public QTcpServer {
public:
    // Every socket handed over by newConnection gets its own readyRead handler. The request bytes
    // of all connections collect in one buffer. Once a blank line has ended the headers, the fixed
    // reply is sent and the socket is closed, so the client sees the end of the response.
    explicit TinyHttpPeer(QByteArray reply)
        : m_reply(std::move(reply)) {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    m_request += socket->readAll();
                    if (m_request.contains("\r\n\r\n")) {
                        socket->write(m_reply);
                        socket->disconnectFromHost();
                    }
                });
            }
        });
        // Listening on loopback without a port lets the system pick a free one, which url() and
        // the tests read back through serverPort().
        listen(QHostAddress::LocalHost);
    }
    // The path is appended straight after the port, so it should start with a slash.
    QString url(const QString& path = QStringLiteral("/")) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path);
    }
    // Lets a test check the headers the client sent, such as User-Agent.
    QByteArray request() const { return m_request; }

private:
    QByteArray m_reply;
    QByteArray m_request;
};

// Builds a complete HTTP/1.1 response: the status line, a Content-Length matching body,
// Connection: close, any extra header lines (each already ending in CRLF), the blank line and the
// body. For example, httpReply("404 Not Found") sends Content-Length: 0 and no body.
QByteArray httpReply(const QByteArray& status, const QByteArray& body = {}, const QByteArray& extra = {}) {
    return "HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n" + extra + "\r\n" + body;
}

} // namespace

class tst_Routines : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Mode 1 yields only the lira words, mode 2 only the kuruş words, and mode 0 both joined by "
    // / ". Each part ends in its unit marker, and a zero part leaves only the marker, as the zero
    // row shows.
    void amountToWords_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("expected");
        // One thousand is written without the word for one. 1001 keeps that word for its final
        // unit, and 11000 and a million keep it inside their groups.
        QTest::newRow("thousand") << 1000.0 << 1 << "BİN.TL ";
        QTest::newRow("thousand one") << 1001.0 << 1 << "BİNBİR.TL ";
        QTest::newRow("two thousand") << 2000.0 << 1 << "İKİBİN.TL ";
        QTest::newRow("half lira") << 0.5 << 0 << ".TL / ELLİ.KR ";
        // Kuruş are cut, not rounded: 12.345 gives 34 kuruş and the remaining 0.005 is lost.
        QTest::newRow("third decimal dropped") << 12.345 << 2 << "OTUZDÖRT.KR ";
        QTest::newRow("zero") << 0.0 << 0 << ".TL / .KR ";
        QTest::newRow("hundred eleven") << 111.0 << 1 << "YÜZONBİR.TL ";
        QTest::newRow("hundreds of thousands")
            << 345678.9 << 0 << "ÜÇYÜZKIRKBEŞBİNALTIYÜZYETMİŞSEKİZ.TL / DOKSAN.KR ";
        QTest::newRow("one million one thousand") << 1001000.0 << 1 << "BİRMİLYONBİN.TL ";
        QTest::newRow("eleven thousand keeps one") << 11000.0 << 1 << "ONBİRBİN.TL ";
        QTest::newRow("largest plain amount")
            << 999999999999999.0 << 1
            << "DOKUZYÜZDOKSANDOKUZTRİLYONDOKUZYÜZDOKSANDOKUZMİLYARDOKUZYÜZ"
               "DOKSANDOKUZMİLYONDOKUZYÜZDOKSANDOKUZBİNDOKUZYÜZDOKSANDOKUZ.TL ";
        // Mode 7, which no row above uses, yields an empty string rather than an exception.
        QTest::newRow("unknown mode") << 5.0 << 7 << "";
        // Leftovers of arithmetic far below a kuruş read as zero, whatever their sign or exponent.
        QTest::newRow("leftover 0.1+0.2-0.3") << (0.1 + 0.2 - 0.3) << 0 << ".TL / .KR ";
        QTest::newRow("negative leftover 0.3-0.2-0.1") << (0.3 - 0.2 - 0.1) << 0 << ".TL / .KR ";
        // Negative zero is accepted as zero, while the negative rows of the refusal test below are
        // not.
        QTest::newRow("negative zero") << -0.0 << 0 << ".TL / .KR ";
        // 0.0099 holds no whole kuruş, so the kuruş part is empty and only its marker is left.
        QTest::newRow("below one kuruş") << 0.0099 << 2 << ".KR ";
        QTest::newRow("one kuruş") << 0.01 << 0 << ".TL / BİR.KR ";
        QTest::newRow("kuruş of a sum") << (0.1 + 0.2) << 2 << "OTUZ.KR ";
        // 19.999 stays at 19 lira 99 kuruş: cutting the third decimal never carries into the lira.
        QTest::newRow("no rounding up to the next lira") << 19.999 << 0 << "ONDOKUZ.TL / DOKSANDOKUZ.KR ";
        QTest::newRow("small amount in exponent form") << 0.0000123 << 0 << ".TL / .KR ";
        // Three groups (millions, thousands and units) are followed by 0.89 read as 89 kuruş.
        QTest::newRow("millions with kuruş")
            << 1234567.89 << 0 << "BİRMİLYONİKİYÜZOTUZDÖRTBİNBEŞYÜZALTMIŞYEDİ.TL / SEKSENDOKUZ.KR ";
    }
    void amountToWords() {
        QFETCH(double, amount);
        QFETCH(int, mode);
        QFETCH(QString, expected);
        QCOMPARE(AmountToWords(amount, mode), expected);
    }

    // Every row must make AmountToWords throw ConversionError. The rows are negative amounts of a
    // kuruş or more, lira parts of sixteen or more digits or in exponent form, NaN and infinity.
    void amountToWordsRefusesWhatIsNotAPlainNumber_data() {
        QTest::addColumn<double>("amount");
        QTest::newRow("negative") << -5.0;
        QTest::newRow("exponent form") << 1e15;
        QTest::newRow("huge") << 1e300;
        QTest::newRow("not a number") << std::nan("");
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
        QTest::newRow("negative one kuruş") << -0.01;
        QTest::newRow("sixteen lira digits") << 1234567890123456.0;
        // Fifteen nines plus nine tenths must be refused, although the fifteen-nine row in
        // amountToWords_data is accepted.
        QTest::newRow("rounds up to sixteen digits") << 999999999999999.9;
    }
    void amountToWordsRefusesWhatIsNotAPlainNumber() {
        QFETCH(double, amount);
        QVERIFY_THROWS_EXCEPTION(ConversionError, AmountToWords(amount, 0));
    }

    void radix64_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("one byte") << "a";
        QTest::newRow("two bytes") << "ab";
        QTest::newRow("three bytes") << "abc";
        QTest::newRow("turkish") << "Şifre: İĞÜÖÇ ığüşöç";
        QTest::newRow("all punctuation") << "=+/ \t\r\n!'^%&()";
    }
    void radix64() {
        QFETCH(QString, text);
        const QString encoded = Encode64(text);
        QCOMPARE(Decode64(encoded), text);
        // Only letters, digits, '+' and '/' may appear; in particular there is no '=' padding.
        for (const QChar c : encoded)
            QVERIFY2(c.isLetterOrNumber() || c == u'+' || c == u'/', qPrintable(encoded));
        // Each character counts as eight bits spread over six-bit symbols, with no padding: "a"
        // gives (8+5)/6 = 2 symbols and "abc" gives 24/6 = 4.
        QCOMPARE(encoded.size(), (text.size() * 8 + 5) / 6);
    }

    void radix64EveryCodePageCharacterSurvives() {
        QByteArray bytes;
        for (int b = 1; b < 256; ++b)
            bytes.append(char(b));
        QString text = decodeWindows1254(bytes);
        text.remove(QChar(QChar::ReplacementCharacter)); // positions the code page leaves undefined
        // Byte zero is left out, so the text starts from the other 255 code-page bytes. The size
        // check makes sure that removing the undefined positions still leaves enough to test.
        QVERIFY(text.size() > 240);
        QCOMPARE(Decode64(Encode64(text)), text);
    }

    void decode64StopsAtFirstForeignCharacter() {
        // Six characters encode to eight symbols. Trailing "==" is ignored. A '*' after four
        // symbols keeps the 24 bits before it, which decode to "abc". A foreign first character
        // yields nothing.
        const QString encoded = Encode64(QStringLiteral("abcdef"));
        QCOMPARE(Decode64(encoded + QStringLiteral("==")), QStringLiteral("abcdef"));
        QCOMPARE(Decode64(encoded.left(4) + QStringLiteral("*") + encoded.mid(4)), QStringLiteral("abc"));
        QCOMPARE(Decode64(QStringLiteral("Ä") + encoded), QString());
    }

    void md5Hex() {
        // Digests come back as upper-case hex; these two checks use known digests of empty input
        // and "abc".
        QCOMPARE(Md5Hex(QString()), QStringLiteral("D41D8CD98F00B204E9800998ECF8427E"));
        QCOMPARE(Md5Hex(QStringLiteral("abc")), QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
        // Turkish letters are digested as their Windows-1254 bytes: "ş" is 0xFE.
        QCOMPARE(Md5Hex(QStringLiteral("ş")), Md5Hex(QByteArray("\xFE")));
    }

    void textConversions() {
        // Only the Turkish-specific letters change; letters shared with Latin-1 pass through as
        // they are. ReplaceChar swaps every occurrence, not just the first.
        QCOMPARE(ToLatin1Lookalike(QStringLiteral("ŞşİıĞğ Çç Öö Üü")), QStringLiteral("ÞþÝýÐð Çç Öö Üü"));
        QCOMPARE(ReplaceChar(QStringLiteral("12,50,3"), u',', u'.'), QStringLiteral("12.50.3"));
    }

    void fileVersion() {
        // The test binary's own version text must match programVersion(), which has four
        // dot-separated parts.
        QCOMPARE(GetFileVersionText(QCoreApplication::applicationFilePath()), programVersion());
        QVERIFY(programVersion().count(u'.') == 3);

        QTemporaryDir dir;
        const QString plain = dir.filePath(QStringLiteral("duz.bin"));
        QFile file(plain);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Two marker-prefixed, NUL-ended version strings: the first has a non-numeric part and is
        // passed over. The second is returned with its leading zero dropped, giving 7.8.9.10.
        file.write(QByteArray("PYX") + "SURUM=1.2.x.4" + '\0' + "PYX" + "SURUM=07.8.9.10" + '\0');
        file.close();
        QCOMPARE(GetFileVersionText(plain), QStringLiteral("7.8.9.10"));

        QFile empty(dir.filePath(QStringLiteral("bos.bin")));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        // An empty file yields an empty string, but a file that does not exist raises
        // ConversionError.
        QCOMPARE(GetFileVersionText(empty.fileName()), QString());
        QVERIFY_THROWS_EXCEPTION(ConversionError,
                                 GetFileVersionText(dir.filePath(QStringLiteral("yok.exe"))));
    }

    void registryString() {
        // The temporary machine store keeps the write away from the real one. The backslash key
        // path is stored in its INI file under SOFTWARE with slashes, and the value name keeps its
        // comma.
        testsupport::TemporaryMachineSettings machine;
        QVERIFY(WriteRegistryString(QStringLiteral("\\Microsoft\\MSSQLServer\\Client\\ConnectTo"),
                                    QStringLiteral("sql.example,2500"),
                                    QStringLiteral("DBMSSOCN,sql.example,2500")));
        QSettings stored(machine.filePath(), QSettings::IniFormat);
        QCOMPARE(
            stored.value(QStringLiteral("SOFTWARE/Microsoft/MSSQLServer/Client/ConnectTo/sql.example,2500"))
                .toString(),
            QStringLiteral("DBMSSOCN,sql.example,2500"));
    }

    void portOpen() {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        // A listening loopback port counts as open; once the server is closed it must not.
        QVERIFY(PortOpen(QStringLiteral("127.0.0.1"), server.serverPort()));
        const quint16 port = server.serverPort();
        server.close();
        QVERIFY(!PortOpen(QStringLiteral("127.0.0.1"), port));
        // Port 70000 lies beyond the 16-bit port range, and an unresolvable host name, given an
        // explicit timeout, must fail as well.
        QVERIFY(!PortOpen(QStringLiteral("127.0.0.1"), 70000));
        QVERIFY(!PortOpen(QStringLiteral("ad.gecersiz"), 80, 2000));
    }

    void urlExists_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("expected");
        // A 200, and a 302 even without a Location header, count as existing; 404 and 500 do not.
        QTest::newRow("200") << httpReply("200 OK", "merhaba") << true;
        QTest::newRow("302 without target") << httpReply("302 Found") << true;
        QTest::newRow("404") << httpReply("404 Not Found") << false;
        QTest::newRow("500") << httpReply("500 Internal Server Error") << false;
    }
    void urlExists() {
        QFETCH(QByteArray, reply);
        QFETCH(bool, expected);
        TinyHttpPeer peer(reply);
        QCOMPARE(UrlExists(peer.url(QStringLiteral("/resim.jpg"))), expected);
        // The probe must send this User-Agent header, which the peer captured with the request.
        QVERIFY(peer.request().contains("User-Agent: InetURL:/1.0"));
    }

    void urlExistsAddsSchemeAndFailsQuietly() {
        TinyHttpPeer peer(httpReply("200 OK"));
        // A URL without a scheme still reaches the peer, so UrlExists supplies one.
        QVERIFY(UrlExists(QStringLiteral("127.0.0.1:%1/a").arg(peer.serverPort())));
        const quint16 port = peer.serverPort();
        peer.close();
        // A closed port and an empty string both give false rather than an exception.
        QVERIFY(!UrlExists(QStringLiteral("http://127.0.0.1:%1/").arg(port)));
        QVERIFY(!UrlExists(QString()));
    }

    void publicIp() {
        TinyHttpPeer peer(httpReply("200 OK", "203.0.113.77\n"));
        // The trailing newline of the answer is trimmed.
        QCOMPARE(GetPublicIp(peer.url()), QStringLiteral("203.0.113.77"));
        TinyHttpPeer longAnswer(httpReply("200 OK", "2001:0db8:85a3:0000:0000:8a2e:0370:7334"));
        // Longer answers are cut to their first 20 characters.
        QCOMPARE(GetPublicIp(longAnswer.url()), QStringLiteral("2001:0db8:85a3:0000:"));
        TinyHttpPeer failing(httpReply("503 Service Unavailable", "busy"));
        // A 503 reply and text that is not a URL both give an empty string.
        QCOMPARE(GetPublicIp(failing.url()), QString());
        QCOMPARE(GetPublicIp(QStringLiteral("adres değil")), QString());
    }
};

QTEST_GUILESS_MAIN(tst_Routines)
#include "tst_Routines.moc"
