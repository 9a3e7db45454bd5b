/*
 * Opens the stock movement and picture windows as modal dialogs on the session's connection and
 * user, and plugs them into the search page's hooks.
 */
#include "stockwindows.h"

#include "programsession.h"

#include "catalog/ui/resim.h"
#include "catalog/ui/stokhareket.h"
#include "catalog/ui/tabarama.h"

namespace app {

void openStockMovements(ProgramSession& session, QWidget* parent, const QString& stokKodu,
                        const QString& stokAdi, bool currentCustomerOnly) {
    catalog::ui::StockMovementContext context{session.data().dbSirket(), &session.user()};
    // The flag picks the window, and the context is moved into whichever one is built.
    if (currentCustomerOnly) {
        catalog::ui::TfrmStokHareket window(std::move(context), stokKodu, stokAdi, parent);
        window.exec();
    } else {
        catalog::ui::TfrmTumStokHareket window(std::move(context), stokKodu, stokAdi, parent);
        window.exec();
    }
}

void openPictures(ProgramSession& session, QWidget* parent, const QString& stokKodu, const QString& stokAdi,
                  std::optional<catalog::PictureSteps> steps) {
    // The dialog runs modally, so it is gone before this function returns.
    catalog::ui::TfrmResim window(session.data().dbSirket(), stokKodu, stokAdi, std::move(steps), parent);
    window.exec();
}

void wireStockWindows(ProgramSession& session, catalog::ui::TabArama& search, QWidget* parent) {
    // The hooks are copied, three are replaced and the set is written back, so the page's other
    // hooks are kept. The lambdas hold the session by reference, so it must outlive the search
    // page's use of them.
    catalog::ui::SearchPageHooks hooks = search.hooks();
    hooks.showPicture = [&session, parent](const QString& code, const QString& name) {
        // A single picture is opened without browsing steps.
        openPictures(session, parent, code, name);
    };
    hooks.browsePictures = [&session, parent](const QString& code, const QString& name,
                                              const catalog::PictureSteps& steps) {
        openPictures(session, parent, code, name, steps);
    };
    hooks.showStockMovements = [&session, parent](const QString& code, const QString& name,
                                                  bool customerOnly) {
        openStockMovements(session, parent, code, name, customerOnly);
    };
    search.setHooks(hooks);
}

} // namespace app
