/*
 * Checks the update feed in two requests: start() fetches the manifest, manifestArrived() fetches
 * its signature from the same address with ".imza" appended, and signatureArrived() verifies and
 * judges it. Each request is kept in m_reply so abort() cancels whichever one is running. Every
 * outcome, refusal or success, emits done() after manifest() and refusal() are set.
 * newVersionAvailable runs one such check inside a local event loop.
 */
#include "feedcheck.h"

#include "ed25519.h"
#include "updatelog.h"
#include "updatemessages.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace update {

namespace {

constexpr int kTransferTimeoutMs = 30000;
constexpr qint64 kLargestManifest = 4096;

} // namespace

FeedCheck::FeedCheck(UpdateSettings settings, QString runningVersion, QNetworkAccessManager& network,
                     const UpdateLog& log, QObject* parent)
    : QObject(parent)
    , m_settings(std::move(settings))
    , m_runningVersion(std::move(runningVersion))
    , m_network(network)
    , m_log(log) {}

QNetworkRequest feedRequest(const QUrl& address) {
    QNetworkRequest request(address);
    request.setTransferTimeout(kTransferTimeoutMs);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Siparis-Guncelleme"));
    return request;
}

QNetworkReply* FeedCheck::get(const QUrl& address) {
    m_reply = m_network.get(feedRequest(address));
    return m_reply;
}

void FeedCheck::start() {
    // Clearing both results lets the same object be started again without an old answer showing
    // through.
    m_manifest.reset();
    m_refusal.clear();
    if (m_settings.feedAddress.isEmpty()) {
        refuse(message::kNoFeed);
        return;
    }
    const QUrl address(m_settings.feedAddress);
    m_log.append(QStringLiteral("Güncelleme bilgisi isteniyor: ") + UpdateLog::shown(address));
    // An address the settings refuse is never requested.
    if (const auto refusal = m_settings.refusalFor(address)) {
        refuse(*refusal);
        return;
    }
    connect(get(address), &QNetworkReply::finished, this, &FeedCheck::manifestArrived);
}

void FeedCheck::abort() {
    if (m_reply)
        m_reply->abort();
}

void FeedCheck::manifestArrived() {
    QNetworkReply* reply = m_reply;
    // deleteLater frees the reply only after control returns to the event loop, so it can still be
    // read below.
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        m_log.append(QStringLiteral("Güncelleme bilgisi alınamadı: ") + reply->errorString());
        refuse(reply->error() == QNetworkReply::OperationCanceledError ? message::kCancelled
                                                                       : message::kUnreachable);
        return;
    }
    // One byte more than the limit is read, so a manifest of 4097 bytes or more is told apart from
    // one of exactly 4096 and refused.
    m_manifestText = reply->read(kLargestManifest + 1);
    if (m_manifestText.size() > kLargestManifest) {
        refuse(message::kBadManifest);
        return;
    }
    connect(get(signatureAddress(manifestAddress())), &QNetworkReply::finished, this,
            &FeedCheck::signatureArrived);
}

void FeedCheck::signatureArrived() {
    QNetworkReply* reply = m_reply;
    reply->deleteLater();
    switch (reply->error()) {
    case QNetworkReply::NoError:
        break;
    // A missing signature file gets its own message instead of the general unreachable one.
    case QNetworkReply::ContentNotFoundError:
        refuse(message::kNoSignature);
        return;
    case QNetworkReply::OperationCanceledError:
        refuse(message::kCancelled);
        return;
    default:
        m_log.append(QStringLiteral("İmza alınamadı: ") + reply->errorString());
        refuse(message::kUnreachable);
        return;
    }
    const QByteArray signature = QByteArray::fromBase64(reply->read(kLargestManifest).trimmed());
    // The signature is checked before a single field of the manifest is believed.
    if (!ed25519::verify(m_settings.publicKey, m_manifestText, signature)) {
        refuse(message::kBadSignature);
        return;
    }
    const auto manifest = UpdateManifest::parse(m_manifestText);
    if (!manifest) {
        refuse(message::kBadManifest);
        return;
    }
    const auto running = ProgramVersion::parse(m_runningVersion);
    m_log.append(QStringLiteral("Sunucudaki sürüm %1, kurulu sürüm %2")
                     .arg(manifest->version.text(), m_runningVersion));
    // When the running version text does not parse there is nothing to compare with, and any
    // properly signed version passes.
    if (running && manifest->version <= *running) {
        refuse(message::kNotNewer.arg(manifest->version.text(), m_runningVersion));
        return;
    }
    m_manifest = manifest;
    Q_EMIT done();
}

void FeedCheck::refuse(const QString& reason) {
    m_refusal = reason;
    m_log.append(reason);
    Q_EMIT done();
}

bool newVersionAvailable(const UpdateSettings& settings, const QString& runningVersion, const UpdateLog& log,
                         int timeoutMs) {
    if (settings.feedAddress.isEmpty())
        return false;
    QNetworkAccessManager network;
    FeedCheck check(settings, runningVersion, network, log);
    QEventLoop loop;
    // After timeoutMs the running request is aborted; its finished signal then takes the cancelled
    // path, which emits done and ends the loop.
    QTimer::singleShot(timeoutMs, &check, &FeedCheck::abort);
    QObject::connect(&check, &FeedCheck::done, &loop, &QEventLoop::quit);
    // start is queued instead of called, so the done connection and the loop are in place even
    // when start refuses at once and emits done synchronously.
    QTimer::singleShot(0, &check, &FeedCheck::start);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return check.manifest().has_value();
}

} // namespace update
