/*
 * Collects which stock status, balance and box-quantity columns the search grid or the basket
 * shows. It then opens the equivalents order window modally with those columns and the session's
 * database and user, and reports back when a line was written.
 */
#include "equivalentwindows.h"

#include "programsession.h"
#include "stockwindows.h"

#include "catalog/ui/tabarama.h"
#include "orders/ui/tabsepet.h"

#include <QTableView>

namespace app {

namespace {

// Suffixes of the three numbered column variants: the first name has none, the next two end in 1
// and 2.
const char* const kSuffix[] = {"", "1", "2"};

} // namespace

orders::ui::EquivalentColumns searchGridColumns(const catalog::ui::TabArama& search) {
    orders::ui::EquivalentColumns columns;
    for (size_t i = 0; i < 3; ++i) {
        columns.stokDurum[i] =
            search.isColumnShown(QStringLiteral("grdAramaViewStokDurumu") + QLatin1String(kSuffix[i]));
        const QString bakiye = QStringLiteral("grdAramaViewBakiye") + QLatin1String(kSuffix[i]);
        columns.bakiye[i] = search.isColumnShown(bakiye);
        columns.bakiyeCaption[i] = search.columnHeader(bakiye);
    }
    columns.koliAdet = search.isColumnShown(QStringLiteral("grdAramaViewKoliAdet"));
    return columns;
}

orders::ui::EquivalentColumns basketGridColumns(orders::ui::TabSepet& basket,
                                                const catalog::ui::TabArama& search) {
    // Starts from the search grid's columns, so the balance headers and the box quantity flag stay
    // as the search grid has them. Only the status and balance flags are replaced by the basket's.
    orders::ui::EquivalentColumns columns = searchGridColumns(search);
    const auto shown = [&basket](const QString& name) {
        const int column = basket.model().columnIndex(name);
        // A column the basket model does not have (index below zero) counts as hidden.
        return column >= 0 && !basket.grid()->isColumnHidden(column);
    };
    for (size_t i = 0; i < 3; ++i) {
        columns.stokDurum[i] = shown(QStringLiteral("grdv_Spt_stokdurum") + QLatin1String(kSuffix[i]));
        columns.bakiye[i] = shown(QStringLiteral("Grdv_Spt_Bakiye") + QLatin1String(kSuffix[i]));
    }
    return columns;
}

void openEquivalentOrder(ProgramSession& session, QWidget* parent, const QString& muadilKod,
                         const orders::ui::EquivalentColumns& columns,
                         std::function<void(const QString&, const QString&)> showPicture,
                         const std::function<void()>& basketChanged) {
    orders::ui::MuadilSiparisContext context;
    context.db = session.data().dbSirket();
    context.user = &session.user();
    context.columns = columns;
    context.showPicture = std::move(showPicture);
    context.showStockMovements = [&session, parent](const QString& code, const QString& name,
                                                    bool customerOnly) {
        openStockMovements(session, parent, code, name, customerOnly);
    };
    // "Stok Hareket" shows where the search grid shows it: for office staff.
    context.stokHareketVisible = session.user().KullaniciTipi == 2;
    // exec blocks until the window closes. basketChanged runs only when the window reports a
    // written line and a callback was given.
    orders::ui::TfrmMuadilSiparis window(std::move(context), muadilKod, parent);
    window.exec();
    if (window.written() && basketChanged)
        basketChanged();
}

} // namespace app
