/*
 * Builds three content pages around embedded browsers made by a WebViewFactory. The campaign page
 * opens the address of the shown tab each time the page or the tab is shown. The catalogue page
 * fills a list from the database on refresh and opens a double-clicked row's address. The Teccat
 * page opens its address only on its first showing. All addresses go through WebBrowserOpen, which
 * refuses and logs those it may not open.
 */
#include "webpages.h"

#include <QHeaderView>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace content::ui {
namespace {

// Shared by the campaign tabs and the Teccat page; the name becomes the button's object name.
QPushButton* refreshButton(const QString& name, QWidget* parent) {
    auto* button = new QPushButton(QStringLiteral("Sayfayı Yenile"), parent);
    button->setObjectName(name);
    button->setIcon(button->style()->standardIcon(QStyle::SP_BrowserReload));
    return button;
}

// A tab of the campaign area: "Sayfayı Yenile" at the top left over the browser.
QWidget* browserTab(const QString& name, const QString& buttonName, WebView* browser, QPushButton*& button) {
    // The tab is made without a parent because addTab adopts it later, and setParent moves the
    // parentless browser into it. The button comes back through the reference so that the caller
    // can connect it.
    auto* tab = new QWidget;
    tab->setObjectName(name);
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(2, 4, 2, 2);
    button = refreshButton(buttonName, tab);
    layout->addWidget(button, 0, Qt::AlignLeft);
    browser->setParent(tab);
    layout->addWidget(browser, 1);
    return tab;
}

} // namespace

TKampanyaPage::TKampanyaPage(WebViewFactory browsers, std::function<QString()> kampanyaAdres,
                             std::function<QString()> duyuruAdres, QWidget* parent)
    : QWidget(parent)
    , m_kampanyaAdres(std::move(kampanyaAdres))
    , m_duyuruAdres(std::move(duyuruAdres))
    , m_tabs(new QTabWidget(this))
    , m_kampanya(browsers(nullptr))
    , m_duyuru(browsers(nullptr)) {
    setObjectName(QStringLiteral("pnlKampanya"));
    m_tabs->setObjectName(QStringLiteral("pgcKampanya"));
    m_kampanya->setObjectName(QStringLiteral("WebBrowserKampanya"));
    m_duyuru->setObjectName(QStringLiteral("WebBrowserDuyuru"));
    // Only the campaign browser starts on the empty page; the real addresses follow when the page
    // is shown.
    m_kampanya->load(QUrl(QStringLiteral("about:blank")));
    QPushButton* kampanyaYenile = nullptr;
    QPushButton* duyuruYenile = nullptr;
    m_tabs->addTab(browserTab(QStringLiteral("tabKampanyalar"), QStringLiteral("btnKampanyaYenile"),
                              m_kampanya, kampanyaYenile),
                   QStringLiteral("   Kampanyalar  "));
    m_tabs->addTab(
        browserTab(QStringLiteral("tabDuyurular"), QStringLiteral("btnDuyuruYenile"), m_duyuru, duyuruYenile),
        QStringLiteral("   Duyurular   "));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabs);
    // The campaign button reads the address again and opens it, while the announcements button
    // only reloads the current page.
    connect(kampanyaYenile, &QPushButton::clicked, this,
            [this] { WebBrowserOpen(*m_kampanya, m_kampanyaAdres()); });
    connect(duyuruYenile, &QPushButton::clicked, this, [this] { m_duyuru->reload(); });
    // Switching tabs opens the chosen tab's address, and showEvent does the same for the current
    // tab when the page appears.
    connect(m_tabs, &QTabWidget::currentChanged, this, &TKampanyaPage::tabShown);
}

void TKampanyaPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    tabShown(m_tabs->currentIndex());
}

void TKampanyaPage::tabShown(int index) {
    // Any index other than 0 is taken as the announcements tab.
    if (index == 0)
        WebBrowserOpen(*m_kampanya, m_kampanyaAdres());
    else
        WebBrowserOpen(*m_duyuru, m_duyuruAdres());
}

TKatalogPage::TKatalogPage(WebViewFactory browsers, std::function<QSqlDatabase()> db, QWidget* parent)
    : QWidget(parent)
    , m_db(std::move(db))
    , m_list(new QTableWidget(0, 1))
    , m_browser(browsers(nullptr)) {
    setObjectName(QStringLiteral("pnlKatalog"));
    m_list->setObjectName(QStringLiteral("grdKatalog"));
    m_list->setHorizontalHeaderLabels({QStringLiteral("Katalog Adresleri")});
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->setMinimumWidth(120);
    m_browser->setObjectName(QStringLiteral("WebBrowserKatalog"));
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("splKatalog"));
    splitter->addWidget(m_list);
    splitter->addWidget(m_browser);
    splitter->setStretchFactor(1, 1);
    // These are only the starting widths; the stretch factor gives any extra width to the browser.
    splitter->setSizes({229, 900});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
    connect(m_list, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { openRow(row); });
}

void TKatalogPage::refresh() {
    m_entries = loadCatalogueList(m_db());
    // The row count follows the entries, so a shorter list drops the old extra rows.
    m_list->setRowCount(int(m_entries.size()));
    for (int row = 0; row < m_entries.size(); ++row)
        m_list->setItem(row, 0, new QTableWidgetItem(m_entries.at(row).katalogisim));
}

void TKatalogPage::openRow(int row) {
    // A row outside the entries read by the last refresh does nothing.
    if (row >= 0 && row < m_entries.size())
        WebBrowserOpen(*m_browser, m_entries.at(row).katalogadres);
}

TTeccatPage::TTeccatPage(WebViewFactory browsers, std::function<QString()> adres, QWidget* parent)
    : QWidget(parent)
    , m_adres(std::move(adres))
    , m_browser(browsers(this)) {
    setObjectName(QStringLiteral("pnlTeccat"));
    m_browser->setObjectName(QStringLiteral("WebBrowserTeccat"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 4, 2, 2);
    auto* refresh = refreshButton(QStringLiteral("btnTeccatRefresh"), this);
    layout->addWidget(refresh, 0, Qt::AlignLeft);
    layout->addWidget(m_browser, 1);
    connect(refresh, &QPushButton::clicked, this, [this] { m_browser->reload(); });
}

void TTeccatPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // m_visited stops later showings from loading the address again, so the page the user reached
    // is kept.
    if (m_visited)
        return;
    m_visited = true;
    WebBrowserOpen(*m_browser, m_adres());
}

} // namespace content::ui
