/*
 * Two read-and-show pages built on the program's page services. SevkiyatListesiPage reads one
 * shipment list into a result model behind a read-only grid. It loads on the first show and on
 * "Yenile", and on the ready list a double-click hands the row's customer to the merge opener and
 * then reads the list again. IadePage holds only a centered notice; showing it records a return
 * request and opens the resulting address through the context's opener or the desktop browser.
 */
#include "sevkiyatlistesi.h"

#include "core/db/dberror.h"
#include "core/prompts.h"
#include "core/ui/readonlygrid.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace orders::ui {

SevkiyatListesiPage::SevkiyatListesiPage(login::PageServices services, ShipmentList list, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_list(list) {
    // The list kind picks the page and grid object names, so "tabSevkeHazir" and "grdSevkeHazir"
    // belong only to the ready list.
    setObjectName(list == ShipmentList::Ready ? QStringLiteral("tabSevkeHazir")
                                              : QStringLiteral("tabSevkEdilemeyen"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    auto* yenile = new QPushButton(QStringLiteral("Yenile"));
    yenile->setObjectName(QStringLiteral("btnYenile"));
    yenile->setMinimumWidth(96);
    connect(yenile, &QPushButton::clicked, this, [this] { btnYenileClick(); });
    bar->addWidget(yenile);
    bar->addStretch();
    layout->addLayout(bar);
    m_model = new core::db::ResultModel(shipmentColumns(list), this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(list == ShipmentList::Ready ? QStringLiteral("grdSevkeHazir")
                                                      : QStringLiteral("grdSevkEdilemeyen"));
    m_grid->setModel(m_model);
    core::ui::setUpReadOnlyGrid(m_grid, m_model->columns());
    layout->addWidget(m_grid, 1);
    // Only the ready list reacts to double-clicks; on the other list gridDoubleClick runs only
    // when called directly.
    if (list == ShipmentList::Ready)
        connect(m_grid, &QTableView::doubleClicked, this, [this] { gridDoubleClick(); });
}

void SevkiyatListesiPage::gridDoubleClick() {
    const QModelIndex current = m_grid->currentIndex();
    // The customer comes from the current index rather than the clicked one, and the result must
    // carry a CARI_KOD field.
    if (m_loaded && m_model->rowCount() > 0 && current.isValid() && m_openMerge)
        m_openMerge(m_model->value(current.row(), QStringLiteral("CARI_KOD")).toString());
    btnYenileClick();
}

bool SevkiyatListesiPage::btnYenileClick() {
    if (!m_services.mayLoad())
        return false;
    try {
        m_model->setResult(loadShipmentList(m_services.db(), m_list));
        // m_loaded is set only after a successful read, so a failed first read is retried on the
        // next show; once set, later failures leave it true.
        m_loaded = true;
        return true;
    } catch (const core::db::DbError& e) {
        core::ShowMessageDialog(e.message(), core::MessageWarning);
        return false;
    }
}

void SevkiyatListesiPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Later shows do not read again; only Yenile does.
    if (!m_loaded)
        btnYenileClick();
}

IadePage::IadePage(IadeContext context, QWidget* parent)
    : QWidget(parent)
    , m_context(std::move(context)) {
    setObjectName(QStringLiteral("TabIade"));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QString::fromUtf8(kIadeBekleyiniz), this);
    text->setObjectName(QStringLiteral("lblIadeBekleyiniz"));
    text->setAlignment(Qt::AlignCenter);
    text->setStyleSheet(QStringLiteral("font-size: 18px;"));
    layout->addWidget(text, 1);
}

QUrl IadePage::startReturn() {
    // Without permission to load, a user or properties, nothing is recorded and an empty address
    // is returned, the same as on a server error.
    if (!m_context.mayLoad() || !m_context.user || !m_context.properties)
        return {};
    try {
        const QUrl url = returnRequestUrl(m_context.db(), *m_context.user, m_context.properties->IadeUrl);
        if (m_context.openUrl)
            m_context.openUrl(url);
        else
            QDesktopServices::openUrl(url);
        return url;
    } catch (const core::db::DbError& e) {
        core::ShowMessageDialog(e.message(), core::MessageWarning);
        return {};
    }
}

void IadePage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    startReturn();
}

} // namespace orders::ui
