/*
 * Builds the finance page as one tab widget holding the movement tab, an aging tab (the context's
 * page, or a greyed placeholder), the pending documents tab, BA/BS, bank accounts and a hidden
 * points tab, and passes the page's public calls on to those tabs. The password state lives in
 * m_passwordGiven: btnFinansClick and a hide that the program causes clear it, and
 * tabCariHareketShow sets it once IslemSorgu succeeds, so it is not asked again until it is
 * cleared. The movement tab's shown signal reaches tabCariHareketShow through a zero-delay single
 * shot, so the check runs after the current event is finished. m_asking blocks a second ask while
 * the dialog is open.
 */
#include "tabfinans.h"

#include "netsissifre.h"
#include "statementprinter.h"
#include "tabbabs.h"
#include "tabbankahesaplari.h"
#include "tabcarihareket.h"
#include "tabevraklistesi.h"

#include "core/prompts.h"
#include "finance/pendingdocuments.h"

#include <QHideEvent>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace finance::ui {

namespace {

// A tab whose content another part of the program supplies; until then it says so and is disabled.
QWidget* waitingTab(const QString& name, const QString& title) {
    auto* tab = new QWidget;
    tab->setObjectName(name);
    auto* layout = new QVBoxLayout(tab);
    auto* label = new QLabel(title + QStringLiteral(" henüz bu sürümde yok."), tab);
    label->setAlignment(Qt::AlignCenter);
    label->setEnabled(false);
    layout->addWidget(label);
    return tab;
}

} // namespace

TabFinans::TabFinans(FinancePageContext context, QWidget* parent)
    : QWidget(parent)
    , m_context(std::move(context)) {
    setObjectName(QStringLiteral("tabFinansIcerik"));
    m_printer = std::make_unique<StatementPrinter>(m_context, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("pgcFinans"));
    layout->addWidget(m_tabs);

    m_movements = new TabCariHareket(m_context, *m_printer, m_tabs);
    m_tabs->addTab(m_movements, QStringLiteral("Cari Hareket"));
    // agingPage is optional; when it is unset or gives back null, the placeholder takes its place.
    QWidget* aging = m_context.agingPage ? m_context.agingPage() : nullptr;
    if (!aging)
        aging = waitingTab(QStringLiteral("tabYaslandirma"), QStringLiteral("Yaşlandırma hesaplama"));
    // The name is set on whichever widget came back, because setAgingTabVisible finds this tab by
    // that name with findChild.
    aging->setObjectName(QStringLiteral("tabYaslandirma"));
    m_tabs->addTab(aging, QStringLiteral("Yaşlandırma Hesaplama"));
    setAgingTabVisible(false); // shown by the aging module when its settings ask for it
    m_documents = new TabEvrakListesi(m_context, m_tabs);
    m_tabs->addTab(m_documents, QStringLiteral("Beklemedeki Evrak Listesi"));
    m_tabs->addTab(new TabBABS(m_context, TabBABS::Scope::CurrentCustomer, m_tabs),
                   QStringLiteral("BA / BS"));
    m_tabs->addTab(new TabBankaHesaplari(m_context, m_tabs), QStringLiteral("Banka Hesapları"));
    m_tabs->addTab(waitingTab(QStringLiteral("tabPuan"), QStringLiteral("Kazanılan puanlar")),
                   QStringLiteral("Kazanılan Puanlar"));
    // Index 5 is the points tab only because of the order of the addTab calls above (movement 0,
    // aging 1, documents 2, BA/BS 3, bank 4, points 5); inserting a tab before it moves the index.
    m_tabs->setTabVisible(5, false);
    // The documents grid's menu exports the movement grid, as the movement tab's does.
    QTableView* documents = m_documents->grid();
    documents->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(documents, &QWidget::customContextMenuRequested, this, [this, documents](const QPoint& at) {
        // The right-click position is in the documents viewport's coordinates, so it is mapped to
        // the screen before the movement tab's menu pops up there.
        m_movements->exportMenu()->popup(documents->viewport()->mapToGlobal(at));
    });
    // Queued: the page's first paint comes before the dialog, and "Finans" has reset the visit by then.
    connect(m_movements, &TabCariHareket::shown, this,
            [this] { QTimer::singleShot(0, this, &TabFinans::tabCariHareketShow); });
}

