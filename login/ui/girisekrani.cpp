/*
 * Implements the login dialog and the remote-support launcher. The constructor builds the logo
 * header, links, code and password fields, the two boxes and the buttons, then applies the
 * workstation setup read from the ini file. showEvent refills the fields from LoginMemory and arms
 * the guard. Both buttons end in the overridden done(), which runs the update check or tryLogin,
 * saves the remembered fields, and closes only when allowed. tryLogin turns the data module's
 * answer into user state on success, or into a message through reactionTo. m_guardArmed stops
 * done's work from running before the first show or while it is already running.
 */
#include "girisekrani.h"

#include "login/loginmemory.h"
#include "login/loginpicture.h"
#include "preloader.h"
#include "transfer.h"

#include "core/prompts.h"
#include "core/utilities.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

namespace login::ui {
namespace {

// What the window says to each answer of the login, and whether it then stays open.
struct Reaction {
    QString message;
    // True keeps the dialog open for another attempt, with focus on the password field.
    bool staysOpen;
};

// Only VeritabaniAcilamadi and SifreYanlis keep the window open. Unlisted codes give no message
// and let it close.
Reaction reactionTo(int code) {
    switch (code) {
    case TDataListeModul::VeritabaniAcilamadi:
        return {QStringLiteral("Veritabanına bağlanılamadı,Daha sonra tekrar deneyiniz..."), true};
    case TDataListeModul::TanimHatasi:
        return {QStringLiteral("Tanımlamalarınızla ilgili bir problem var. Satıcınızı arayın"), false};
    case TDataListeModul::AnaMakinaYok:
        return {QStringLiteral(
                    "Ana makinaya ulaşılamadı... Internet bağlantınızı kontrol edin,yada Satıcı firma ile "
                    "görüşünüz.."),
                false};
    case TDataListeModul::KullaniciReddedildi:
        return {QStringLiteral("Bu kullanıcı kodu ile giriş yapamazsınız..."), false};
    case TDataListeModul::SifreYanlis:
        return {QStringLiteral("Şifreniz yanlış tekrar deneyiniz..."), true};
    case TDataListeModul::TerminalYok:
        return {QStringLiteral("Terminal Ayarları bulunamadı..."), false};
    default:
        return {QString(), false};
    }
}

QLabel* linkLabel(const QString& name, const QString& text, QWidget* parent) {
    // The "#" target is never followed; the caller reacts to linkActivated.
    auto* label = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(text), parent);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    return label;
}

} // namespace

void startRemoteSupport() {
    startRemoteSupport(QCoreApplication::applicationDirPath());
}

void startRemoteSupport(const QString& programFolder) {
#ifdef Q_OS_WIN
    const QString program = QStringLiteral("pyxyazilimCMXD.exe");
#else
    const QString program = QStringLiteral("pyxyazilimCMXD");
#endif
    // The working folder is also set to the program folder. The returned success flag is not
    // checked.
    QProcess::startDetached(QDir(programFolder).filePath(program), {}, programFolder);
}

