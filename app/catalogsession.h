#pragma once

#include "login/programsettingsloader.h"

#include <QObject>
#include <array>
#include <optional>

class QTabWidget;
class QWidget;

namespace catalog::ui {
class TabArama;
}

namespace app {

class ProgramSession;
class TfrmListeMain;

// The stock search in the main window: the search page with its first-show steps (display settings,
// filter lists, column profile, installation set-up), the shortcut help, the calculator, the
// complementary groups of an item and the sales-support page's critical stock report and maintenance.
class CatalogSession : public QObject {
    Q_OBJECT
public:
    CatalogSession(TfrmListeMain& window, ProgramSession& session);

    catalog::ui::TabArama& searchPage() { return *m_search; }
    // The "İşlemler" sheet of the sales-support page, made when first asked for.
    static QWidget* islemlerTab(QTabWidget* pages);

private:
    void registerFirstShowSteps();
    void buildSalesSupportPage();
    // The "T" cell: the item's complementary groups, a group's members searched.
    void showComplementary(const QString& stokKodu);
    void showShortcutHelp();
    void showCalculator();

    TfrmListeMain& m_window;
    ProgramSession& m_session;
    catalog::ui::TabArama* m_search = nullptr;
    std::array<std::optional<QColor>, 3> m_renk;
    QString m_searchedFor; // the customer the search page shows prices for
};

} // namespace app
