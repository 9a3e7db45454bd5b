/*
 * Builds the POS page's four tabs and loads a tab when it becomes current while the page is
 * visible; showEvent and currentChanged both route through tabShown. tabPos sends a direct payment
 * request and opens its address, either in the embedded browser or, with PosExternal, in the
 * system's browser. m_load tracks a payment page load in progress: the code ends it with
 * loadFinished, or leaves that to the first browser's callback. tabPos2 stays hidden until
 * DigerSanalPos finds a second system and keeps its URL. The receipts tab reads from the database
 * on every show and prints the current row through the context's printOutput.
 */
#include "tabsanalpos.h"

#include "core/db/resultmodel.h"
#include "core/prompts.h"
#include "core/ui/readonlygrid.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace finance::ui {

namespace {

// The amount column carries a display format; the list is built twice, once for the model and once
// for the grid setup, and both must agree.
QList<core::db::GridColumn> receiptColumns() {
    return {{QStringLiteral("ISLEMTARIHI"), QStringLiteral("İşlem Tarihi"), 130},
            {QStringLiteral("BANKAADI"), QStringLiteral("Banka Adı"), 150},
            {QStringLiteral("TAKSITSAYISI"), QStringLiteral("Taksit Sayısı"), 80},
            {QStringLiteral("KARTUZERINDEKIISIM"), QStringLiteral("Kart Sahibi"), 150},
            {QStringLiteral("CepTelefonu"), QStringLiteral("Cep Tel"), 110},
            {QStringLiteral("ONAYKODU"), QStringLiteral("Provizyon No"), 100},
            {QStringLiteral("ISLEMNO"), QStringLiteral("İşlem No"), 110},
            {QStringLiteral("KOMISYONLUTUTAR"), QStringLiteral("Tutar"), 100,
             QStringLiteral(",0.00 TL;-,0.00 TL")}};
}

QPushButton* refreshButton(QWidget* parent, const QString& name) {
    auto* button = new QPushButton(QStringLiteral("Sayfayı Yenile"), parent);
    button->setObjectName(name);
    return button;
}

} // namespace

