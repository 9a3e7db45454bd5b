#pragma once

#include "manifest.h"
#include "updatesettings.h"

#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace update {

class UpdateLog;

// Reads the feed's manifest and its signature and decides whether the feed offers a version to
// install: the address must be allowed, the signature must be the publisher's and the version must
// be newer than the running one (never a downgrade, never a reinstall).
class FeedCheck : public QObject {
    Q_OBJECT
public:
    FeedCheck(UpdateSettings settings, QString runningVersion, QNetworkAccessManager& network,
              const UpdateLog& log, QObject* parent = nullptr);

    void start();
    void abort();

    // After done(): the manifest of a newer, properly signed version; otherwise empty and refusal()
    // says why in Turkish.
    const std::optional<UpdateManifest>& manifest() const { return m_manifest; }
    const QString& refusal() const { return m_refusal; }
    QUrl manifestAddress() const { return QUrl(m_settings.feedAddress); }
    const UpdateSettings& settings() const { return m_settings; }

Q_SIGNALS:
    void done();

private:
    void manifestArrived();
    void signatureArrived();
    void refuse(const QString& reason);
    QNetworkReply* get(const QUrl& address);

    UpdateSettings m_settings;
    QString m_runningVersion;
    QNetworkAccessManager& m_network;
    const UpdateLog& m_log;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_manifestText;
    std::optional<UpdateManifest> m_manifest;
    QString m_refusal;
};

// A request to the feed: the updater's agent name, and a stalled transfer gives up after 30 s.
QNetworkRequest feedRequest(const QUrl& address);

// The new-version test: true only when the feed offers a properly signed, newer version. Waits at
// most the given time; every failure is a no and goes to the log.
bool newVersionAvailable(const UpdateSettings& settings, const QString& runningVersion, const UpdateLog& log,
                         int timeoutMs = 10000);

} // namespace update
