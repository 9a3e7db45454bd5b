#pragma once

#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace login {

// The distributor can switch the program off for dealers or for salesmen. Returns the message to
// show when the program must stop for this user type; staff (type 2) are never stopped.
std::optional<QString> ProgramAktifMi(const QSqlDatabase& db, int userType);

} // namespace login
