/*
 * Builds the equivalence-group dialog: the quick-search text, brand and group id feed btnBulClick,
 * which asks EquivalenceGroups for a result, hands it to the list model behind the grid and writes
 * the row count in the footer. The grid's context menu acts on the stock codes of the selected
 * rows: it joins them into a new group or takes them out of theirs, each after a confirmation, and
 * then searches again so the grid shows the new grouping. The first non-spontaneous show loads the
 * brands and runs the first search. All database work goes through the QSqlDatabase handed in.
 */
#include "stokmuadil.h"

#include "catalog/equivalencegroups.h"
#include "catalog/searchlists.h"
#include "core/prompts.h"
#include "core/ui/excel.h"
#include "core/ui/readonlygrid.h"
#include "uppercaseedit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace catalog::ui {

// The widgets are created without a parent and become the dialog's children when the layout built
// at the end is set on it; the model and the menu get the dialog as parent at once.
TfrmStokMuadil::TfrmStokMuadil(QSqlDatabase db, QWidget* parent)
    : QDialog(parent)
    , m_db(std::move(db))
    , m_model(new catalog::EquivalenceListModel(this))
    , m_hizliArama(upperCaseEdit(QStringLiteral("edtHizliArama")))
    , m_marka(new QComboBox)
    , m_muadilId(upperCaseEdit(QStringLiteral("edtMuadilId")))
    , m_grid(new QTableView)
    , m_footer(new QLabel)
    , m_menu(new QMenu(this)) {
    setObjectName(QStringLiteral("frmStokMuadil"));
    setWindowTitle(QStringLiteral("Muadil Stok Tanımlama"));
    setModal(true);
    resize(1243, 684);

    auto* criteria = new QHBoxLayout;
    // Each call appends a caption to the criteria row, so the order of the calls below is the
    // order on screen.
    const auto label = [criteria](const QString& text) { criteria->addWidget(new QLabel(text)); };
    label(QStringLiteral("Hızlı Arama"));
    m_hizliArama->setMinimumWidth(220);
    criteria->addWidget(m_hizliArama);
    label(QStringLiteral("Marka"));
    m_marka->setObjectName(QStringLiteral("cmbMarka"));
    m_marka->setMinimumWidth(160);
    criteria->addWidget(m_marka);
    auto* bul = new QPushButton(QStringLiteral("Bul"));
    bul->setObjectName(QStringLiteral("btnBul"));
    // As the default button, Bul is pressed by Enter anywhere in the dialog.
    bul->setDefault(true);
    connect(bul, &QPushButton::clicked, this, &TfrmStokMuadil::btnBulClick);
    criteria->addWidget(bul);
    label(QStringLiteral("Muadil id"));
    m_muadilId->setMaximumWidth(100);
    criteria->addWidget(m_muadilId);
    criteria->addStretch();

    m_grid->setObjectName(QStringLiteral("grdMuadil"));
    m_grid->setModel(m_model);
    core::ui::GridLook look;
    look.stretchLastColumn = false;
    core::ui::setUpReadOnlyGrid(m_grid, m_model->columns(), look);
    // Several rows can be chosen with Ctrl or Shift; both menu entries act on all of them
    // together.
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Right-clicks emit customContextMenuRequested instead of showing a built-in menu; the handler
    // below pops up m_menu.
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);

    const auto entry = [this](const char* name, const QString& text, void (TfrmStokMuadil::*slot)()) {
        QAction* action = m_menu->addAction(text);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, slot);
    };
    entry("mnMuadilYap", QStringLiteral("Seçilenleri Muadil yap"), &TfrmStokMuadil::SecilenleriMuadilYap);
    entry("mnMuadildenCikar", QStringLiteral("Seçilenleri Muadilden Çıkar"),
          &TfrmStokMuadil::SecilenleriMuadildenCikar);
    m_menu->addSeparator();
    QAction* excel = m_menu->addAction(QStringLiteral("Excel'e Aktar"));
    excel->setObjectName(QStringLiteral("mnExcel"));
    connect(excel, &QAction::triggered, this, [this] { core::ui::SaveToExcel(m_grid); });
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_menu->popup(m_grid->viewport()->mapToGlobal(at)); });

    m_footer->setObjectName(QStringLiteral("lblKayitSayisi"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(criteria);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_footer);
}

TfrmStokMuadil::~TfrmStokMuadil() = default;

void TfrmStokMuadil::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimized window; only
    // the first show the program itself causes loads the brands.
    if (!m_shown && !event->spontaneous())
        FormShow();
}

void TfrmStokMuadil::FormShow() {
    m_shown = true;
    m_marka->clear();
    QStringList brands = catalog::readSupplierBrands(m_db);
    // With no brands the box still gets one entry, so its current text is empty rather than
    // missing.
    if (brands.isEmpty())
        brands << QString();
    // Adding to the emptied box makes its first entry current, so the first search already carries
    // that brand.
    m_marka->addItems(brands);
    btnBulClick();
}

void TfrmStokMuadil::btnBulClick() {
    // The quick-search text goes as typed; the brand and the group id are trimmed first.
    m_model->setResult(catalog::EquivalenceGroups(m_db).list(
        m_hizliArama->text(), m_marka->currentText().trimmed(), m_muadilId->text().trimmed()));
    m_footer->setText(QStringLiteral("Kayıt Sayısı: %1").arg(m_model->rowCount()));
}

QStringList TfrmStokMuadil::selectedCodes() const {
    QList<int> rows;
    for (const QModelIndex& index : m_grid->selectionModel()->selectedRows())
        rows << index.row();
    // selectedRows comes in the order rows were picked; sorting returns the codes in grid order,
    // so picks 5, 2 and 9 give the codes of rows 2, 5 and 9.
    std::sort(rows.begin(), rows.end());
    QStringList codes;
    for (int row : rows)
        codes << m_model->stockCode(row);
    return codes;
}

void TfrmStokMuadil::SecilenleriMuadilYap() {
    const QStringList codes = selectedCodes();
    // With nothing selected the question is not asked at all; declining it changes nothing.
    if (codes.isEmpty() || !core::AskQuestion(QStringLiteral("Seçili stoklar muadil yapılacak eminmisiniz")))
        return;
    catalog::EquivalenceGroups(m_db).joinInNewGroup(codes);
    core::ShowMessageDialog(QStringLiteral("Seçilen stoklar muadil yapıldı.."), core::MessagePositive);
    // The search runs again with the same criteria so the grid shows the new group numbers.
    btnBulClick();
}

void TfrmStokMuadil::SecilenleriMuadildenCikar() {
    const QStringList codes = selectedCodes();
    if (codes.isEmpty() ||
        !core::AskQuestion(QStringLiteral("Seçili stoklar muadillikten çıkarılacak eminmisiniz")))
        return;
    catalog::EquivalenceGroups(m_db).removeFromGroup(codes);
    core::ShowMessageDialog(QStringLiteral("Seçilen stoklar muadillikten çıkarıldı.."),
                            core::MessagePositive);
    // The search runs again with the same criteria so the removed items show without a group.
    btnBulClick();
}

} // namespace catalog::ui
