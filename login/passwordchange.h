#pragma once

#include "programuser.h"

#include <QSqlDatabase>
#include <QString>

namespace login {

// The checks and the write of a password change. Dealers and the user types 3 and 4 keep one
// password per terminal on the customer card; everybody else on the salesman card. Passwords are
// stored as the MD5 digest of their 8-bit text.
class PasswordChange {
public:
    enum class Field { None, Old, New, Confirm };
    struct Outcome {
        bool changed = false;
        QString message;
        int kind = 1; // message kind: attention, or positive on success
        Field focus = Field::None;
    };

    PasswordChange(QSqlDatabase db, const TProgramUser& user);

    Outcome apply(const QString& oldPassword, const QString& newPassword, const QString& confirmation) const;

    static bool keptOnCustomerCard(int userType) { return userType == 0 || userType == 3 || userType == 4; }

private:
    QSqlDatabase m_db;
    const TProgramUser& m_user;
};

} // namespace login