// Defined here, where StatementPrinter is a complete type, so that the unique_ptr can destroy it;
// the header only forward-declares it.
TabFinans::~TabFinans() = default;

void TabFinans::btnFinansClick() {
    m_passwordGiven = false;
    const int movementTab = m_tabs->indexOf(m_movements);
    const int bankTab = m_tabs->indexOf(m_tabs->findChild<QWidget*>(QStringLiteral("tabBankaHesaplari")));
    // When the rights hide the movement tab, the bank accounts tab, found by its object name, is
    // selected instead.
    m_tabs->setCurrentIndex(m_tabs->isTabVisible(movementTab) ? movementTab : bankTab);
}

void TabFinans::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Spontaneous hides come from the window system, for example minimising; only a hide caused by
    // the program ends the visit and clears the password.
    if (!event->spontaneous()) // a minimised window is not a page left
        m_passwordGiven = false;
}

void TabFinans::applyPermissions(bool hareketGorme, bool beklemEvrakGorme, bool yaslandirmaGorme) {
    m_tabs->setTabVisible(m_tabs->indexOf(m_movements), hareketGorme);
    m_tabs->setTabVisible(m_tabs->indexOf(m_documents), beklemEvrakGorme);
    // The aging right only governs the aging button on the movement tab; the aging tab's
    // visibility is set separately through setAgingTabVisible.
    m_movements->setAgingButtonVisible(yaslandirmaGorme);
}

void TabFinans::setAgingTabVisible(bool visible) {
    m_tabs->setTabVisible(m_tabs->indexOf(m_tabs->findChild<QWidget*>(QStringLiteral("tabYaslandirma"))),
                          visible);
}

void TabFinans::applyUserKind() {
    m_documents->applyUserKind();
}

void TabFinans::CariHareketTemizle() {
    m_movements->CariHareketTemizle();
}

void TabFinans::CekSenetUyari() {
    if (!m_context.properties->CekSenetBugunUyari || m_context.user->CariKodu.isEmpty())
        return;
    // The message is built before the rows are moved into the documents tab, since due is empty
    // after the move; the list is replaced even when nothing is due.
    core::db::ResultSet due = loadDueToday(m_context.db(), m_context.user->CariKodu);
    const QString message = dueTodayMessage(due);
    m_documents->showDocuments(std::move(due));
    if (!message.isEmpty())
        core::ShowMessageDialog(message, core::MessageAttention);
}

void TabFinans::CariHareketRaporu(const QString& cariKod) {
    m_printer->CariHareketRaporu(cariKod);
}

bool TabFinans::IslemSorgu() {
    // A context-supplied check takes the place of the dialog; otherwise an accepted
    // TfrmNetsisSifre counts as the password given.
    if (m_context.askAccountPassword)
        return m_context.askAccountPassword();
    TfrmNetsisSifre dialog(m_context.db(), m_context.user->KullaniciKodu, m_context.user->TerninalNo,
                           window());
    return dialog.exec() == QDialog::Accepted;
}

void TabFinans::tabCariHareketShow() {
    // exec below runs a nested event loop in which another queued show could arrive; m_asking
    // makes that call return. Salesmen are never asked, and the tab must still be visible when the
    // timer fires.
    if (m_asking || !m_movements->isVisible() || m_context.user->isSalesman())
        return;
    if (!m_context.properties->IsHesapPassword || m_passwordGiven)
        return;
    m_asking = true;
    const bool given = IslemSorgu();
    m_asking = false;
    if (given) {
        m_passwordGiven = true;
    } else if (m_context.returnToSearch) {
        m_context.returnToSearch();
    }
}

} // namespace finance::ui
