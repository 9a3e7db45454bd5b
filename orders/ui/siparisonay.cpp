/*
 * Shows the pending orders from OrderApproval in a read-only grid, with the order count and total
 * in a footer. The list is read again when the page is shown, when the "Kilitliler Gelmesin" box
 * is clicked, and on a one-minute timer that runs only for users with SiparisMessage. A read that
 * succeeds also announces the last order with a sound and a desktop alert, unless the page is
 * visible in the active window. Actions work on the grid's focused row. They open the order's
 * detail, lock or unlock it through TfrmSiparisKilit, and retry a failed transfer through
 * TfrmHataAciklama. They can also hand the selected orders to the transfer hook or copy the
 * customer code. Every dialog goes through runDialog, so a hook can drive it before exec. After an
 * action, reopenList reads the list again without announcing.
 */
#include "siparisonay.h"

#include "core/displayformat.h"
#include "core/prompts.h"
#include "core/ui/desktopalert.h"
#include "core/ui/readonlygrid.h"
#include "sound.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace orders::ui {

namespace {

// The timer interval in milliseconds, so 60000 is one minute between timed reads.
constexpr int kRefreshInterval = 60000;
// The property name that buildTopBar sets to true on each of its check boxes.
const char* const kKeepState = "kalici"; // check boxes whose state the program keeps between runs

} // namespace

// ---- The page -------------------------------------------------------------------------------------------

SiparisOnayPage::SiparisOnayPage(OrderApprovalContext context, QWidget* parent)
    : QWidget(parent)
    , m_context(std::move(context))
    , m_model(new SiparisOnayModel(this)) {
    setObjectName(QStringLiteral("tabSiparisOnay"));
    setWindowTitle(QStringLiteral("Sipariş Onay"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(buildTopBar());

    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("grdSiparisOnay"));
    m_grid->setModel(m_model);
    core::ui::GridLook look;
    look.headerHeight = 32;
    core::ui::setUpReadOnlyGrid(m_grid, m_model->columns(), look);
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grid->setIconSize(QSize(16, 16));
    // A double click on empty grid space gives an invalid index and opens nothing.
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            actSiparisAc();
    });
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The transfer hook's presence is checked again on every popup, not only when the menu is
        // built.
        m_mnNetsisAktar->setEnabled(bool(m_context.transfer));
        m_menu->popup(m_grid->viewport()->mapToGlobal(at));
    });
    layout->addWidget(m_grid, 1);

    auto* footer = new QFrame;
    footer->setObjectName(QStringLiteral("pnlSiparisOnayAlt"));
    footer->setFrameShape(QFrame::StyledPanel);
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(8, 2, 8, 2);
    m_lblAdet = new QLabel;
    m_lblAdet->setObjectName(QStringLiteral("lblSiparisAdet"));
    m_lblTutar = new QLabel;
    m_lblTutar->setObjectName(QStringLiteral("lblSiparisTutar"));
    QFont bold = m_lblTutar->font();
    bold.setBold(true);
    m_lblAdet->setFont(bold);
    m_lblTutar->setFont(bold);
    footerRow->addWidget(m_lblAdet);
    footerRow->addStretch();
    footerRow->addWidget(m_lblTutar);
    layout->addWidget(footer);

    // The timer is created stopped. Only applyUserRights starts it, at the end of the constructor.
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("tmrSiparisOnay"));
    m_timer->setInterval(kRefreshInterval);
    connect(m_timer, &QTimer::timeout, this, [this] { actYenile(); });

    // This order is needed. The top bar with m_chkKilit and the grid must exist before anything
    // can read the list, and the timer must exist before applyUserRights looks at it.
    buildMenu();
    refreshFooter();
    applyUserRights();
}

