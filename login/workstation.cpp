/*
 * Reads and writes the station setup in the [Istasyon] section of the ini: login mode, terminal
 * number and dealer code. read gives nothing when the file fails to load, when mode or terminal is
 * missing, or when the values fall outside mode 0/1 and terminal 1..12. The dealer code is
 * optional and trimmed. write applies no range checks and returns the result of save().
 */
#include "workstation.h"

#include "core/inifile.h"

namespace login {
namespace {

const QString kSection = QStringLiteral("Istasyon");
const QString kMode = QStringLiteral("GirisSekli");
const QString kTerminal = QStringLiteral("TerminalNo");
const QString kDealer = QStringLiteral("BayiKodu");

} // namespace

std::optional<WorkstationSetup> WorkstationSetup::read(const QString& iniPath) {
    core::IniFile ini(iniPath);
    if (!ini.load())
        return std::nullopt;
    const auto mode = ini.value(kSection, kMode);
    const auto terminal = ini.value(kSection, kTerminal);
    if (!mode || !terminal)
        return std::nullopt;
    bool modeOk = false;
    bool terminalOk = false;
    WorkstationSetup setup;
    setup.girisSekli = mode->toInt(&modeOk);
    setup.terminalNo = terminal->toInt(&terminalOk);
    setup.bayiKodu = ini.value(kSection, kDealer).value_or(QString()).trimmed();
    // Example: TerminalNo=13, GirisSekli=2, or a value that is not a number (toInt sets the ok
    // flag to false) all return nullopt.
    if (!modeOk || !terminalOk || (setup.girisSekli != 0 && setup.girisSekli != 1) || setup.terminalNo < 1 ||
        setup.terminalNo > 12)
        return std::nullopt;
    return setup;
}

bool WorkstationSetup::write(const QString& iniPath) const {
    core::IniFile ini(iniPath);
    // If the existing file cannot be loaded, nothing is written and false is returned.
    if (!ini.load())
        return false;
    ini.setValue(kSection, kMode, QString::number(girisSekli));
    ini.setValue(kSection, kTerminal, QString::number(terminalNo));
    ini.setValue(kSection, kDealer, bayiKodu);
    return ini.save();
}

} // namespace login
