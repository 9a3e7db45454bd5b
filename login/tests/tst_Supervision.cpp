/*
 * Tests SupervisionLink against a local TCP server that records every complete line it receives.
 * The first test announces and expects the identity line, ticks and expects a "PNG" keep-alive
 * line, then has the server drop the connection and expects a later tick to reconnect and send the
 * identity line again. The second points the link at a localhost port whose server was just
 * closed, and expects announce and tick to leave the link down. The third checks the keep-alive
 * timer's interval and that constructing a link does not start it.
 */
#include "login/supervisionlink.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using login::SupervisionLink;

namespace {

// The supervision service: accepts connections and keeps every line it reads.
class Service : public QTcpServer {
public:
    // Each accepted socket gets its own readyRead handler, which appends only whole lines. A
    // partial line waits in the socket's buffer until its newline arrives. `last` always holds the
    // newest connection.
    Service() {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                last = socket;
                ++connections;
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    while (socket->canReadLine())
                        lines << QString::fromUtf8(socket->readLine());
                });
            }
        });
        // Listens on a port the system picks; the tests read it back with serverPort().
        listen(QHostAddress::LocalHost);
    }
    QStringList lines;
    int connections = 0;
    QTcpSocket* last = nullptr;
};

} // namespace

class tst_Supervision : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void announcesThenKeepsAliveThenComesBack() {
        Service service;
        SupervisionLink link;
        link.setHost([] { return QStringLiteral("127.0.0.1"); });
        link.setPort(service.serverPort());
        link.setIdentity(login::identityLine(QStringLiteral("120.01.001"), 3, QStringLiteral("1.0.0.1")));

        link.announce();
        QVERIFY(link.isConnected());
        // QTRY_COMPARE spins the event loop, which is what lets the server accept and read. The
        // expected text shows the line identityLine builds: code, "t" plus terminal, "v" plus
        // version, ended by CRLF.
        QTRY_COMPARE(service.lines, QStringList{"120.01.001.t3.v1.0.0.1\r\n"});
        link.tick();
        QTRY_COMPARE(service.lines.size(), 2);
        QCOMPARE(service.lines.last(), QStringLiteral("PNG\r\n"));

        // The service drops the link: a later tick finds it down and announces again.
        service.last->disconnectFromHost();
        // Waits until the link has seen the remote close, so the tick below finds it down; a
        // second connection count proves it opened a fresh socket.
        QTRY_VERIFY(!link.isConnected());
        link.tick();
        QTRY_COMPARE(service.connections, 2);
        QTRY_COMPARE(service.lines.last(), QStringLiteral("120.01.001.t3.v1.0.0.1\r\n"));
    }

    void unreachableServiceIsSilent() {
        QTcpServer closed;
        // Binding and then closing yields a localhost port with no listener, so connecting to it
        // is refused.
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        SupervisionLink link;
        link.setHost([] { return QStringLiteral("127.0.0.1"); });
        link.setPort(port);
        link.setIdentity(QStringLiteral("PLS01.t1.v1.0.0.1"));
        link.announce();
        QVERIFY(!link.isConnected());
        link.tick();
        QVERIFY(!link.isConnected());
    }

    void keepAliveEveryMinute() {
        SupervisionLink link;
        QCOMPARE(link.timer().interval(), 60000);
        QVERIFY(!link.timer().isActive()); // started only where a main machine runs the service
    }
};

QTEST_GUILESS_MAIN(tst_Supervision)
#include "tst_Supervision.moc"