TfrmGirisEkrani::TfrmGirisEkrani(TDataListeModul& data, core::TProperties& properties, TProgramUser& user,
                                 LoginState& state, TfrmPreloader* preloader, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_data(data)
    , m_properties(properties)
    , m_user(user)
    , m_state(state)
    , m_preloader(preloader)
    , m_setup(WorkstationSetup::read(properties.iniPath())) {
    setObjectName(QStringLiteral("frmGirisEkrani"));
    setWindowTitle(QStringLiteral("Kullanıcı Girişi"));
    // Fixed 370 x 463. The 170 px header holds the 148 px logo, then the caption row.
    setFixedSize(370, 463);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("pnlUst"));
    top->setFixedHeight(170);
    // The object-name selector keeps the dark background on the header itself, not its children;
    // labels inside it get white text.
    top->setStyleSheet(QStringLiteral("QWidget#pnlUst { background: #0e2a48; } QLabel { color: white; }"));
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 4);
    topLayout->setSpacing(0);
    m_imageLogo = new QLabel(top);
    m_imageLogo->setObjectName(QStringLiteral("ImageLogo"));
    m_imageLogo->setAlignment(Qt::AlignCenter);
    m_imageLogo->setScaledContents(true);
    m_imageLogo->setFixedSize(370, 148);
    topLayout->addWidget(m_imageLogo);
    auto* captionRow = new QHBoxLayout;
    captionRow->setContentsMargins(10, 0, 10, 0);
    auto* maker = new QLabel(QStringLiteral("PYX YAZILIM"), top);
    maker->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 11px;"));
    captionRow->addWidget(maker);
    captionRow->addStretch();
    auto* version = new QLabel(QStringLiteral("Versiyon: ") + core::programVersion(), top);
    version->setObjectName(QStringLiteral("lblVersiyon"));
    version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    captionRow->addWidget(version);
    topLayout->addLayout(captionRow);
    root->addWidget(top);

    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("pnlSecim"));
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(28, 14, 28, 18);
    bodyLayout->setSpacing(10);
    auto* links = new QHBoxLayout;
    auto* portCheck = linkLabel(QStringLiteral("lblPortKontrol"), QStringLiteral("Port Kontrol"), body);
    auto* help = linkLabel(QStringLiteral("LinkLabel"), QStringLiteral("Yardım"), body);
    connect(portCheck, &QLabel::linkActivated, this, &TfrmGirisEkrani::lblPortKontrolClick);
    connect(help, &QLabel::linkActivated, this, [] { startRemoteSupport(); });
    links->addWidget(portCheck);
    links->addStretch();
    links->addWidget(help);
    bodyLayout->addLayout(links);
    m_lblTerminal = new QLabel(body);
    m_lblTerminal->setObjectName(QStringLiteral("lblTerminal"));
    m_lblTerminal->setStyleSheet(QStringLiteral("color: #2D69C0; font-weight: bold;"));
    bodyLayout->addWidget(m_lblTerminal);

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(10);
    m_edtKullaniciKodu = new QLineEdit(body);
    m_edtKullaniciKodu->setObjectName(QStringLiteral("edtKullaniciKodu"));
    m_edtKullaniciSifre = new QLineEdit(body);
    m_edtKullaniciSifre->setObjectName(QStringLiteral("edtKullaniciSifre"));
    m_edtKullaniciSifre->setEchoMode(QLineEdit::Password);
    for (QLineEdit* edit : {m_edtKullaniciKodu, m_edtKullaniciSifre})
        edit->setMinimumHeight(28);
    form->addRow(QStringLiteral("Kullanıcı Kodu"), m_edtKullaniciKodu);
    form->addRow(QStringLiteral("Kullanıcı Şifresi"), m_edtKullaniciSifre);
    bodyLayout->addLayout(form);

    auto* boxes = new QHBoxLayout;
    m_chkLocal = new QCheckBox(QStringLiteral("Local"), body);
    m_chkLocal->setObjectName(QStringLiteral("chkLocal"));
    m_chkSifre = new QCheckBox(QStringLiteral("Şifremi Hatırla"), body);
    m_chkSifre->setObjectName(QStringLiteral("chkSifre"));
    boxes->addWidget(m_chkLocal);
    boxes->addStretch();
    boxes->addWidget(m_chkSifre);
    bodyLayout->addLayout(boxes);
    bodyLayout->addStretch();

    auto* buttons = new QHBoxLayout;
    auto* login = new QPushButton(QStringLiteral("Giriş"), body);
    login->setObjectName(QStringLiteral("btnEvet"));
    // Being the default button, Giriş fires on Enter in the password field, which the event filter
    // lets through.
    login->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Vazgeç"), body);
    cancel->setObjectName(QStringLiteral("btnHayir"));
    for (QPushButton* button : {login, cancel})
        button->setMinimumSize(110, 32);
    // Both buttons end in the overridden done(), so all login handling runs there.
    connect(login, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addStretch();
    buttons->addWidget(login);
    buttons->addSpacing(10);
    buttons->addWidget(cancel);
    buttons->addStretch();
    bodyLayout->addLayout(buttons);
    root->addWidget(body, 1);

    // Creation: the workstation's set-up decides the login mode, terminal and bound user code.
    if (m_setup) {
        m_user.TerninalNo = m_setup->terminalNo;
        m_user.KullaniciKodu = m_setup->bayiKodu;
        m_chkLocal->setVisible(m_setup->girisSekli == TDataListeModul::PlasiyerGirisi);
    }
    // The filter on these four widgets is what makes Enter move to the next field.
    for (QWidget* child :
         {static_cast<QWidget*>(m_edtKullaniciKodu), static_cast<QWidget*>(m_edtKullaniciSifre),
          static_cast<QWidget*>(m_chkLocal), static_cast<QWidget*>(m_chkSifre)})
        child->installEventFilter(this);
}

// Runs on every show, so reopening the window reloads the remembered values and drops anything
// typed before.
void TfrmGirisEkrani::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    loadPicture();
    const LoginMemory memory = LoginMemory::read(m_properties.iniPath());
    m_edtKullaniciKodu->setText(memory.userCode);
    m_chkLocal->setChecked(memory.local);
    m_chkSifre->setChecked(memory.rememberPassword);
    m_lblTerminal->setText(QStringLiteral("Terminal : %1").arg(m_user.TerninalNo));
    // With a user code remembered, focus goes straight to the password.
    m_edtKullaniciSifre->setText(memory.rememberPassword ? memory.password : QString());
    (memory.userCode.isEmpty() ? m_edtKullaniciKodu : m_edtKullaniciSifre)->setFocus();
    // Armed only here, so a done() call before the first show closes at once without a login
    // attempt.
    m_guardArmed = true;
}