TabSanalPos::TabSanalPos(PosPageContext context, QWidget* parent)
    : QWidget(parent)
    , m_context(std::move(context)) {
    setObjectName(QStringLiteral("tabSanalPOS"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("pgcSanalPOS"));
    layout->addWidget(m_tabs);

    m_announcement = new QLabel(m_tabs);
    m_announcement->setObjectName(QStringLiteral("imgSanalPosDuyuru"));
    m_announcement->setAlignment(Qt::AlignCenter);
    m_tabs->addTab(m_announcement, QStringLiteral("Sanal Pos Duyuru"));

    m_tabPos = new QWidget(m_tabs);
    m_tabPos->setObjectName(QStringLiteral("tabPos"));
    auto* posLayout = new QVBoxLayout(m_tabPos);
    m_refresh = refreshButton(m_tabPos, QStringLiteral("btnPosYenile"));
    // Only the first browser reports to m_load, since m_load tracks tabPos loads alone; the second
    // browser's callback does nothing.
    m_browser = makeBrowser(m_tabPos, [this] { m_load.loadFinished(); });
    m_browser.widget->setObjectName(QStringLiteral("WebBrowserPos"));
    m_externalNote = new QLabel(
        QStringLiteral("Ödeme işlemine  tarayıcıdan devam edilecektir, Lütfen bekleyiniz.."), m_tabPos);
    m_externalNote->setObjectName(QStringLiteral("lblTarayici"));
    m_externalNote->setAlignment(Qt::AlignCenter);
    posLayout->addWidget(m_refresh, 0, Qt::AlignLeft);
    posLayout->addWidget(m_browser.widget, 1);
    posLayout->addWidget(m_externalNote);
    m_externalNote->hide();
    m_tabs->addTab(m_tabPos, QStringLiteral("Sanal Pos İşlem"));
    connect(m_refresh, &QPushButton::clicked, this, &TabSanalPos::tabPosShow);

    m_tabPos2 = new QWidget(m_tabs);
    m_tabPos2->setObjectName(QStringLiteral("tabPos2"));
    auto* pos2Layout = new QVBoxLayout(m_tabPos2);
    auto* refresh2 = refreshButton(m_tabPos2, QStringLiteral("btnPos2Yenile"));
    m_browser2 = makeBrowser(m_tabPos2, [] {});
    m_browser2.widget->setObjectName(QStringLiteral("WebBrowserPos2"));
    pos2Layout->addWidget(refresh2, 0, Qt::AlignLeft);
    pos2Layout->addWidget(m_browser2.widget, 1);
    m_tabs->addTab(m_tabPos2, QStringLiteral("Sanal Pos 2"));
    // Hidden until DigerSanalPos finds a second payment system.
    m_tabs->setTabVisible(m_tabs->indexOf(m_tabPos2), false);
    connect(refresh2, &QPushButton::clicked, this, &TabSanalPos::tabPos2Show);

    m_tabMakbuz = new QWidget(m_tabs);
    m_tabMakbuz->setObjectName(QStringLiteral("tabPosMakbuz"));
    auto* receiptLayout = new QVBoxLayout(m_tabMakbuz);
    m_receipts = new core::db::ResultModel(receiptColumns(), this);
    m_grid = new QTableView(m_tabMakbuz);
    m_grid->setObjectName(QStringLiteral("grdPosMakbuz"));
    m_grid->setModel(m_receipts);
    core::ui::GridLook look;
    look.stretchLastColumn = true;
    core::ui::setUpReadOnlyGrid(m_grid, receiptColumns(), look);
    // Stretching overrides the per-column widths, so the columns share the grid's width.
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch); // fitted to the width
    // With ActionsContextMenu the grid's actions form its context menu; both that action and a
    // double-click call printReceipt.
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* print = new QAction(QStringLiteral("Sanal Pos Makbuz"), m_grid);
    print->setObjectName(QStringLiteral("mnSanalPosMakbuz"));
    connect(print, &QAction::triggered, this, &TabSanalPos::printReceipt);
    m_grid->addAction(print);
    connect(m_grid, &QTableView::doubleClicked, this, &TabSanalPos::printReceipt);
    receiptLayout->addWidget(m_grid);
    m_tabs->addTab(m_tabMakbuz, QStringLiteral("Pos Makbuzları"));

    // Added last, after the tabs exist; addTab changes the current tab during construction, and
    // tabShown ignores those changes because the page is not yet visible.
    connect(m_tabs, &QTabWidget::currentChanged, this, &TabSanalPos::tabShown);
}

TabSanalPos::~TabSanalPos() = default;

EmbeddedBrowser TabSanalPos::makeBrowser(QWidget* parent, std::function<void()> loadFinished) {
    if (m_context.makeBrowser)
        return m_context.makeBrowser(parent, std::move(loadFinished));
    auto* line = new QLabel(parent);
    line->setAlignment(Qt::AlignCenter);
    // The fallback accepts every address and reports the load finished at once, so m_load is never
    // left waiting for it.
    return {line, [line, loadFinished](const QUrl& url) {
                line->setText(url.toString());
                loadFinished();
                return true;
            }};
}

void TabSanalPos::applySettings() {
    // Without properties the embedded browser is used.
    const bool external = m_context.properties && m_context.properties->PosExternal;
    m_browser.widget->setVisible(!external);
    m_refresh->setVisible(!external);
    m_externalNote->setVisible(external);
}

void TabSanalPos::setAnnouncement(const QByteArray& png) {
    QPixmap picture;
    // If the bytes are not a readable image, the pixmap stays null and the label shows no picture.
    picture.loadFromData(png);
    m_announcement->setPixmap(picture);
}

void TabSanalPos::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Showing the page loads the tab that is already current, since no currentChanged comes then.
    tabShown(m_tabs->currentIndex());
}

void TabSanalPos::tabShown(int index) {
    if (!isVisible())
        return;
    QWidget* tab = m_tabs->widget(index);
    if (tab == m_tabPos)
        tabPosShow();
    else if (tab == m_tabPos2)
        tabPos2Show();
    else if (tab == m_tabMakbuz)
        tabPosMakbuzShow();
}

