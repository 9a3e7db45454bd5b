#include "singleinstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>

namespace app {
namespace {

constexpr int kAnswerWaitMs = 2000;
const QByteArray kActivate = "ONE-GEL\n";

} // namespace

CheckPrevious::CheckPrevious(const QString& executablePath, QObject* parent)
    : QObject(parent)
    , m_key(instanceKey(executablePath)) {}

CheckPrevious::~CheckPrevious() = default;

QString CheckPrevious::instanceKey(const QString& executablePath) {
    QString path = QFileInfo(executablePath).absoluteFilePath();
#ifdef Q_OS_WIN
    path = path.toLower(); // the same folder written in another case is the same program
#endif
    const QByteArray digest =
        QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("siparis-") + QString::fromLatin1(digest);
}

bool CheckPrevious::anotherInstanceRuns() {
    m_lock = std::make_unique<QLockFile>(QDir::temp().filePath(m_key + QStringLiteral(".lock")));
    m_lock->setStaleLockTime(0); // only a dead holder makes the lock stale, never its age
    if (!m_lock->tryLock(0)) {
        // The holder is alive. It may still be starting, so asking waits a moment for its socket;
        // either way this start ends.
        m_lock.reset();
        askRunningInstanceToActivate();
        return true;
    }
    QLocalServer::removeServer(m_key); // a crashed holder's socket name
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->readAll().contains(kActivate.trimmed()))
                    Q_EMIT activationRequested();
                socket->disconnectFromServer();
            });
        }
    });
    if (!m_server->listen(m_key)) {
        // This start still holds the lock and runs alone; a later start is refused all the same, only
        // it cannot bring this window to the front.
        m_listenError = m_server->errorString();
        qWarning("Tek kopya kuralı: yerel soket %s açılamadı (%s); sonraki bir başlatma bu pencereyi öne "
                 "getiremez.",
                 qPrintable(m_key), qPrintable(m_listenError));
    }
    return false;
}

bool CheckPrevious::askRunningInstanceToActivate() const {
    QLocalSocket socket;
    for (int attempt = 0; attempt < 10; ++attempt) {
        socket.connectToServer(m_key);
        if (socket.waitForConnected(kAnswerWaitMs / 10))
            break;
    }
    if (socket.state() != QLocalSocket::ConnectedState)
        return false;
    socket.write(kActivate);
    socket.waitForBytesWritten(kAnswerWaitMs);
    socket.waitForDisconnected(kAnswerWaitMs);
    return true;
}

} // namespace app