void TfrmGirisEkrani::loadPicture() {
    QPixmap picture;
    if (m_properties.GirisResmi) {
        // Falls back to the built-in picture when no picture is wanted, fetchLoginPicture returns
        // an empty path, or the file does not load.
        const QString file = fetchLoginPicture(m_properties.CompanyWeb, resolveMediaFolder());
        if (!file.isEmpty())
            picture.load(file);
    }
    if (picture.isNull())
        picture = QIcon(QStringLiteral(":/login/pictures/giris.svg")).pixmap(740, 300);
    m_imageLogo->setPixmap(picture);
}

void TfrmGirisEkrani::lblPortKontrolClick() {
    TfrmTransfer dialog(m_properties, this);
    dialog.exec();
}

bool TfrmGirisEkrani::eventFilter(QObject* watched, QEvent* event) {
    // Enter in a field moves on to the next one, as users of the login window are used to.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The password field is left out so Enter there reaches the default Giriş button.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && watched != m_edtKullaniciSifre) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmGirisEkrani::done(int result) {
    // A close asked for while the answer is being handled passes straight through.
    if (!m_guardArmed) {
        QDialog::done(result);
        return;
    }
    m_guardArmed = false;
    // Cleared first, so every path except a successful tryLogin leaves the flag false.
    m_state.loginSucceeded = false;
    if (m_preloader)
        m_preloader->showCentred();
    // The destructor runs on every return, including the early one that keeps the window open. So
    // the guard is re-armed and the preloader hidden on each path.
    struct Rearm {
        TfrmGirisEkrani* window;
        ~Rearm() {
            window->m_guardArmed = true;
            if (window->m_preloader)
                window->m_preloader->hide();
        }
    } rearm{this};

    // The Local choice is applied before any login attempt, and also on cancel.
    m_properties.SetLocalConnection(m_chkLocal->isChecked());
    // The update check is consulted only for Giriş, and either callback may be unset.
    if (result == QDialog::Accepted && m_updateCheck.newerVersion && m_updateCheck.newerVersion()) {
        if (m_preloader)
            m_preloader->hide();
        if (m_updateCheck.runUpdate)
            m_updateCheck.runUpdate();
        result = QDialog::Rejected; // no login: the login flag stays false
    } else if (result == QDialog::Accepted && !tryLogin()) {
        // The window stays open and nothing is saved; Rearm restores the guard.
        return;
    }
    // Reached on cancel, after an update, and after any answer that closes the window, so these
    // choices are written every time.
    const LoginMemory::Saved saved = LoginMemory::writeBoxes(
        m_properties.iniPath(), m_edtKullaniciKodu->text().trimmed(), m_chkLocal->isChecked(),
        m_chkSifre->isChecked(), m_edtKullaniciSifre->text());
    if (!saved.file)
        tellLoginMemoryNotSaved();
    // Static, so this notice appears once per program run across all windows, unlike the
    // per-window ini notice.
    static bool toldOnce = false;
    if (!saved.password && !toldOnce) {
        toldOnce = true;
        core::ShowMessageDialog(
            QStringLiteral("Bu bilgisayarda şifre saklama hizmeti bulunmadığı için şifreniz "
                           "hatırlanmayacak."),
            core::MessageAttention);
    }
    QDialog::done(result);
}

void TfrmGirisEkrani::tellLoginMemoryNotSaved() {
    if (m_toldNotSaved)
        return;
    m_toldNotSaved = true;
    core::ShowMessageDialog(QStringLiteral("Giriş bilgileri kaydedilemedi: %1 dosyasına yazılamıyor.")
                                .arg(QDir::toNativeSeparators(m_properties.iniPath())),
                            core::MessageAttention);
}

bool TfrmGirisEkrani::tryLogin() {
    const QString code = m_edtKullaniciKodu->text().trimmed();
    const QString password = m_edtKullaniciSifre->text();
    // With no setup, salesman login is assumed.
    const int mode = m_setup ? m_setup->girisSekli : TDataListeModul::PlasiyerGirisi;
    const int answer = m_data.KullaniciGirisTest(code, password, mode, false);
    if (answer == TDataListeModul::GirisKabul) {
        // A failed write only warns; the login still succeeds.
        if (!LoginMemory::writeSuccess(m_properties.iniPath(), code, m_user.TerninalNo))
            tellLoginMemoryNotSaved();
        m_user.KullaniciKodu = code;
        m_state.loginSucceeded = true;
        // The customer loader runs only for customer-mode logins, and only if one was set.
        if (mode == TDataListeModul::MusteriGirisi && m_loadCustomer)
            m_loadCustomer(code, m_user.TerninalNo);
        // Compares the password exactly as typed, untrimmed.
        m_state.passwordChangeRequired = password == kInitialPassword;
        return true;
    }
    const Reaction reaction = reactionTo(answer);
    if (!reaction.message.isEmpty())
        core::ShowMessageDialog(reaction.message, core::MessageAttention);
    if (reaction.staysOpen)
        m_edtKullaniciSifre->setFocus();
    // Answers that close the window return true, so done() saves and closes with loginSucceeded
    // still false.
    return !reaction.staysOpen;
}

} // namespace login::ui
