/*
 * Shows the complementary groups that contain one stock code in a small modal tool window with a
 * one-column grid. The groups are read into a result model on the first non-spontaneous show, and
 * the first row becomes current. Double-clicking a group reads its member codes. When there are
 * any, a criterion built from them goes to the given callback and the dialog accepts.
 */
#include "tamamlayiciurun.h"

#include "catalog/complementarygroups.h"
#include "core/db/resultmodel.h"
#include "core/ui/readonlygrid.h"

#include <QHeaderView>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace catalog::ui {

TfrmTamamlayiciUrun::TfrmTamamlayiciUrun(QSqlDatabase db, QString stokKodu, MemberSearch searchMembers,
                                         QWidget* parent)
    : QDialog(parent, Qt::Tool)
    , m_db(std::move(db))
    , m_stokKodu(std::move(stokKodu))
    , m_searchMembers(std::move(searchMembers))
    , m_model(new core::db::ResultModel(
          {{QStringLiteral("aciklama"), QStringLiteral("Tamamlayıcı Ürün"), 230}}, this))
    , m_grid(new QTableView) {
    setObjectName(QStringLiteral("frmTamamlayiciUrun"));
    setWindowTitle(QStringLiteral("Tamamlayıcı Ürün"));
    setModal(true);
    resize(256, 278);

    m_grid->setObjectName(QStringLiteral("grdTamamlayici"));
    m_grid->setModel(m_model);
    core::ui::GridLook look;
    look.rowIndicator = false;
    core::ui::setUpReadOnlyGrid(m_grid, m_model->columns(), look);
    // Group names are long (a kit and a vehicle): they wrap rather than being cut in the narrow window.
    m_grid->setWordWrap(true);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &TfrmTamamlayiciUrun::grdTamamlayiciDblClick);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
}

TfrmTamamlayiciUrun::~TfrmTamamlayiciUrun() = default;

void TfrmTamamlayiciUrun::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_shown || event->spontaneous())
        return;
    m_shown = true;
    // Loaded once: m_shown blocks later shows, and spontaneous shows are ignored.
    m_model->setResult(catalog::ComplementaryGroups(m_db).groupsOf(m_stokKodu));
    if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(0, 0));
}

void TfrmTamamlayiciUrun::grdTamamlayiciDblClick(const QModelIndex& index) {
    if (!index.isValid())
        return;
    // The group id is read from the result row even though the grid shows only the text column.
    const int group = m_model->value(index.row(), QStringLiteral("tamamlayici_id")).toInt();
    const QStringList members = catalog::ComplementaryGroups(m_db).memberCodes(group);
    if (members.isEmpty())
        return;
    // The callback may be empty; the dialog accepts either way once the group has members.
    if (m_searchMembers)
        m_searchMembers(catalog::ComplementaryGroups::memberCriterion(members));
    accept();
}

} // namespace catalog::ui
