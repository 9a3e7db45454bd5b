/*
 * Builds the stored texts of DbError, joins them into one log line, and provides maskSecret for
 * hiding a password inside driver texts.
 */
#include "dberror.h"

namespace core::db {

DbError::DbError(Kind kind, const QString& message, const QString& statement, const QString& driverText,
                 const QString& nativeCode)
    : std::runtime_error(message.toStdString())
    , m_kind(kind)
    , m_message(message)
    , m_statement(statement)
    , m_driverText(driverText)
    , m_nativeCode(nativeCode) {}

QString DbError::details() const {
    QString line = m_message;
    // The driver text is skipped when it only repeats the message.
    if (!m_driverText.isEmpty() && m_driverText != m_message)
        line += QStringLiteral(" | ") + m_driverText;
    if (!m_nativeCode.isEmpty())
        line += QStringLiteral(" | kod ") + m_nativeCode;
    // simplified() folds the statement onto one line, so "SELECT a\n  FROM t" becomes "SELECT a
    // FROM t".
    if (!m_statement.isEmpty())
        line += QStringLiteral(" | ") + m_statement.simplified();
    return line;
}

QString maskSecret(QString text, const QString& secret) {
    // An empty pattern would match at every position, so an empty secret leaves the text
    // untouched.
    if (!secret.isEmpty())
        text.replace(secret, QStringLiteral("***"));
    return text;
}

} // namespace core::db
