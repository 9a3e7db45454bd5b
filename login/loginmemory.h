#pragma once

#include <QString>

namespace login {

// What the login window remembers between runs, in "Ayarlar.ini" section [Giris]: the last user code
// and terminal, the "Local" and "Şifremi Hatırla" boxes. A remembered password goes to the operating
// system's credential store, never into the file: the file's "Pass" key is always written empty.
struct LoginMemory {
    QString userCode;
    bool local = false;
    bool rememberPassword = false;
    QString password; // from the credential store, when remembered

    static LoginMemory read(const QString& iniPath);
    // After a successful login. False when the file could not be saved.
    static bool writeSuccess(const QString& iniPath, const QString& userCode, int terminal);
    // When the window closes, whatever the outcome.
    struct Saved {
        bool file = true;     // false: the file could not be saved
        bool password = true; // false: a password to remember could not be kept (no credential store)
    };
    static Saved writeBoxes(const QString& iniPath, const QString& userCode, bool local,
                            bool rememberPassword, const QString& password);

    // "-1"/"0" as written; numbers and the words True/False as read.
    static bool parseFlag(const QString& text);
};

} // namespace login
