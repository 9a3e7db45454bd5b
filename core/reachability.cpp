/*
 * Blocking network checks: whether a web address answers, whether a TCP port accepts a connection,
 * and which public address an echo service reports. The two HTTP checks share BlockingGet, which
 * runs a local event loop until the reply finishes, the time limit passes, or, when headers
 * suffice, the final response headers arrive.
 */
#include "utilities.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QTimer>

namespace core {
namespace {

// Runs one GET and waits for it within the time limit. The reply is finished or aborted on return.
struct BlockingGet {
    QNetworkAccessManager manager;
    // Declared after the manager so it is destroyed first, while the manager that issued it still
    // exists.
    std::unique_ptr<QNetworkReply> reply;
    bool timedOut = false;

    BlockingGet(const QUrl& url, const QByteArray& agent, int timeoutMs, bool headersSuffice) {
        QNetworkRequest request(url);
        request.setRawHeader("User-Agent", agent);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::NoLessSafeRedirectPolicy);
        reply.reset(manager.get(request));
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
            timedOut = true;
            loop.quit();
        });
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (headersSuffice)
            QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, [&] {
                // A redirect's headers arrive first; wait for the final answer.
                if (!reply->attribute(QNetworkRequest::RedirectionTargetAttribute).isValid())
                    loop.quit();
            });
        timer.start(timeoutMs);
        // A reply that has already finished needs no loop; one still running afterwards was
        // stopped by the timer or by its headers arriving, and is aborted so no transfer outlives
        // the object.
        if (!reply->isFinished())
            loop.exec();
        if (!reply->isFinished())
            reply->abort();
    }

    int status() const { return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); }
};

} // namespace

bool UrlExists(const QString& url, int timeoutMs) {
    QString address = url.trimmed();
    const QString lower = address.toLower();
    if (!lower.contains(QStringLiteral("https://")) && !lower.contains(QStringLiteral("http://")))
        address.prepend(QStringLiteral("http://"));
    const QUrl parsed(address);
    if (!parsed.isValid() || parsed.host().isEmpty())
        return false;
    BlockingGet get(parsed, "InetURL:/1.0", timeoutMs, true);
    if (get.timedOut)
        return false;
    const int status = get.status();
    // Redirects are followed, so this is the final status; a failed connection has no status and
    // reads as 0.
    return status == 200 || status == 302;
}

bool PortOpen(const QString& host, int port, int timeoutMs) {
    if (port <= 0 || port > 65535)
        return false;
    QTcpSocket socket;
    socket.connectToHost(host, static_cast<quint16>(port));
    const bool connected = socket.waitForConnected(timeoutMs);
    // Drops the connection at once; only whether connecting succeeded matters.
    socket.abort();
    return connected;
}

QString GetPublicIp(const QString& serviceUrl, int timeoutMs) {
    const QUrl url(serviceUrl);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    BlockingGet get(url, "Siparis", timeoutMs, false);
    if (get.timedOut || get.reply->error() != QNetworkReply::NoError)
        return {};
    // The body is the address as text; at most 20 characters are kept.
    return QString::fromUtf8(get.reply->readAll()).trimmed().left(20);
}

} // namespace core
