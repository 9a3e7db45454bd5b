#pragma once

#include <QSqlDatabase>
#include <QString>

namespace finance {

enum class AccountPasswordCheck {
    NoAccount, // the user code has no customer row: the dialog stays open without a word
    Wrong,
    Right
};

// Compares the typed account password with the terminal's stored one (tb_carisabit.sifre1..sifre12:
// MD5 of the Windows-1254 text, 32 upper-case hexadecimal digits) inside one bound statement, so the
// stored digests never leave the server. A terminal outside 1..12 or without a password is Wrong.
AccountPasswordCheck checkAccountPassword(const QSqlDatabase& db, const QString& userCode, int terminal,
                                          const QString& typedPassword);

} // namespace finance
