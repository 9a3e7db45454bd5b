/*
 * Keeps a write-only TCP link to a supervision service alive. Once the timer is started, each
 * minute it calls tick, which writes "PNG" while connected and otherwise reconnects through
 * announce, which sends the identity line. A failed connect or write aborts the socket, so the
 * next tick starts again.
 */
#include "supervisionlink.h"

namespace login {

// For example, user "PLS01", terminal 4 and version V give "PLS01.t4.vV".
QString identityLine(const QString& userCode, int terminal, const QString& version) {
    return userCode + QStringLiteral(".t") + QString::number(terminal) + QStringLiteral(".v") + version;
}

SupervisionLink::SupervisionLink(QObject* parent)
    : QObject(parent) {
    m_timer.setObjectName(QStringLiteral("tmrKontrol"));
    m_timer.setInterval(kKeepAliveMs);
    connect(&m_timer, &QTimer::timeout, this, &SupervisionLink::tick);
}

void SupervisionLink::announce() {
    if (!m_host)
        return;
    // Aborting first drops any half-open earlier attempt, so connectToHost always starts from an
    // unconnected socket.
    m_socket.abort();
    m_socket.connectToHost(m_host(), m_port, QIODevice::WriteOnly, QAbstractSocket::IPv4Protocol);
    if (!m_socket.waitForConnected(m_connectTimeoutMs)) {
        m_socket.abort();
        return;
    }
    writeLine(m_identity.toUtf8());
}

void SupervisionLink::tick() {
    if (isConnected())
        writeLine("PNG");
    else
        announce();
}

void SupervisionLink::disconnectLink() {
    m_timer.stop();
    m_socket.disconnectFromHost();
    m_socket.abort();
}

bool SupervisionLink::writeLine(const QByteArray& line) {
    const QByteArray bytes = line + "\r\n";
    if (m_socket.write(bytes) != bytes.size() || !m_socket.waitForBytesWritten(m_connectTimeoutMs)) {
        m_socket.abort(); // the next tick announces again
        return false;
    }
    return true;
}

} // namespace login
