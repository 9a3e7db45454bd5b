#pragma once

#include "closequery.h"
#include "core/properties.h"
#include "firstshow.h"
#include "login/loginstate.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMainWindow>
#include <functional>
#include <memory>

class QAction;
class QHBoxLayout;
class QVBoxLayout;
class QLabel;
class QStackedWidget;
class QToolBar;
class QToolButton;
class QTimer;

namespace core::ui {
class TFormArkaplan;
}

namespace app {

class ModalBackdrop;

// The main window: the work area with its pages (tabs hidden, switched by the tool buttons), the
// main tool bar and the four small ones, the customer-name bar, the status bar with six panels and
// the active-time clock. Feature modules fill the pages and hang their work on the buttons.
class TfrmListeMain : public QMainWindow {
    Q_OBJECT
public:
    // The pages of pgcWorkArea, in the order they are laid out.
    enum class Page {
        Arama,
        Sepet,
        Siparis,
        Stok,
        Kampanya,
        Teccat,
        Katalog,
        Iade,
        Finans,
        Plasiyer,
        SatisDestek,
        SanalPOS
    };

    // FormCreate: the settings object, the stored window properties and the colours.
    explicit TfrmListeMain(QString settingsFile = {}, QWidget* parent = nullptr);
    ~TfrmListeMain() override;

    core::TProperties& properties() { return *m_properties; }
    login::LoginState& loginState() { return m_loginState; }

    void showPage(Page page);
    // A panel beside the work area, on its left (the salesman's customer panel).
    void setSidePanel(QWidget* panel);
    // A strip along the bottom of the window, above the status bar (the footer pictures).
    void setBottomPanel(QWidget* panel);
    // Puts a module's content on a page in place of its empty face.
    void setPageContent(Page page, QWidget* content);
    Page currentPage() const;
    QWidget* page(Page page) const;
    QToolButton* toolButton(const QString& objectName) const;
    void setToolButtonVisible(const QString& objectName, bool visible);
    bool isToolButtonVisible(const QString& objectName) const;
    QLabel* statusPanel(int index) const;
    // Customer selection (Ctrl+F1, Ctrl+1), offered to salesmen and to dealers with sibling accounts.
    QAction* ackCariSecim() const { return m_ackCariSecim; }

    // Where the later modules plug in: the basket question and the logout call of the close query.
    void setBasketHasItems(std::function<bool()> check) { m_basketHasItems = std::move(check); }
    // The installation asks about a non-empty basket at exit (a server setting).
    void setAskAboutBasket(bool ask) { m_askAboutBasket = ask; }
    void setLogout(std::function<void(int connectionId)> logout) { m_logout = std::move(logout); }
    // What the modules release when the window closes (connections, links).
    void setProgramClose(std::function<void()> programClose) { m_programClose = std::move(programClose); }
    // The steps of the first show; they run once, after the window is first painted.
    FirstShowSequence& firstShow() { return m_firstShow; }

    // The installation darkens the screen behind modal windows (a server setting).
    void setDarkenBehindModals(bool darken) { m_darkenBehindModals = darken; }
    bool darkenBehindModals() const { return m_darkenBehindModals; }
    void ModalBegin();
    void ModalEnd();
    void setBackdrop(core::ui::TFormArkaplan* backdrop);
    ModalBackdrop* modalBackdrop() const { return m_modalBackdrop; }

    // The active-time clock: counts while the program is the active application.
    void ActivePrg();
    void DeactivePrg();
    bool isApplicationActive() const { return m_applicationActive; }
    qint64 activeSeconds() const;

Q_SIGNALS:
    void aboutRequested();
    // A page became the visible one.
    void pageShown(app::TfrmListeMain::Page page);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolBars(QWidget* top);
    void buildWorkArea();
    void buildNameBar();
    void buildStatusBar();
    QToolButton* addMainButton(QToolBar* bar, const QString& name, const QString& caption,
                               const QString& icon, Page page);
    QToolButton* addSmallButton(QToolBar* bar, const QString& name, const QString& hint, const QString& icon);
    void FormShow();
    void ProgramClose();
    void refreshClock();
    void FormMouseWheel(QObject* watched, class QWheelEvent* wheel, bool& handled);

    std::unique_ptr<core::TProperties> m_properties;
    login::LoginState m_loginState;
    QStackedWidget* m_pgcWorkArea = nullptr;
    QHash<Page, QWidget*> m_pages;
    QHash<Page, QToolButton*> m_pageButtons;
    QHash<QString, QAction*> m_buttonActions;
    QList<QLabel*> m_statusPanels;
    QLabel* m_clock = nullptr;
    QTimer* m_clockTimer = nullptr;
    QElapsedTimer m_activeSince;
    qint64 m_activeMsBefore = 0;
    bool m_applicationActive = false;
    bool m_firstShowDone = false;
    bool m_workingScreen = false;
    bool m_closing = false;
    bool m_askAboutBasket = false;
    bool m_darkenBehindModals = false;
    std::function<bool()> m_basketHasItems;
    std::function<void(int)> m_logout;
    std::function<void()> m_programClose;
    FirstShowSequence m_firstShow;
    ModalBackdrop* m_modalBackdrop = nullptr;
    QAction* m_ackCariSecim = nullptr;
    QHBoxLayout* m_workRow = nullptr;
    QVBoxLayout* m_centralLayout = nullptr;
};

} // namespace app
