#pragma once

#include <QObject>
#include <QString>
#include <QTcpSocket>
#include <QTimer>
#include <functional>

namespace login {

// The write-only link to the supervision service on the main machine (port 10255): an identity line
// when connecting, "PNG" every minute while connected. Installations whose database is hosted
// centrally have no such service and never open the link. Every error is silent: the link is simply
// down until the next attempt.
class SupervisionLink : public QObject {
    Q_OBJECT
public:
    static constexpr quint16 kPort = 10255;
    static constexpr int kKeepAliveMs = 60000;

    explicit SupervisionLink(QObject* parent = nullptr);

    // Where to connect (asked before each attempt) and the identity line to announce.
    void setHost(std::function<QString()> host) { m_host = std::move(host); }
    void setIdentity(QString identity) { m_identity = std::move(identity); }
    void setPort(quint16 port) { m_port = port; }
    // Connecting waits at most this long, so an unreachable machine does not freeze the window.
    void setConnectTimeout(int ms) { m_connectTimeoutMs = ms; }

    // Connects and writes the identity line (AppUserKontrol).
    void announce();
    // One keep-alive tick: "PNG" when connected, otherwise announce again.
    void tick();
    void disconnectLink();
    bool isConnected() const { return m_socket.state() == QAbstractSocket::ConnectedState; }

    // tmrKontrol of the data module: ticks every minute while enabled.
    QTimer& timer() { return m_timer; }

private:
    bool writeLine(const QByteArray& line);

    QTcpSocket m_socket;
    QTimer m_timer;
    std::function<QString()> m_host;
    QString m_identity;
    quint16 m_port = kPort;
    int m_connectTimeoutMs = 3000;
};

// The identity of a run: the user code, ".t", the terminal number, ".v", the program's version.
// The database connection carries the same text as its application name.
QString identityLine(const QString& userCode, int terminal, const QString& version);

} // namespace login
