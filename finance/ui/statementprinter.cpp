/*
 * Prints customer account statements through the page context's print output. CariHareketRaporu
 * checks the user's access to the account, loads the current statement under a wait cursor and
 * passes it to print. OncekiSene loads the previous year's statement of the logged-in user and
 * shows a message when there is none. print calls the context's printOutput callback and paints
 * the statement inside it while a progress window reports pages and offers "İptal".
 */
#include "statementprinter.h"

#include "core/prompts.h"
#include "finance/statementreport.h"

#include <QApplication>
#include <QProgressDialog>
#include <QScopeGuard>

namespace finance::ui {

StatementPrinter::StatementPrinter(const FinancePageContext& context, QWidget* parent)
    : m_context(context)
    , m_parent(parent) {}

void StatementPrinter::CariHareketRaporu(const QString& cariKod) {
    const QSqlDatabase db = m_context.db();
    if (!mayReadAccount(db, *m_context.user, cariKod))
        return; // outside the user's scope: as if there were no movements
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // If loadStatement leaves by an exception, the guard still restores the cursor. On the normal
    // path the guard is dismissed and the cursor restored by hand, so printing starts with the
    // normal cursor.
    auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    const std::optional<Statement> statement = loadStatement(db, cariKod, m_context.properties->FirmaUnvan);
    restore.dismiss();
    QApplication::restoreOverrideCursor();
    // An empty optional means no statement was loaded, and nothing is printed or shown.
    if (statement)
        print(*statement, QStringLiteral("Cari Hesap Dökümü %1").arg(cariKod));
}

void StatementPrinter::OncekiSene() {
    const std::optional<Statement> statement =
        loadPreviousYearStatement(m_context.db(), *m_context.user, m_context.properties->FirmaUnvan);
    if (!statement) {
        core::ShowMessageDialog(QStringLiteral("Önceki seneden cari hareketi bulunmamaktadır."),
                                core::MessagePositive);
        return;
    }
    print(*statement, QStringLiteral("Önceki Sene Cari Hesap Dökümü %1").arg(statement->cariKod));
}

bool StatementPrinter::print(const Statement& statement, const QString& jobName) {
    if (!m_context.printOutput)
        return false;
    return m_context.printOutput(jobName, [this, &statement](QPagedPaintDevice& device) {
        // A few pages print at once; a long statement shows its pages and may be stopped.
        QProgressDialog progress(QStringLiteral("Cari hesap dökümü hazırlanıyor..."), QStringLiteral("İptal"),
                                 0, 0, m_parent);
        progress.setObjectName(QStringLiteral("frmDokumIlerleme"));
        progress.setWindowModality(Qt::WindowModal);
        // The window appears only when painting lasts longer than 400 ms, so short statements
        // print without it.
        progress.setMinimumDuration(400);
        // The callback gets the current page and the page count. processEvents lets the window
        // repaint and take a click on İptal, and after that click the callback returns false to
        // paintStatement.
        paintStatement(statement, device, [&progress](int page, int pages) {
            progress.setMaximum(pages);
            progress.setValue(page);
            progress.setLabelText(QStringLiteral("Sayfa %1 / %2 hazırlanıyor...").arg(page).arg(pages));
            QApplication::processEvents();
            return !progress.wasCanceled();
        });
    });
}

} // namespace finance::ui
