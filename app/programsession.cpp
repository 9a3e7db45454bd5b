/*
 * Runs one session behind the main window. The constructor hands the data module's logout and
 * close calls to the window, closes the window on a lost connection, builds the salesman page and
 * the hidden customer panel, and registers numbered first-show steps on the window's sequence.
 * Login, the salesman's start customer and the passive check return Stop when the run cannot go
 * on. Every customer choice in this file ends in MusteriYukle, which loads the card into m_user,
 * refreshes the name label and status panels, and emits customerChanged. Other pages get the
 * settings row and dealer rights only through the settingsLoaded and permissionsLoaded signals.
 */
#include "programsession.h"

#include "listemain.h"
#include "modalbackdrop.h"

#include "core/prompts.h"
#include "core/utilities.h"
#include "login/customer.h"
#include "login/passivecheck.h"
#include "login/ui/customerpanel.h"
#include "login/ui/girisekrani.h"
#include "login/ui/onlinecustomers.h"
#include "login/ui/passwordchangewindow.h"
#include "login/ui/preloader.h"

#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

namespace app {

using Outcome = FirstShowSequence::Outcome;

// m_data is given m_user while this initializer runs. m_user is declared before m_data in the
// class, so it is already constructed by then.
ProgramSession::ProgramSession(TfrmListeMain& window)
    : QObject(nullptr)
    , m_window(window)
    , m_data(std::make_unique<login::TDataListeModul>(window.properties(), m_user, window.loginState())) {
    // The window calls these on logout and on program close without knowing the data module; both
    // reach the current connection through m_data.
    window.setLogout([this](int connectionId) { m_data->Logout(connectionId); });
    window.setProgramClose([this] { m_data->closeConnections(); });
    // The window is the context object, so this connection goes away if the window is destroyed
    // first.
    connect(m_data.get(), &login::TDataListeModul::connectionLost, &window, [this] { m_window.close(); });
    connect(window.toolButton(QStringLiteral("btnSifreDegistir")), &QToolButton::clicked, this,
            [this] { showPasswordChange(false); });
    connect(window.toolButton(QStringLiteral("btnUzaktanYardim")), &QToolButton::clicked, this,
            [] { login::ui::startRemoteSupport(); });
    connect(window.ackCariSecim(), &QAction::triggered, this, &ProgramSession::ackCariSecimExecute);
    buildSalesmanPage();
    buildCustomerPanel();
    // The distributor may switch the program off while it runs; the search and basket pages ask.
    connect(&window, &TfrmListeMain::pageShown, this, [this](TfrmListeMain::Page page) {
        // Before login, or with the program connection closed, passiveStop returns false, so
        // showing these pages early never queries the server.
        if ((page == TfrmListeMain::Page::Arama || page == TfrmListeMain::Page::Sepet) && passiveStop()) {
            m_window.close();
            return;
        }
        // The basket page shows the salesman's customers with their baskets as they are now.
        if (page == TfrmListeMain::Page::Sepet && m_user.isSalesman() &&
            m_window.loginState().loginSucceeded && m_customerPanel->isVisible())
            m_customerPanel->RefreshCustomerPanel();
    });
    // The step numbers leave gaps; ProgramUpdate sets steps 21 and 25 on the same sequence.
    registerFirstShowSteps();
}

void ProgramSession::buildSalesmanPage() {
    // The page gets lambdas, not values: at construction no one is logged in, so the connection
    // and salesman code are read each time the page needs them.
    auto* pages = new QTabWidget;
    pages->setObjectName(QStringLiteral("pgcPlasiyer"));
    auto* online = new login::ui::OnlineCustomersPage([this] { return m_data->dbSirket(); },
                                                      [this] { return m_user.CariPlasiyerKodu; },
                                                      m_window.properties().CompanyBr);
    pages->addTab(online, QStringLiteral("Online Müşteri"));
    m_window.setPageContent(TfrmListeMain::Page::Plasiyer, pages);
}

void ProgramSession::buildCustomerPanel() {
    // The panel also gets lambdas, so it reads the restriction, overdue days and database name as
    // they are when it refreshes, not their empty values at construction.
    m_customerPanel = new login::ui::CustomerPanel({[this] { return m_data->dbSirket(); },
                                                    [this] { return m_user.PlasiyerCariKisit; },
                                                    [this] { return m_window.properties().Vade_GecmisGun; },
                                                    [this] { return m_window.properties().KDatabase; }});
    // The panel stays hidden until step 17 shows it for a salesman with SepetRehber_HizliCari set.
    m_customerPanel->hide();
    m_window.setSidePanel(m_customerPanel);
    // A customer picked in the panel becomes current with terminal 1, as in the salesman's lookup,
    // and its lock state is then shown.
    connect(m_customerPanel, &login::ui::CustomerPanel::customerChosen, this, [this](const QString& code) {
        MusteriYukle(code, 1);
        showLockMessage();
    });
}

bool ProgramSession::passiveStop() {
    if (!m_window.loginState().loginSucceeded || !m_data->isProgramConnectionOpen())
        return false;
    // ProgramAktifMi returns a message only when this user's program is switched off; no message
    // means the run goes on.
    const auto message = login::ProgramAktifMi(m_data->dbSirket(), m_user.KullaniciTipi);
    if (!message)
        return false;
    core::ShowMessageDialog(*message, core::MessageAttention);
    // Because loginSucceeded is now false, later calls return false at the first check and never
    // show the message twice.
    m_window.loginState().loginSucceeded = false; // ends at once: no exit question, no logout
    return true;
}

// The services capture this session and point into the window, so they stay valid only while both
// live. db and loggedIn are read at each call.
login::PageServices ProgramSession::pageServices() {
    login::PageServices services;
    services.db = [this] { return m_data->dbSirket(); };
    services.user = &m_user;
    services.properties = &m_window.properties();
    services.loggedIn = [this] { return m_window.loginState().loginSucceeded; };
    return services;
}

ProgramSession::~ProgramSession() = default;

void ProgramSession::registerFirstShowSteps() {
    FirstShowSequence& steps = m_window.firstShow();
    // A failed or cancelled login returns Stop, and none of the later steps registered here run.
    steps.set(1, QStringLiteral("Giriş"), [this] { return showLogin() ? Outcome::Continue : Outcome::Stop; });
    steps.set(2, QStringLiteral("Şifre değişikliği"), [this] {
        // A mandatory change cannot be skipped here, but the step continues even when the dialog
        // is closed.
        if (m_window.loginState().passwordChangeRequired)
            showPasswordChange(true);
        return Outcome::Continue;
    });
    // The settings row can only be read after login, so it comes after steps 1 and 2. The
    // representative bar is filled in the same step.
    steps.set(4, QStringLiteral("Program ayarları"), [this] {
        applySettings(login::LoadProgramSettings(m_data->dbSirket(), m_window.properties()));
        showRepresentative();
        return Outcome::Continue;
    });
    // Stop only for a salesman who picked no customer (see chooseStartCustomer).
    steps.set(5, QStringLiteral("Cari seçimi"),
              [this] { return chooseStartCustomer() ? Outcome::Continue : Outcome::Stop; });
    steps.set(6, QStringLiteral("Program etkin mi"),
              [this] { return passiveStop() ? Outcome::Stop : Outcome::Continue; });
    steps.set(8, QStringLiteral("Plasiyer listesi"), [this] {
        m_salesmen = login::LoadSalesmanList(m_data->dbSirket());
        return Outcome::Continue;
    });
    steps.set(9, QStringLiteral("Ana makinaya bildir"), [this] {
        login::SupervisionLink& link = m_data->supervisionLink();
        // The identity line carries the salesman code for a salesman and the customer code for
        // anyone else.
        link.setIdentity(login::identityLine(m_user.isSalesman() ? m_user.PlasiyerKodu : m_user.CariKodu,
                                             m_user.TerninalNo, core::programVersion()));
        // With PYXHost set there is no announcement, and step 19 does not start the link timer
        // either.
        if (!m_window.properties().PYXHost)
            link.announce();
        return Outcome::Continue;
    });
    steps.set(13, QStringLiteral("Pencere başlığı"), [this] {
        if (!m_window.properties().Company.isEmpty())
            m_window.setWindowTitle(m_window.properties().Company);
        return Outcome::Continue;
    });
    // A dealer gets its rights and, under FaturaKilit, the invoice message when its state is "B".
    // A salesman may get the quick customer panel and sees the current customer's lock message.
    steps.set(17, QStringLiteral("Müşteri yetkileri ve kilitleri"), [this] {
        const core::TProperties& p = m_window.properties();
        if (!m_user.isSalesman()) {
            applyPermissions(m_data->YetkiYukle(m_user.CariKodu, m_user.TerninalNo));
            if (p.FaturaKilit && m_user.Durumu == QStringLiteral("B"))
                core::ShowMessageDialog(p.FaturaMesaj, core::MessageAttention);
        } else {
            if (p.SepetRehber_HizliCari) {
                m_customerPanel->show();
                m_customerPanel->RefreshCustomerPanel();
            }
            showLockMessage();
        }
        return Outcome::Continue;
    });
    steps.set(19, QStringLiteral("Ana makina bağlantı zamanlayıcısı"), [this] {
        if (!m_window.properties().PYXHost)
            m_data->supervisionLink().timer().start();
        return Outcome::Continue;
    });
}

bool ProgramSession::chooseStartCustomer() {
    // For a salesman the selection action is always enabled. A dealer gets it only with CokluCari
    // and sibling accounts.
    if (m_user.isSalesman()) {
        m_window.ackCariSecim()->setEnabled(true);
        // A salesman works for one customer at a time: without a choice there is nothing to do.
        const QString code =
            m_chooseCustomer ? m_chooseCustomer(kLookupCari, m_user.PlasiyerCariKisit, {}) : QString();
        if (code.isEmpty())
            return false;
        MusteriYukle(code, 1);
        return true;
    }
    if (m_window.properties().CokluCari && login::HasSiblingAccounts(m_data->dbSirket(), m_user.AyniCari))
        m_window.ackCariSecim()->setEnabled(true);
    return true;
}

void ProgramSession::ackCariSecimExecute() {
    // Does nothing before login, without a wired chooser, or when BaglantiKontrol reports no
    // connection.
    if (!m_window.loginState().loginSucceeded || !m_chooseCustomer || !m_data->BaglantiKontrol())
        return;
    if (m_user.isSalesman()) {
        const QString code = m_chooseCustomer(kLookupCari, m_user.PlasiyerCariKisit, {});
        if (!code.isEmpty())
            MusteriYukle(code, 1);
        showLockMessage(); // of the previous customer when the choice was cancelled
        return;
    }
    if (!m_window.properties().CokluCari)
        return;
    // The group code is bound, never written into the statement.
    const QString code =
        m_chooseCustomer(kLookupMusteri, {QStringLiteral("AND AYNICARI <> '' AND AYNICARI =:AYNIKOD")},
                         {{QStringLiteral("AYNIKOD"), m_user.AyniCari}});
    if (!code.isEmpty())
        MusteriYukle(code, m_user.TerninalNo);
}

void ProgramSession::showRepresentative() {
    const login::Representative representative =
        login::LoadRepresentative(m_data->dbSirket(), m_user.CariPlasiyerKodu);
    // Name and mail are joined with a dot. For example, name "Ali" with no mail gives
    // "Temsilciniz: Ali". A mobile alone gives just "Temsilciniz: ", and all three empty clear the
    // label.
    QStringList parts;
    for (const QString& part : {representative.name, representative.mail}) {
        if (!part.isEmpty())
            parts << part;
    }
    m_window.findChild<QLabel*>(QStringLiteral("lblTemsilciAdi"))
        ->setText(parts.isEmpty() && representative.mobile.isEmpty()
                      ? QString()
                      : QStringLiteral("Temsilciniz: ") + parts.join(QStringLiteral("  ·  ")));
    m_window.findChild<QLabel*>(QStringLiteral("lblTemsilciCep"))->setText(representative.mobile);
    // The chat button is visible only when the representative has a mobile number.
    m_window.findChild<QToolButton*>(QStringLiteral("btnTemsilciSohbet"))
        ->setVisible(!representative.mobile.isEmpty());
}

void ProgramSession::showLockMessage() {
    // States without a lock give an empty text and no dialog.
    const QString message = login::lockMessage(m_user.Durumu);
    if (!message.isEmpty())
        core::ShowMessageDialog(message, core::MessageAttention);
}

bool ProgramSession::showLogin() {
    login::ui::TfrmGirisEkrani window(*m_data, m_window.properties(), m_user, m_window.loginState(),
                                      m_preloader, &m_window);
    // Without workstation setup the login window is never shown, and the first show stops at step
    // 1.
    if (!window.hasWorkstationSetup()) {
        core::ShowMessageDialog(QStringLiteral("Terminal Ayarları bulunamadı..."), core::MessageAttention);
        return false;
    }
    // A customer chosen during login goes through MusteriYukle, so the window shows it before the
    // first show goes on.
    window.setCustomerLoader([this](const QString& code, int terminal) { MusteriYukle(code, terminal); });
    window.setUpdateCheck(m_updateCheck);
    window.exec();
    // The result comes from the shared login state, not from exec's return value.
    return m_window.loginState().loginSucceeded;
}

void ProgramSession::showPasswordChange(bool mandatory) {
    // With the program connection closed no dialog opens, even when the change is mandatory.
    if (!m_data->isProgramConnectionOpen())
        return;
    login::ui::TfrmUserPasswordChange window(m_data->dbSirket(), m_user, mandatory, &m_window);
    window.exec();
}

void ProgramSession::MusteriYukle(const QString& code,
                                  int /*terminal: the status bar shows the user's own*/) {
    // loadCustomerCard fills m_user, and the next lines read the name and status texts from it.
    login::loadCustomerCard(m_data->dbSirket(), m_user, code);
    m_window.findChild<QLabel*>(QStringLiteral("lblMusteriAdi"))
        ->setText(m_user.Cariisim + m_window.properties().EkBilgi);
    const QStringList panels = login::customerStatusTexts(m_user);
    // Panel i gets text i, so the number of panels written follows the list's length.
    for (int i = 0; i < panels.size(); ++i)
        m_window.statusPanel(i)->setText(panels.at(i));
    Q_EMIT customerChanged(code);
}

void ProgramSession::applySettings(const login::ScreenSettings& screen) {
    const core::TProperties& p = m_window.properties();
    m_window.setToolButtonVisible(QStringLiteral("btnTaccat"), screen.katalogVisible);
    if (!screen.katalogName.isEmpty())
        m_window.toolButton(QStringLiteral("btnTaccat"))->setText(screen.katalogName);
    // Status panel 5 holds the program information from the settings row.
    m_window.statusPanel(5)->setText(screen.prgBilgi);
    m_window.setToolButtonVisible(QStringLiteral("btnKampanya"), p.KampanyaSekmesi);
    m_window.setToolButtonVisible(QStringLiteral("btnIade"), screen.iadeAktif);
    m_window.setToolButtonVisible(QStringLiteral("btnSanalPos"), p.SanalPos);
    m_window.findChild<QWidget*>(QStringLiteral("pnlMusteriAdi"))->setVisible(screen.musteriIsim);
    m_window.setAskAboutBasket(p.IsSepetSorgu);
    m_window.setDarkenBehindModals(p.EkrarKarartma);
    // Whatever the row: what the user's kind shows.
    m_window.setToolButtonVisible(QStringLiteral("btnSatisDestek"), m_user.KullaniciTipi == 2);
    // This only turns the salesman buttons on and never hides them here.
    if (m_user.isSalesman()) {
        m_window.setToolButtonVisible(QStringLiteral("btnPlasiyer"), true);
        m_window.setToolButtonVisible(QStringLiteral("btnMusteriBilgi"), true);
    }
    Q_EMIT settingsLoaded(screen);
}

void ProgramSession::applyPermissions(const login::TDataListeModul::Permissions& permissions) {
    // Without a rights row nothing changes, and btnSanalPos keeps the SanalPos setting from
    // applySettings. For example, with SanalPos true and a row with posKullanim false, the button
    // is hidden.
    if (!permissions.found)
        return;
    m_window.setToolButtonVisible(QStringLiteral("btnSanalPos"), permissions.posKullanim);
    Q_EMIT permissionsLoaded(permissions);
}

} // namespace app
