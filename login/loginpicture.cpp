/*
 * Downloads the login picture from the company's web address into the Media folder. It first
 * checks that the address answers, then fetches it within a timeout and confirms the bytes decode
 * as an image, and only then saves them.
 */
#include "loginpicture.h"

#include "core/utilities.h"

#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QTimer>

namespace login {

QString resolveMediaFolder() {
    return core::resolveProgramFile(QStringLiteral("Media"));
}

QString fetchLoginPicture(const QString& companyWeb, const QString& folder, int timeoutMs) {
    QString base = companyWeb;
    while (base.endsWith(u'/'))
        base.chop(1);
    const QString address = base + QStringLiteral("/pyx/giris.jpg");
    if (base.isEmpty() || !core::UrlExists(address, timeoutMs))
        return {};

    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(address)};
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    QEventLoop loop;
    // The loop ends at the timeout or at the finished reply, whichever comes first; a reply still
    // unfinished then counts as a failure.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    if (!reply->isFinished() || reply->error() != QNetworkReply::NoError)
        return {};
    const QByteArray bytes = reply->readAll();
    if (QImage::fromData(bytes).isNull())
        return {}; // not a picture: keep the window's own

    if (!QDir().mkpath(folder))
        return {};
    const QString file = QDir(folder).filePath(QStringLiteral("Giris.jpg"));
    QSaveFile out(file);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier Giris.jpg whole.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return {};
    return file;
}

} // namespace login