QWidget* SiparisOnayPage::buildTopBar() {
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    // Each button gets a fixed minimum size and is added to the row. Its handler can be a lambda
    // or a member function pointer, since connect takes either.
    const auto button = [&](const char* name, const QString& text, auto work) {
        auto* b = new QPushButton(text);
        b->setObjectName(QLatin1String(name));
        b->setMinimumWidth(96);
        b->setMinimumHeight(28);
        connect(b, &QPushButton::clicked, this, work);
        row->addWidget(b);
        return b;
    };
    button("btnYenile", QStringLiteral("Yenile"), [this] { actYenile(); });
    button("btnSiparisAc", QStringLiteral("Sipariş Aç"), &SiparisOnayPage::actSiparisAc);
    button("btnKilit", QStringLiteral("Kilitle / Aç"), &SiparisOnayPage::actKilitle)->setIcon(lockIcon());
    // The order merge lives above this module: without its hook the button stays visibly disabled.
    button("btnSiparisIrsaliyelestir", QStringLiteral("Sipariş İrsaliyeleştirme"), [this] {
        if (m_context.openMerge)
            m_context.openMerge();
    })->setEnabled(bool(m_context.openMerge));
    row->addSpacing(24);
    // Every box starts checked. It is marked with kKeepState, so the program can keep and restore
    // its state between runs.
    const auto box = [&](const char* name, const QString& text) {
        auto* b = new QCheckBox(text);
        b->setObjectName(QLatin1String(name));
        b->setChecked(true);
        b->setProperty(kKeepState, true);
        row->addWidget(b);
        return b;
    };
    m_chkKilit = box("chkKilit", QStringLiteral("Kilitliler Gelmesin"));
    m_chkSes = box("chkSes", QStringLiteral("Ses"));
    m_chkMesaj = box("chkMesaj", QStringLiteral("Mesaj"));
    // Only the user's own click reads the list again: restoring the kept state at start must not.
    connect(m_chkKilit, &QCheckBox::clicked, this, [this] { actYenile(); });
    row->addStretch();
    return bar;
}

void SiparisOnayPage::buildMenu() {
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("pmSiparisOnay"));
    const auto entry = [this](const char* name, const QString& text, auto work) {
        QAction* act = m_menu->addAction(text);
        act->setObjectName(QLatin1String(name));
        connect(act, &QAction::triggered, this, work);
        return act;
    };
    entry("mnHataGoster", QStringLiteral("Hata  Göster"), &SiparisOnayPage::mnHataGosterClick);
    m_mnNetsisAktar = entry("mmNetsisAktar", QStringLiteral("Netsis'e Aktar ve Yazdır"),
                            &SiparisOnayPage::mnNetsisAktarClick);
    m_mnNetsisAktar->setEnabled(bool(m_context.transfer));
    m_menu->addSeparator();
    QAction* copy = entry("mnCariKoduKopyala", QStringLiteral("Cari Kodu kopyala"),
                          &SiparisOnayPage::mnCariKoduKopyalaClick);
    copy->setIcon(QIcon(QStringLiteral(":/core/icons/kopyala.svg")));
}

void SiparisOnayPage::applyUserRights() {
    // With no user, or a user without SiparisMessage, the timer is stopped. A running timer is not
    // restarted, so its countdown is not reset.
    if (m_context.user && m_context.user->SiparisMessage) {
        if (!m_timer->isActive())
            m_timer->start();
    } else {
        m_timer->stop();
    }
}

void SiparisOnayPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Each show reads the list again, and it may announce, when the context's mayLoad allows it.
    if (m_context.mayLoad())
        actYenile();
}

// ---- Reading and announcing
// --------------------------------------------------------------------------------

void SiparisOnayPage::readList() {
    // The focused order number is remembered before the reload, so the focus can follow the same
    // order to its new row.
    const int row = focusedRow();
    const QVariant focused = row >= 0 ? m_model->value(row, QStringLiteral("siparis_no")) : QVariant();
    // The state of the "Kilitliler Gelmesin" box is passed to the query on every read.
    m_model->setResult(OrderApproval(m_context.db()).pendingOrders(m_chkKilit->isChecked()));
    refreshFooter();
    // On an empty result the footer still shows zero, but no current index is set.
    if (m_model->rowCount() == 0)
        return;
    // qMax turns any negative row from rowOf into 0. When the remembered order is gone, or nothing
    // was focused, the focus falls to the first row.
    const int target = qMax(0, m_model->rowOf(focused));
    m_grid->setCurrentIndex(m_model->index(target, m_model->columnOf(QStringLiteral("siparis_no"))));
}

