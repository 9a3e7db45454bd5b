/*
 * Checks addresses before any browser opens them, and builds the chat address from a mobile
 * number.
 */
#include "webaddress.h"

namespace content {

QUrl openableAddress(const QString& address) {
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return QUrl(QStringLiteral("about:blank"));
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid())
        return {};
    const QString scheme = url.scheme().toLower();
    if ((scheme == u"http" || scheme == u"https") && !url.host().isEmpty())
        return url;
    // Compared after normalising, so "qrc:/content/pages/../../x" cannot leave the folder.
    if (scheme == u"qrc" &&
        url.adjusted(QUrl::NormalizePathSegments).toString().startsWith(QLatin1String(kLocalPagePrefix)) &&
        !trimmed.contains(QLatin1String("..")))
        return url.adjusted(QUrl::NormalizePathSegments);
    if (trimmed == u"about:blank")
        return url;
    return {};
}

QString chatAddress(const QString& mobile) {
    QString digits = mobile;
    digits.remove(QLatin1Char(' '));
    // Example: "532 123 45 67" gives the prefix followed by 95321234567, cut to 300 characters in
    // all.
    return QString(QStringLiteral("https://api.whatsapp.com/send?phone=9") + digits).left(300);
}

} // namespace content
