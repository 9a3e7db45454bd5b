#pragma once

#include <QString>
#include <optional>

namespace login {

// How a workstation was set up: its login mode, terminal number and, on a dealer's workstation, the
// dealer code it is bound to. They live in "Ayarlar.ini", section [Istasyon]:
//   GirisSekli=0   salesman and staff logins (1: a dealer's workstation)
//   TerminalNo=1   the terminal number the server knows this workstation by
//   BayiKodu=      the only user code this workstation accepts (empty: any)
struct WorkstationSetup {
    int girisSekli = 0;
    int terminalNo = 1;
    QString bayiKodu;

    // Empty when the section or a number in it is missing or malformed.
    static std::optional<WorkstationSetup> read(const QString& iniPath);
    bool write(const QString& iniPath) const;
};

} // namespace login
