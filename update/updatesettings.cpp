/*
 * Reads the [Guncelleme] keys into UpdateSettings, falling back to the built-in public key, and
 * decides which URLs the updater may fetch.
 */
#include "updatesettings.h"

#include "core/inifile.h"
#include "updatemessages.h"

#include <QHostAddress>

namespace update {

UpdateSettings UpdateSettings::read(const QString& iniPath) {
    core::IniFile ini(iniPath);
    ini.load();
    const QString section = QStringLiteral("Guncelleme");
    UpdateSettings settings;
    settings.feedAddress = ini.value(section, QStringLiteral("Adres")).value_or(QString()).trimmed();
    const QString key = ini.value(section, QStringLiteral("AcikAnahtar")).value_or(QString()).trimmed();
    // Only an empty value selects the built-in key. Any other text is decoded as base-64 as given.
    settings.publicKey = key.isEmpty() ? builtInPublicKey() : QByteArray::fromBase64(key.toLatin1());
    settings.allowLoopbackHttp =
        ini.value(section, QStringLiteral("YerelHttp")).value_or(QString()).trimmed() == QStringLiteral("1");
    return settings;
}

std::optional<QString> UpdateSettings::refusalFor(const QUrl& address) const {
    // Also covers an empty Adres, which gives a URL with no host.
    if (!address.isValid() || address.host().isEmpty())
        return message::kNoFeed;
    if (address.scheme() == QStringLiteral("https"))
        return std::nullopt;
    const bool loopback =
        address.host() == QStringLiteral("localhost") || QHostAddress(address.host()).isLoopback();
    if (address.scheme() == QStringLiteral("http") && loopback && allowLoopbackHttp)
        return std::nullopt;
    return message::kInsecureFeed;
}

QByteArray builtInPublicKey() {
    return QByteArray::fromBase64(QByteArrayLiteral(SIPARIS_UPDATE_PUBLIC_KEY));
}

} // namespace update
