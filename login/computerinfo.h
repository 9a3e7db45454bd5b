#pragma once

#include <QString>

namespace login {

// What the workstation tells the server about itself at login.
struct ComputerInfo {
    QString localIp;     // the first IPv4 address of an active, non-loopback interface
    QString productName; // the operating system, e.g. "Debian GNU/Linux 12 (bookworm)"

    static ComputerInfo read();
};

} // namespace login
