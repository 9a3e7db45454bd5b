#include "computerinfo.h"

#include <QNetworkInterface>
#include <QSysInfo>

namespace login {

ComputerInfo ComputerInfo::read() {
    ComputerInfo info;
    info.productName = QSysInfo::prettyProductName();
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        const auto flags = interface.flags();
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning) ||
            (flags & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol) {
                info.localIp = entry.ip().toString();
                return info;
            }
        }
    }
    info.localIp = QStringLiteral("127.0.0.1");
    return info;
}

} // namespace login
