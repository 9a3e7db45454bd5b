#pragma once

#include <QString>
#include <stdexcept>

namespace core::db {

// Every failure of the data access layer. message() is Turkish and fit to show; the rest is for the
// error log and for telling failures apart. No password ever reaches any of these texts.
class DbError : public std::runtime_error {
public:
    enum class Kind {
        Connection,  // the server cannot be reached or the connection is gone
        Timeout,     // the command ran longer than its time-out
        Busy,        // another writer held the database longer than the wait allows
        Raised,      // a server procedure refused with its own message
        UnknownName, // no such procedure, parameter or column
        Constraint,  // a key, foreign key or check rule refused a change
        Schema,      // the database file is not one this program can use
        Settings,    // the workstation's connection settings are unusable
        Statement,   // anything else the server refused
    };

    DbError(Kind kind, const QString& message, const QString& statement = {}, const QString& driverText = {},
            const QString& nativeCode = {});

    Kind kind() const { return m_kind; }
    const QString& message() const { return m_message; }
    const QString& statement() const { return m_statement; }
    const QString& driverText() const { return m_driverText; }
    const QString& nativeCode() const { return m_nativeCode; }
    // True when the connection must be opened again before anything else can run.
    bool connectionLost() const { return m_kind == Kind::Connection; }

    // One line for the error log: the message, the driver's text, the native code and the statement.
    QString details() const;

private:
    Kind m_kind;
    QString m_message;
    QString m_statement;
    QString m_driverText;
    QString m_nativeCode;
};

// The text with every occurrence of the secret replaced by "***" (nothing to do for an empty secret).
QString maskSecret(QString text, const QString& secret);

} // namespace core::db
