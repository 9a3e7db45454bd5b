#pragma once

#include "core/programsettings.h"

#include <QSqlDatabase>
#include <QString>

namespace finance {

// What the server says of a customer's overdue debt (ap_VadeKontrolSistemi): the amount past due by
// more than the installation's days, and whether it is above the installation's lower limit.
struct OverdueDebt {
    bool overdue = false;
    double amount = 0;
};
OverdueDebt VadeKontrolSorgu(const QSqlDatabase& db, const QString& cariKod,
                             const core::ProgramSettings& settings);

// The warning's text: the amount with Turkish separators, then the installation's own message.
QString overdueWarningText(double amount, const QString& vadeMesaj);

// VadeKontrol: when the installation's warning is on and the customer is overdue, an attention
// message. It only informs; nothing waits on it. No customer: nothing to check.
void VadeKontrol(const QSqlDatabase& db, const QString& cariKod, const core::ProgramSettings& settings);

} // namespace finance
