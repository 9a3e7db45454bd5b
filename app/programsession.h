#pragma once

#include "login/datalistemodul.h"
#include "login/pageservices.h"
#include "login/programsettingsloader.h"
#include "login/programuser.h"
#include "login/ui/girisekrani.h"

#include <QObject>
#include <QVariantMap>
#include <functional>
#include <memory>

namespace login::ui {
class CustomerPanel;
class TfrmPreloader;
} // namespace login::ui

namespace app {

class TfrmListeMain;

// One run of the program behind the main window: the current user, the data module, and the
// first-show steps and buttons of the login, the server settings and the supervision link.
class ProgramSession : public QObject {
    Q_OBJECT
public:
    explicit ProgramSession(TfrmListeMain& window);
    // The wait window is created after the data module; the login shows it while it works.
    void setPreloader(login::ui::TfrmPreloader* preloader) { m_preloader = preloader; }
    ~ProgramSession() override;

    login::TProgramUser& user() { return m_user; }
    // The salesman codes of the customer cards, loaded at start for the salesman pickers.
    const QStringList& salesmanList() const { return m_salesmen; }
    login::TDataListeModul& data() { return *m_data; }
    // The connection, user, settings and login state every page reads.
    login::PageServices pageServices();

    // Opens a lookup of the given kind with restriction lines and returns the chosen key, empty when
    // cancelled. The lookup windows live in a module above this one; the program wires them in.
    using CustomerChooser =
        std::function<QString(int kind, const QStringList& restrictions, const QVariantMap& values)>;
    void setCustomerChooser(CustomerChooser chooser) { m_chooseCustomer = std::move(chooser); }
    // A lookup through the wired chooser; empty when none is wired or nothing was chosen.
    QString chooseCustomer(int kind, const QStringList& restrictions, const QVariantMap& values) const {
        return m_chooseCustomer ? m_chooseCustomer(kind, restrictions, values) : QString();
    }
    // What "Giriş" asks before a login: whether a newer version is published, and the update.
    void setUpdateCheck(login::ui::TfrmGirisEkrani::UpdateCheck check) { m_updateCheck = std::move(check); }

    static constexpr int kLookupCari = 0;    // customers with their balances
    static constexpr int kLookupMusteri = 9; // customer cards

    // The customer selection action: a salesman picks any of his customers, a dealer one of its
    // sibling accounts.
    void ackCariSecimExecute();

    // MusteriYukle: the customer becomes current and the window shows it.
    void MusteriYukle(const QString& code, int terminal);
    // Applies the settings row and the user's kind to the frame.
    void applySettings(const login::ScreenSettings& screen);

Q_SIGNALS:
    // The current customer changed; the pages refresh for it.
    void customerChanged(const QString& code);
    // The server's settings row was read (first show); the pages apply what concerns them.
    void settingsLoaded(const login::ScreenSettings& screen);
    // A dealer's rights were read (first show).
    void permissionsLoaded(const login::TDataListeModul::Permissions& permissions);

private:
    void registerFirstShowSteps();
    // The first show's customer choice; false when a salesman chose none.
    bool chooseStartCustomer();
    void showLockMessage();
    // LoadRepresentative: the customer's representative on the name bar.
    void showRepresentative();
    void buildSalesmanPage();
    void buildCustomerPanel();
    // The program-passive switch for this user; true when the program must end now.
    bool passiveStop();
    bool showLogin();
    void showPasswordChange(bool mandatory);
    void applyPermissions(const login::TDataListeModul::Permissions& permissions);

    TfrmListeMain& m_window;
    login::ui::TfrmPreloader* m_preloader = nullptr;
    login::TProgramUser m_user;
    CustomerChooser m_chooseCustomer;
    login::ui::TfrmGirisEkrani::UpdateCheck m_updateCheck;
    QStringList m_salesmen;
    login::ui::CustomerPanel* m_customerPanel = nullptr;
    std::unique_ptr<login::TDataListeModul> m_data;
};

} // namespace app
