/*
 * Drives one update as a chain of callbacks. start runs the feed check; feedChecked leads to
 * download, which checks free space and the package address; downloadReadable streams chunks into
 * .guncelleme-indirilen; downloadFinished sorts out why the reply ended; verifyAndInstall checks
 * size and SHA-256 before the installer runs. Each path ends in finish, which acts once, logs,
 * deletes the download folder, moves to Done and emits finished. cancel only sets a flag and
 * aborts the current step, and that step's own completion then reaches finish.
 */
#include "updaterun.h"

#include "updatedisk.h"
#include "updatemessages.h"

#include <QCryptographicHash>
#include <QDir>
#include <QNetworkReply>

namespace update {

namespace {

// The package is downloaded, then its files are written once more beside the program: room for twice
// its size and a little to spare.
constexpr qint64 kSpareBytes = 1024 * 1024;

} // namespace

// Member order matters: m_log and m_check are built from m_target after it was moved in, and
// m_network is constructed before m_check receives it.
UpdateRun::UpdateRun(UpdateSettings settings, InstallTarget target, UpdateDisk& disk, QObject* parent)
    : QObject(parent)
    , m_target(std::move(target))
    , m_disk(disk)
    , m_log(m_target.folder)
    , m_check(std::move(settings), m_target.runningVersion, m_network, m_log)
    , m_installer(m_target.folder, disk) {
    connect(&m_check, &FeedCheck::done, this, &UpdateRun::feedChecked);
}

// Removes the download folder even when the run never reached finish.
UpdateRun::~UpdateRun() {
    if (m_reply)
        m_reply->abort();
    m_packageFile.close();
    QDir(downloadFolder()).removeRecursively();
}

QString UpdateRun::downloadFolder() const {
    return QDir(m_target.folder).filePath(QStringLiteral(".guncelleme-indirilen"));
}

void UpdateRun::start() {
    setStage(Stage::Checking);
    m_check.start();
}

void UpdateRun::cancel() {
    if (m_finished)
        return;
    // The flag is read when the feed check or the download reports back. It turns their end into
    // kCancelled unless a failure was already recorded.
    m_cancelled = true;
    m_log.append(QStringLiteral("Kullanıcı güncellemeyi iptal etti"));
    m_check.abort();
    if (m_reply)
        m_reply->abort();
}

void UpdateRun::setStage(Stage stage) {
    m_stage = stage;
    Q_EMIT stageChanged(stage);
}

void UpdateRun::feedChecked() {
    if (m_cancelled) {
        finish(false, message::kCancelled);
        return;
    }
    if (!m_check.manifest()) {
        finish(false, m_check.refusal());
        return;
    }
    download();
}

void UpdateRun::download() {
    const UpdateManifest& manifest = *m_check.manifest();
    const qint64 free = m_disk.freeBytes(m_target.folder);
    // A negative free count skips the check. A 10000000-byte package needs 2 × 10000000 + 1048576
    // = 21048576 bytes free.
    if (free >= 0 && free < 2 * manifest.size + kSpareBytes) {
        m_log.append(QStringLiteral("Boş yer %1 bayt, gereken %2 bayt")
                         .arg(free)
                         .arg(2 * manifest.size + kSpareBytes));
        finish(false, message::kNoSpace);
        return;
    }
    // A relative package name is resolved against the manifest's address, and the result must pass
    // the same https/loopback rule as the feed.
    const QUrl address = m_check.manifestAddress().resolved(QUrl(manifest.packageFile));
    if (const auto refusal = m_check.settings().refusalFor(address)) {
        finish(false, *refusal);
        return;
    }
    // Starting from an empty folder keeps files left by an earlier run out of this one.
    QDir(downloadFolder()).removeRecursively();
    QDir().mkpath(downloadFolder());
    m_packageFile.setFileName(QDir(downloadFolder()).filePath(manifest.packageFile));
    if (!m_packageFile.open(QIODevice::WriteOnly)) {
        finish(false, message::kNoSpace);
        return;
    }
    setStage(Stage::Downloading);
    m_log.append(
        QStringLiteral("Paket indiriliyor: %1 (%2 bayt)").arg(UpdateLog::shown(address)).arg(manifest.size));
    m_reply = m_network.get(feedRequest(address));
    connect(m_reply, &QNetworkReply::readyRead, this, &UpdateRun::downloadReadable);
    connect(m_reply, &QNetworkReply::finished, this, &UpdateRun::downloadFinished);
    // Lets the wizard show 0 / size before the first chunk arrives.
    Q_EMIT downloadProgress(0, manifest.size);
}

void UpdateRun::downloadReadable() {
    const qint64 expected = m_check.manifest()->size;
    const QByteArray bytes = m_reply->readAll();
    m_received += bytes.size();
    // A package larger than the signed size is wrong already; no need to fill the disk with it.
    if (m_received > expected) {
        m_failure = message::kSizeMismatch;
        m_reply->abort();
        return;
    }
    // The abort leads to downloadFinished, which reports m_failure before any network error.
    if (!m_disk.write(m_packageFile, bytes)) {
        m_log.append(QStringLiteral("Paket yazılamadı: ") + m_packageFile.errorString());
        m_failure = message::kNoSpace;
        m_reply->abort();
        return;
    }
    Q_EMIT downloadProgress(m_received, expected);
}

void UpdateRun::downloadFinished() {
    QNetworkReply* reply = m_reply;
    reply->deleteLater();
    // Bytes still buffered when the reply ends go through the same path, so the size cap and the
    // write check apply to them too.
    if (m_failure.isEmpty() && reply->error() == QNetworkReply::NoError && reply->bytesAvailable() > 0)
        downloadReadable();
    m_packageFile.close();
    if (!m_failure.isEmpty()) {
        finish(false, m_failure);
        return;
    }
    // A recorded failure wins over a cancel, and a cancel wins over the network error that its own
    // abort produced.
    if (m_cancelled) {
        finish(false, message::kCancelled);
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        m_log.append(QStringLiteral("İndirme hatası: ") + reply->errorString());
        // Received bytes mean the server was reached, so the interrupted-download message is shown
        // rather than the unreachable one.
        finish(false, m_received > 0 ? message::kDownloadCut : message::kUnreachable);
        return;
    }
    verifyAndInstall();
}

void UpdateRun::verifyAndInstall() {
    setStage(Stage::Verifying);
    const UpdateManifest& manifest = *m_check.manifest();
    // Checked here because a short download ends without error; an oversized one was already
    // stopped while reading.
    if (m_received != manifest.size) {
        m_log.append(QStringLiteral("Paket %1 bayt, beklenen %2 bayt").arg(m_received).arg(manifest.size));
        finish(false, message::kSizeMismatch);
        return;
    }
    if (!m_packageFile.open(QIODevice::ReadOnly)) {
        finish(false, message::kBadPackage);
        return;
    }
    const QByteArray blob = m_packageFile.readAll();
    m_packageFile.close();
    // Hashed as read back from the disk: what is unpacked is what was checked.
    if (QCryptographicHash::hash(blob, QCryptographicHash::Sha256) != manifest.sha256) {
        finish(false, message::kDigestMismatch);
        return;
    }
    const auto entries = package::read(blob);
    if (!entries) {
        finish(false, message::kBadPackage);
        return;
    }
    setStage(Stage::Installing);
    // Each installer result maps to exactly one closing message.
    switch (m_installer.install(*entries)) {
    case PackageInstaller::Result::Installed:
        finish(true, message::kInstalled.arg(manifest.version.text()));
        return;
    case PackageInstaller::Result::WriteFailed:
        finish(false, message::kNoSpace);
        return;
    case PackageInstaller::Result::MoveFailed:
        finish(false, message::kInstallFailed);
        return;
    }
}

void UpdateRun::finish(bool installed, const QString& text) {
    if (m_finished)
        return;
    m_finished = true;
    m_installed = installed;
    m_message = text;
    if (m_check.manifest())
        m_log.append(text); // the feed check logged its own refusals
    m_packageFile.close();
    QDir(downloadFolder()).removeRecursively();
    // Done is set after cleanup. The wizard ignores Done and marks the last step from finished
    // instead.
    setStage(Stage::Done);
    Q_EMIT finished(installed, text);
}

} // namespace update
