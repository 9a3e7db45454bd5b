/*
 * Checks a typed account password against the terminal's stored digest by sending only the MD5 of
 * the typed text and reading back a 1 or a 0.
 */
#include "accountpassword.h"

#include "core/db/call.h"
#include "core/utilities.h"

namespace finance {

AccountPasswordCheck checkAccountPassword(const QSqlDatabase& db, const QString& userCode, int terminal,
                                          const QString& typedPassword) {
    // The CASE picks sifre1 to sifre12 by terminal number, so terminal 3 compares against sifre3.
    // Any other number yields NULL, which never equals the digest and so gives Wrong.
    QString terminalColumn = QStringLiteral("CASE :TERMINALNO");
    for (int i = 1; i <= 12; ++i)
        terminalColumn += QStringLiteral(" WHEN %1 THEN sifre%1").arg(i);
    terminalColumn += QStringLiteral(" END");
    core::db::Call call(db, QStringLiteral("SELECT CASE WHEN ") + terminalColumn +
                                QStringLiteral(" = :SIFRE THEN 1 ELSE 0 END AS DOGRU"
                                               " FROM tb_carisabit WHERE tb_carisabit.cari_kod = :cari_kod"));
    call.bind(QStringLiteral(":TERMINALNO"), terminal)
        .bind(QStringLiteral(":SIFRE"), core::Md5Hex(typedPassword))
        .bind(QStringLiteral(":cari_kod"), userCode)
        .open();
    if (call.isEof())
        return AccountPasswordCheck::NoAccount;
    return call.field(QStringLiteral("DOGRU")).asInteger() == 1 ? AccountPasswordCheck::Right
                                                                : AccountPasswordCheck::Wrong;
}

} // namespace finance
