#pragma once

#include "feedcheck.h"
#include "packageinstaller.h"
#include "updatelog.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>

class QNetworkReply;

namespace update {

class UpdateDisk;

// The program being updated: its folder and the version that runs now.
struct InstallTarget {
    QString folder;
    QString runningVersion;
};

// One update from start to end: the feed check, the package download with progress, the size and
// SHA-256 check against the signed manifest, and the installation. Any refusal, failure or cancel
// ends it with the program's files as they were; UPDATE.LOG says what happened.
class UpdateRun : public QObject {
    Q_OBJECT
public:
    enum class Stage { Checking, Downloading, Verifying, Installing, Done };
    Q_ENUM(Stage)

    UpdateRun(UpdateSettings settings, InstallTarget target, UpdateDisk& disk, QObject* parent = nullptr);
    ~UpdateRun() override;

    void start();
    // Stops a check or a download; an installation under way is finished or undone first.
    void cancel();

    Stage stage() const { return m_stage; }
    bool installed() const { return m_installed; }
    // The closing message, in Turkish.
    const QString& message() const { return m_message; }
    const UpdateLog& log() const { return m_log; }
    PackageInstaller& installer() { return m_installer; }

Q_SIGNALS:
    void stageChanged(update::UpdateRun::Stage stage);
    void downloadProgress(qint64 received, qint64 total);
    void finished(bool installed, const QString& message);

private:
    void feedChecked();
    void download();
    void downloadReadable();
    void downloadFinished();
    void verifyAndInstall();
    void setStage(Stage stage);
    void finish(bool installed, const QString& message);
    QString downloadFolder() const;

    InstallTarget m_target;
    UpdateDisk& m_disk;
    UpdateLog m_log;
    QNetworkAccessManager m_network;
    FeedCheck m_check;
    PackageInstaller m_installer;
    QPointer<QNetworkReply> m_reply;
    QFile m_packageFile;
    qint64 m_received = 0;
    QString m_failure; // set when the download was stopped on purpose
    QString m_message;
    Stage m_stage = Stage::Checking;
    bool m_installed = false;
    bool m_cancelled = false;
    bool m_finished = false;
};

} // namespace update