void TabSanalPos::btnSanalPosClick() {
    m_tabs->setCurrentWidget(m_tabMakbuz);
}

bool TabSanalPos::openPaymentPage(const QUrl& address) {
    if (m_context.properties && m_context.properties->PosExternal) {
        const bool opened = m_context.openExternal && m_context.openExternal(address);
        // An external open loads nothing in the embedded browser, so the load ends at once whether
        // or not the system's browser took the address.
        m_load.loadFinished(); // nothing loads here
        return opened;
    }
    if (m_browser.load(address))
        return true;
    // A refused address starts no load, so the load is ended here rather than by the browser's
    // callback.
    m_load.loadFinished();
    return false;
}

void TabSanalPos::tabPosShow() {
    // A payment needs a customer: a salesman who has not chosen one has nothing to pay for yet.
    if (!m_context.mayLoad() || m_context.user->CariKodu.isEmpty() || !m_load.beginDirectLoad())
        return;
    int odemeNo = 0;
    try {
        odemeNo = requestDirectPayment(m_context.db(), *m_context.user, m_context.user->CariKodu);
    } catch (const PaymentRequestError&) {
        m_load.loadFinished();
        core::ShowMessageDialog(PaymentRequestError::message(), core::MessageWarning);
        return;
    } catch (...) {
        m_load.loadFinished();
        throw;
    }
    // The request number becomes part of the payment address built from SanalPosUrl.
    openPaymentPage(QUrl(paymentAddress(m_context.properties->SanalPosUrl, odemeNo)));
}

void TabSanalPos::openOrderPayment(int odemeNo) {
    // Set before the tab shows: that show finds it and leaves the order's page alone.
    m_load.markRedirected();
    // setCurrentWidget fires currentChanged and so tabPosShow right away when the page is visible;
    // that is why markRedirected has to come first.
    m_tabs->setCurrentWidget(m_tabPos);
    // The order's request number is used as given, with no new request.
    openPaymentPage(QUrl(paymentAddress(m_context.properties->SanalPosUrl, odemeNo)));
}

void TabSanalPos::DigerSanalPos() {
    const std::optional<QString> url = secondPaymentSystem(m_context.db());
    // Without a second system the tab keeps its current visibility and m_secondUrl stays as it
    // was.
    if (!url)
        return;
    m_secondUrl = *url;
    m_tabs->setTabVisible(m_tabs->indexOf(m_tabPos2), true);
}

void TabSanalPos::tabPos2Show() {
    // Empty until DigerSanalPos has found a second system, so nothing loads before that.
    if (m_secondUrl.isEmpty())
        return;
    const login::TProgramUser& user = *m_context.user;
    try {
        // The address joins the stored URL with the user's writerCode and customer code.
        m_browser2.load(QUrl(secondPaymentAddress(m_secondUrl, user.writerCode(), user.CariKodu)));
    } catch (...) {
        // The second payment page is an extra; a failure to load it is not the user's concern.
    }
}

void TabSanalPos::tabPosMakbuzShow() {
    if (!m_context.mayLoad())
        return;
    // The receipts are read again on every show, for the current customer.
    m_receipts->setResult(posReceipts(m_context.db(), m_context.user->CariKodu));
    if (m_receipts->rowCount() > 0)
        m_grid->selectRow(m_receipts->rowCount() - 1); // the newest
}

void TabSanalPos::printReceipt() {
    // row is -1 when the grid has no current index.
    const int row = m_grid->currentIndex().row();
    if (m_receipts->rowCount() == 0 || row < 0 || !m_context.printOutput)
        return;
    // The rows, row number and issuer are captured by value, so the painter works with the receipt
    // chosen now even if the tab reloads before it runs.
    const core::db::ResultSet rows = m_receipts->result();
    // Without an issuer callback, a default-constructed ReceiptIssuer is printed.
    const ReceiptIssuer issuer = m_context.issuer ? m_context.issuer() : ReceiptIssuer{};
    m_context.printOutput(posReceiptJobName(rows, row), [rows, row, issuer](QPagedPaintDevice& device) {
        paintPosReceipt(rows, row, issuer, device);
    });
}

} // namespace finance::ui
