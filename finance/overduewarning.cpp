/*
 * Asks the server procedure ap_VadeKontrolSistemi for a customer's overdue amount, using the
 * configured day count. VadeKontrol shows an attention dialog only when the warning system is on,
 * a customer code is given, and the amount exceeds the configured lower limit.
 */
#include "overduewarning.h"

#include "core/db/call.h"
#include "core/displayformat.h"
#include "core/prompts.h"

namespace finance {

OverdueDebt VadeKontrolSorgu(const QSqlDatabase& db, const QString& cariKod,
                             const core::ProgramSettings& settings) {
    core::db::Call call(db, QStringLiteral("EXEC ap_VadeKontrolSistemi :CARIKOD,:VADE"));
    call.bind(QStringLiteral(":CARIKOD"), cariKod)
        .bind(QStringLiteral(":VADE"), settings.Vade_GecmisGun)
        .open();
    OverdueDebt debt;
    // No row means a debt that is not overdue, with amount 0.
    if (call.isEof())
        return debt;
    debt.amount = call.field(QStringLiteral("S1")).asFloat();
    // The comparison is strict: with a limit of 1000, an amount of 1000.00 gives no warning.
    debt.overdue = debt.amount > settings.Vade_AltLimit;
    return debt;
}

QString overdueWarningText(double amount, const QString& vadeMesaj) {
    // The installation's message is appended directly after "Dir.", without a separator.
    return QStringLiteral("Vadesi Geçmiş Ödenmeyen Borç Tutarınız ") +
           core::formatNumber(amount, QStringLiteral("###,##0.00")) + QStringLiteral(" TL Dir.") + vadeMesaj;
}

void VadeKontrol(const QSqlDatabase& db, const QString& cariKod, const core::ProgramSettings& settings) {
    if (!settings.Vade_UyariSistemi || cariKod.isEmpty())
        return;
    const OverdueDebt debt = VadeKontrolSorgu(db, cariKod, settings);
    if (debt.overdue)
        core::ShowMessageDialog(overdueWarningText(debt.amount, settings.Vade_Mesaj), core::MessageAttention);
}

} // namespace finance
