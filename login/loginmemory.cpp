/*
 * Keeps the login window's remembered values in the [Giris] section of the given ini file. A
 * remembered password goes to the credential store under an account built from the user code. read
 * restores the boxes and the password; writeSuccess records the code and terminal; writeBoxes
 * saves the boxes and stores or drops the password.
 */
#include "loginmemory.h"

#include "core/credentialstore.h"
#include "core/utilities.h"

namespace login {
namespace {

const QString kSection = QStringLiteral("Giris");

// Trims and upper-cases the code, so " ab " and "AB" share one credential entry.
QString accountOf(const QString& userCode) {
    return QStringLiteral("giris/") + userCode.trimmed().toUpper();
}

} // namespace

// Accepts "true" in any case or any nonzero integer: "-1" and "True" give true, while "0", "False"
// and "yes" give false.
bool LoginMemory::parseFlag(const QString& text) {
    const QString value = text.trimmed();
    if (value.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0)
        return true;
    bool isNumber = false;
    const int number = value.toInt(&isNumber);
    return isNumber && number != 0;
}

LoginMemory LoginMemory::read(const QString& iniPath) {
    LoginMemory memory;
    memory.userCode = core::ReadIniValue(iniPath, kSection, QStringLiteral("bayi_kodu"), {});
    memory.local =
        parseFlag(core::ReadIniValue(iniPath, kSection, QStringLiteral("local"), QStringLiteral("False")));
    memory.rememberPassword =
        parseFlag(core::ReadIniValue(iniPath, kSection, QStringLiteral("PassChk"), QStringLiteral("False")));
    // The store is asked only when remembering is on and a code exists; a missing entry yields an
    // empty password.
    if (memory.rememberPassword && !memory.userCode.isEmpty())
        memory.password =
            core::CredentialStore::current().read(accountOf(memory.userCode)).value_or(QString());
    return memory;
}

bool LoginMemory::writeSuccess(const QString& iniPath, const QString& userCode, int terminal) {
    return core::WriteIniValues(
        iniPath, kSection,
        {{QStringLiteral("bayi_kodu"), userCode}, {QStringLiteral("Terminal"), QString::number(terminal)}});
}

LoginMemory::Saved LoginMemory::writeBoxes(const QString& iniPath, const QString& userCode, bool local,
                                           bool rememberPassword, const QString& password) {
    Saved saved;
    saved.file = core::WriteIniValues(
        iniPath, kSection,
        {{QStringLiteral("local"), local ? QStringLiteral("-1") : QStringLiteral("0")},
         {QStringLiteral("PassChk"), rememberPassword ? QStringLiteral("-1") : QStringLiteral("0")},
         {QStringLiteral("Pass"), QString()}});
    // With no user code the credential store is left alone, but the box flags above are still
    // written.
    if (userCode.trimmed().isEmpty())
        return saved;
    // Remembering with an empty password removes the entry, and the result of that removal does
    // not change saved.password.
    if (rememberPassword && !password.isEmpty())
        saved.password = core::CredentialStore::current().store(accountOf(userCode), password);
    else
        core::CredentialStore::current().remove(accountOf(userCode));
    return saved;
}

} // namespace login