// Returns false when the read throws, and then it skips announce, so a failed read neither moves
// the focus nor rings.
bool SiparisOnayPage::actYenile() {
    try {
        readList();
    } catch (const std::exception&) { // the next refresh tries again; the list keeps what it showed
        return false;
    }
    announce();
    return true;
}

// Used after the page's own actions. It reads like actYenile but never announces, and it swallows
// the same exceptions.
void SiparisOnayPage::reopenList() {
    try {
        readList();
    } catch (const std::exception&) { // as a refresh: the list keeps what it showed
    }
}

void SiparisOnayPage::announce() {
    // The windowActive hook, when set, replaces the real active-window check. The announcement
    // happens only when the user is not looking at the page.
    const bool active = m_context.windowActive ? m_context.windowActive() : window()->isActiveWindow();
    if (active && isVisible())
        return;
    const int count = m_model->rowCount();
    if (count == 0)
        return;
    // With 5 rows the focus goes to row 4. The alert text is row 4's cari_kodu and cari_isim, and
    // 5 is passed as the count.
    const int last = count - 1;
    m_grid->setCurrentIndex(m_model->index(last, m_model->columnOf(QStringLiteral("siparis_no"))));
    if (m_chkSes->isChecked()) {
        // The playSound hook, when set, takes the place of the shared notification sound.
        if (m_context.playSound)
            m_context.playSound();
        else
            NotificationSound::instance().play();
    }
    if (m_chkMesaj->isChecked()) {
        const QString message = m_model->text(last, QStringLiteral("cari_kodu")) + QLatin1Char(' ') +
                                m_model->text(last, QStringLiteral("cari_isim"));
        // The showAlert hook, when set, takes the place of the desktop popup. The popup gets the
        // count as text, plus the alertClicked callback.
        if (m_context.showAlert)
            m_context.showAlert(message, count);
        else
            core::ui::DesktopAlert::PopupMessage(message, QString::number(count), m_context.alertClicked);
    }
}

void SiparisOnayPage::refreshFooter() {
    // Both labels are rewritten from the model after every read, so footerText always reflects the
    // last successful read.
    m_lblAdet->setText(QStringLiteral("Sipariş Sayısı : %1").arg(m_model->rowCount()));
    m_lblTutar->setText(QStringLiteral("Toplam Tutar : %1")
                            .arg(core::formatNumber(m_model->totalAmount(), QStringLiteral("###,##0.00"))));
}

QString SiparisOnayPage::footerText() const {
    return m_lblAdet->text() + QStringLiteral("  ") + m_lblTutar->text();
}

bool SiparisOnayPage::hasRows() const {
    return m_model->rowCount() > 0;
}

