#pragma once

#include <QString>
#include <QStringList>
#include <exception>

namespace errors {

// The message fragments by which a driver tells that the connection to the server is gone. The test
// is a case-sensitive substring test.
const QStringList& connectionLostFragments();

// True when the error means a lost connection: its text holds one of the fragments, or it is a
// data access error that says so itself. Such errors go to the connection check, not to the user.
bool HataKontrol(const QString& message);
bool HataKontrol(const std::exception& error);

// The class name of the error as the error window and the log show it ("core::db::DbError").
QString errorClassName(const std::exception& error);
// The error's text: for a data access error its message with the driver text, code and statement.
QString errorMessage(const std::exception& error);

} // namespace errors
