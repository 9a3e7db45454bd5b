#pragma once

#include "finance/accountstatement.h"
#include "financepagecontext.h"

class QWidget;

namespace finance::ui {

// Prints account statements (CariHareketRaporu) to the page's output with a progress window whose
// "İptal" stops a long print; a stopped print leaves nothing behind.
class StatementPrinter {
public:
    StatementPrinter(const FinancePageContext& context, QWidget* parent);

    // The current statement of any customer within the user's scope; no rows: nothing happens.
    void CariHareketRaporu(const QString& cariKod);
    // The previous year's statement of the current customer.
    void OncekiSene();
    // Prints one statement; false when it was not printed (cancelled, stopped or no output).
    bool print(const Statement& statement, const QString& jobName);

private:
    const FinancePageContext& m_context;
    QWidget* m_parent;
};

} // namespace finance::ui