int SiparisOnayPage::focusedRow() const {
    const QModelIndex current = m_grid->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// Only fully selected rows count. The rows are sorted first, so the order numbers follow the
// grid's order and not the order of clicking.
QList<int> SiparisOnayPage::selectedOrders() const {
    QList<int> rows;
    for (const QModelIndex& index : m_grid->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    QList<int> orders;
    for (int row : std::as_const(rows))
        orders << m_model->value(row, QStringLiteral("siparis_no")).toInt();
    return orders;
}

int SiparisOnayPage::runDialog(QDialog& dialog) {
    // The hook sees the built dialog before exec, so it can fill in or press its controls.
    if (m_dialogHook)
        m_dialogHook(dialog);
    return dialog.exec();
}

// ---- Actions --------------------------------------------------------------------------------------------

void SiparisOnayPage::actSiparisAc() {
    const int row = focusedRow();
    if (!hasRows() || row < 0)
        return;
    // Only the value "H" lets the order open. Any other value, including an empty one, is treated
    // as locked.
    if (m_model->text(row, QStringLiteral("kilitli")) != QLatin1String("H")) {
        core::ShowMessageDialog(QStringLiteral("Sipariş Kilitlenmiş işlem yapamazsınız..."),
                                core::MessageAttention);
        return;
    }
    // Without the openDetail hook nothing opens and the list is not read again.
    if (!m_context.openDetail)
        return;
    m_context.openDetail(m_model->value(row, QStringLiteral("siparis_no")).toInt());
    reopenList();
}

void SiparisOnayPage::actKilitle() {
    const int row = focusedRow();
    if (!hasRows() || row < 0)
        return;
    // The dialog starts in unlock mode only when kilitli is "E". It gets an empty user code when
    // there is no user.
    TfrmSiparisKilit dialog(m_context.db(), m_model->value(row, QStringLiteral("siparis_no")).toInt(),
                            m_model->text(row, QStringLiteral("kilitli")) == QLatin1String("E"),
                            m_model->text(row, QStringLiteral("KILIT_ACIKLAMA")),
                            m_context.user ? m_context.user->KullaniciKodu : QString(), this);
    // A cancelled dialog leaves the list as it is. Only an accepted one reads it again.
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    reopenList();
}

void SiparisOnayPage::mnHataGosterClick() {
    const int row = focusedRow();
    // Only a row whose onayKodu is "X" has an error text to show. Other rows do nothing.
    if (!hasRows() || row < 0 || m_model->onayKodu(row) != QLatin1String("X"))
        return;
    TfrmHataAciklama dialog(m_context.db(), m_model->value(row, QStringLiteral("siparis_no")).toInt(),
                            m_model->text(row, QStringLiteral("HATAACK")), this);
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    reopenList();
}

void SiparisOnayPage::mnNetsisAktarClick() {
    if (!m_context.transfer || !hasRows())
        return;
    QList<int> orders = selectedOrders();
    // When no whole row is selected, the focused row's order is transferred alone.
    if (orders.isEmpty() && focusedRow() >= 0)
        orders << m_model->value(focusedRow(), QStringLiteral("siparis_no")).toInt();
    if (orders.isEmpty())
        return;
    // No refresh may change the list under a running transfer.
    const bool timed = m_timer->isActive();
    m_timer->stop();
    m_context.transfer(orders);
    // The timer is restarted only if it was running before. This way a user without SiparisMessage
    // never gets a timer from a transfer.
    if (timed)
        m_timer->start();
    // After a transfer the list is read and announced like a timed refresh.
    actYenile();
}

void SiparisOnayPage::mnCariKoduKopyalaClick() {
    const int row = focusedRow();
    if (hasRows() && row >= 0)
        QApplication::clipboard()->setText(m_model->text(row, QStringLiteral("cari_kodu")));
}

// ---- Lock dialog ----------------------------------------------------------------------------------------

TfrmSiparisKilit::TfrmSiparisKilit(QSqlDatabase db, int siparisNo, bool kilitli, const QString& kilitAciklama,
                                   const QString& kullanici, QWidget* parent)
    : QDialog(parent)
    , m_orders(std::move(db))
    , m_siparisNo(siparisNo)
    , m_kilitli(kilitli)
    , m_kullanici(kullanici)
    , m_sifre(new QLineEdit)
    , m_sebep(new QLineEdit) {
    setObjectName(QStringLiteral("TfrmSiparisKilit"));
    // The title, like btnTamamClick, depends on whether the order was already locked when the
    // dialog opened.
    setWindowTitle(kilitli ? QStringLiteral("Sipariş Kilit Aç") : QStringLiteral("Sipariş Kilitle"));
    setWindowIcon(lockIcon());

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* picture = new QLabel;
    picture->setPixmap(lockIcon().pixmap(QSize(40, 40), devicePixelRatioF()));
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    picture->setMinimumWidth(52);
    top->addWidget(picture);

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* no = new QLineEdit(QString::number(siparisNo));
    no->setObjectName(QStringLiteral("edtSiparisNo"));
    no->setReadOnly(true);
    no->setFocusPolicy(Qt::NoFocus);
    no->setMaximumWidth(120);
    m_sifre->setObjectName(QStringLiteral("edtSifre"));
    m_sifre->setEchoMode(QLineEdit::Password);
    m_sebep->setObjectName(QStringLiteral("edtKilitSebebi"));
    m_sebep->setMaxLength(150);
    // The text is cut to the same 150 characters as the field's maximum, so a longer stored reason
    // still loads.
    m_sebep->setText(kilitAciklama.left(150));
    m_sebep->setReadOnly(kilitli); // the reason belongs to whoever locked it
    m_sebep->setMinimumWidth(260);
    form->addRow(QStringLiteral("Sipariş No"), no);
    form->addRow(QStringLiteral("Şifre"), m_sifre);
    form->addRow(QStringLiteral("Kilit Sebebi"), m_sebep);
    top->addLayout(form, 1);
    layout->addLayout(top);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("Tamam"));
    ok->setObjectName(QStringLiteral("btnTamam"));
    ok->setDefault(true);
    ok->setIcon(QIcon(QStringLiteral(":/core/icons/olumlu.svg")));
    auto* cancel = new QPushButton(QStringLiteral("İptal"));
    cancel->setObjectName(QStringLiteral("btnIptal"));
    cancel->setIcon(QIcon(QStringLiteral(":/core/icons/vazgec.svg")));
    connect(ok, &QPushButton::clicked, this, [this] { btnTamamClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    m_sifre->setFocus();
    // The fixed size comes from the finished layout, so the size hint must be taken after all rows
    // have been added.
    setFixedSize(sizeHint());
}

bool TfrmSiparisKilit::btnTamamClick() {
    const QString sifre = m_sifre->text();
    // An empty password writes nothing and keeps the dialog open. It returns false like a refusal.
    if (sifre.isEmpty()) {
        m_sifre->setFocus();
        return false;
    }
    // In lock mode any result other than TakenByOther counts as locked. The dialog accepts in both
    // cases, so the page reads the list again.
    if (!m_kilitli) {
        if (m_orders.lock(m_siparisNo, sifre, m_sebep->text(), m_kullanici) ==
            OrderApproval::LockResult::TakenByOther) {
            m_sonuc = Sonuc::BaskasiKilitledi;
            core::ShowMessageDialog(QStringLiteral("Sipariş başka bir kullanıcı tarafından kilitlendi."),
                                    core::MessageAttention);
        } else {
            m_sonuc = Sonuc::Kilitlendi;
            core::ShowMessageDialog(QStringLiteral("Sipariş İşleme Kilitlenmiştir.."), core::MessagePositive);
        }
        accept();
        return true;
    }
    // In unlock mode only WrongPassword keeps the dialog open, with the password selected for
    // retyping. Any other result counts as unlocked.
    if (m_orders.unlock(m_siparisNo, sifre) == OrderApproval::UnlockResult::WrongPassword) {
        core::ShowMessageDialog(QStringLiteral("Girdiğiniz şifre hatalı"), core::MessageAttention);
        m_sifre->selectAll();
        m_sifre->setFocus();
        return false;
    }
    m_sonuc = Sonuc::KilidiAcildi;
    core::ShowMessageDialog(QStringLiteral("Sipariş Kilidi Açılmıştır.."), core::MessagePositive);
    accept();
    return true;
}

// ---- Failed transfer dialog
// -----------------------------------------------------------------------------------

TfrmHataAciklama::TfrmHataAciklama(QSqlDatabase db, int siparisNo, const QString& hataAck, QWidget* parent)
    : QDialog(parent)
    , m_orders(std::move(db))
    , m_siparisNo(siparisNo) {
    setObjectName(QStringLiteral("TfrmHataAciklama"));
    setWindowTitle(QStringLiteral("Hata Açıklama Ekranı"));
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Sipariş No : %1").arg(siparisNo));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    auto* text = new QPlainTextEdit(hataAck);
    text->setObjectName(QStringLiteral("mmHataAck"));
    text->setReadOnly(true);
    layout->addWidget(text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* retry = new QPushButton(QStringLiteral("Tekrar Dene"));
    retry->setObjectName(QStringLiteral("btnTekrarDene"));
    retry->setIcon(QIcon(QStringLiteral(":/core/icons/olumlu.svg")));
    auto* cancel = new QPushButton(QStringLiteral("İptal"));
    cancel->setObjectName(QStringLiteral("btnIptal"));
    cancel->setIcon(QIcon(QStringLiteral(":/core/icons/vazgec.svg")));
    connect(retry, &QPushButton::clicked, this, &TfrmHataAciklama::btnTekrarDeneClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(retry);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // The dialog can be resized. The read-only text takes the extra height through its stretch
    // factor.
    resize(480, 280);
}

void TfrmHataAciklama::btnTekrarDeneClick() {
    // The dialog accepts right after the retry call, whatever that call did, so the page always
    // reads the list again afterwards.
    m_orders.retryFailedTransfer(m_siparisNo);
    accept();
}

} // namespace orders::ui
