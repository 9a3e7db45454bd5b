/*
 * Runs the quick order dialog. A pasted or file-loaded list is counted, parsed and matched against
 * the items in one step, and the results fill QuickOrderModel. Its dataChanged and modelReset
 * signals keep the summary and the two action buttons current. "Sepete Ekle" sends the model's
 * requests to QuickOrder::addToBasket, marks the written rows and calls basketChanged.
 * "Alınmayanları Aktar" writes the rows not taken to an xlsx file. The item column of a row with
 * several matches is edited through ChoiceDelegate.
 */
#include "hizlisiparis.h"

#include "core/db/dberror.h"
#include "core/prompts.h"
#include "orders/quickorder.h"
#include "orders/quickorderfile.h"
#include "orders/quickorderparser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace orders::ui {

namespace {

// The item of a line with several: a drop-down of the items found.
class ChoiceDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The combo starts empty; setEditorData fills it when editing begins.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* box = new QComboBox(parent);
        box->setObjectName(QStringLiteral("cmbSecim"));
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* box = static_cast<QComboBox*>(editor);
        box->clear();
        // The choices come from ChoicesRole. The selection comes from EditRole as an index into
        // that list.
        box->addItems(index.data(QuickOrderModel::ChoicesRole).toStringList());
        box->setCurrentIndex(index.data(Qt::EditRole).toInt());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        const int chosen = static_cast<QComboBox*>(editor)->currentIndex();
        // An empty combo reports -1, and then the model is left as it was.
        if (chosen >= 0)
            model->setData(index, chosen, Qt::EditRole);
    }
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex&) const override {
        // The editor reaches 320 pixels past the cell's right edge, so long item names can be
        // read.
        editor->setGeometry(option.rect.adjusted(0, 0, 320, 0));
    }
};

// Creates a push button that can be found by the object name it is given.
QPushButton* button(const QString& text, const char* name) {
    auto* b = new QPushButton(text);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

// The model is a child of the dialog and is deleted with it.
TfrmHizliSiparis::TfrmHizliSiparis(QuickOrderContext context, QWidget* parent)
    : QDialog(parent)
    , m_context(std::move(context))
    , m_model(new QuickOrderModel(this)) {
    setObjectName(QStringLiteral("TfrmHizliSiparis"));
    setWindowTitle(QStringLiteral("Hızlı Sipariş"));
    resize(1280, 660);
    auto* layout = new QVBoxLayout(this);

    auto* hint = new QLabel(QStringLiteral("Parça numaralarını miktarlarıyla yapıştırınız, her satıra bir "
                                           "parça: \"W75/3 x4\", \"4 adet W75/3\", "
                                           "\"W75/3;4\" ya da Excel'den kopyalanmış sütunlar."));
    hint->setWordWrap(true);
    layout->addWidget(hint);
    m_liste = new QPlainTextEdit;
    m_liste->setObjectName(QStringLiteral("mmListe"));
    m_liste->setMaximumHeight(140);
    m_liste->setPlaceholderText(QStringLiteral("W75/3\t4\nOC 90 x2\n0 986 452 041  10 adet"));
    layout->addWidget(m_liste);

    auto* tools = new QHBoxLayout;
    QPushButton* file = button(QStringLiteral("Dosyadan Al"), "btnDosyadanAl");
    QPushButton* check = button(QStringLiteral("Kontrol Et"), "btnKontrol");
    QPushButton* clear = button(QStringLiteral("Temizle"), "btnTemizle");
    m_koli = new QCheckBox(QStringLiteral("Koliye tamamla"));
    m_koli->setObjectName(QStringLiteral("chkKoliTamamla"));
    m_koli->setToolTip(QStringLiteral("En az yarım koli olan miktarlar tam koliye tamamlanır."));
    check->setDefault(true);
    tools->addWidget(file);
    tools->addWidget(check);
    tools->addWidget(clear);
    tools->addSpacing(20);
    tools->addWidget(m_koli);
    tools->addStretch();
    layout->addLayout(tools);

    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("grdHizliSiparis"));
    m_grid->setModel(m_model);
    // Only the item column gets the drop-down editor.
    m_grid->setItemDelegateForColumn(QuickOrderModel::StokKodu, new ChoiceDelegate(m_grid));
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::SelectedClicked);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // One width per model column. The loop reads ColumnCount entries, so this array must have at
    // least that many.
    const int widths[] = {40, 150, 50, 28, 100, 170, 115, 330, 95, 85, 75, 95, 75, 38, 38, 70, 110};
    for (int column = 0; column < QuickOrderModel::ColumnCount; ++column)
        m_grid->setColumnWidth(column, widths[column]);
    layout->addWidget(m_grid, 1);

    auto* bottom = new QHBoxLayout;
    m_ozet = new QLabel;
    m_ozet->setObjectName(QStringLiteral("lblOzet"));
    m_disaAktar = button(QStringLiteral("Alınmayanları Aktar"), "btnDisaAktar");
    m_sepeteEkle = button(QStringLiteral("Sepete Ekle"), "btnSepeteEkle");
    QPushButton* close = button(QStringLiteral("Kapat"), "btnKapat");
    bottom->addWidget(m_ozet, 1);
    bottom->addWidget(m_disaAktar);
    bottom->addWidget(m_sepeteEkle);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    connect(file, &QPushButton::clicked, this, &TfrmHizliSiparis::btnDosyadanAlClick);
    connect(check, &QPushButton::clicked, this, &TfrmHizliSiparis::btnKontrolClick);
    // Empties both the pasted text and the grid, then updates the summary and buttons.
    connect(clear, &QPushButton::clicked, this, [this] {
        m_liste->clear();
        m_model->clear();
        refreshButtons();
    });
    // The checkbox drives the model directly, with no step in between.
    connect(m_koli, &QCheckBox::toggled, m_model, &QuickOrderModel::setCompleteBoxes);
    connect(m_disaAktar, &QPushButton::clicked, this, &TfrmHizliSiparis::btnDisaAktarClick);
    connect(m_sepeteEkle, &QPushButton::clicked, this, &TfrmHizliSiparis::btnSepeteEkleClick);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Any change in the model's data or a full reset refreshes the summary and which buttons are
    // enabled.
    connect(m_model, &QAbstractItemModel::dataChanged, this, &TfrmHizliSiparis::refreshButtons);
    connect(m_model, &QAbstractItemModel::modelReset, this, &TfrmHizliSiparis::refreshButtons);
    // Sets the starting state: an empty model, so the summary shows its empty text and both action
    // buttons are disabled.
    refreshButtons();
}

void TfrmHizliSiparis::refreshButtons() {
    m_ozet->setText(m_model->summary());
    // Adding to the basket needs at least one Ready row. Exporting needs at least one row not
    // taken.
    m_sepeteEkle->setEnabled(m_model->count(QuickOrderState::Ready) > 0);
    m_disaAktar->setEnabled(m_model->notTakenCount() > 0);
}

void TfrmHizliSiparis::btnKontrolClick() {
    const QString text = m_liste->toPlainText();
    // Lines are counted before parsing, so an empty or oversized list is refused without touching
    // the grid.
    const int count = QuickOrderParser::countLines(text);
    if (count == 0) {
        core::ShowMessageDialog(QStringLiteral("Listede satır yok."), core::MessageAttention);
        return;
    }
    if (count > QuickOrderParser::kMaxLines) {
        core::ShowMessageDialog(QStringLiteral("Liste en fazla %1 satır olabilir; bu listede %2 satır var.")
                                    .arg(QuickOrderParser::kMaxLines)
                                    .arg(count),
                                core::MessageAttention);
        return;
    }
    const QList<QuickOrderLine> lines = QuickOrderParser::parseText(text);
    // The result maps a line number to the items found for it. A line with no entry gets an empty
    // list from value().
    const QHash<int, QList<QuickOrderItem>> found = QuickOrder(m_context.db(), *m_context.user).match(lines);
    QList<QuickOrderRow> rows;
    rows.reserve(lines.size());
    for (const QuickOrderLine& line : lines)
        rows << QuickOrderRow::of(line, found.value(line.lineNo));
    m_model->setRows(std::move(rows));
}

// An empty path means the user cancelled the file choice, and nothing happens.
void TfrmHizliSiparis::btnDosyadanAlClick() {
    const QString path =
        core::PromptService::current().openFileName(QStringLiteral("Dosyadan Al"), QuickOrderFile::filter());
    if (!path.isEmpty())
        loadFile(path);
}

void TfrmHizliSiparis::loadFile(const QString& path) {
    const QuickOrderFile::Result file = QuickOrderFile::read(path);
    // When the file cannot be read, the error is shown and the pasted text is kept.
    if (!file.error.isEmpty()) {
        core::ShowMessageDialog(file.error, core::MessageWarning);
        return;
    }
    const int count = QuickOrderParser::countLines(file.text);
    // A file over the limit is refused before it replaces the text. An empty file goes through and
    // is refused by btnKontrolClick.
    if (count > QuickOrderParser::kMaxLines) {
        core::ShowMessageDialog(QStringLiteral("Liste en fazla %1 satır olabilir; dosyada %2 satır var.")
                                    .arg(QuickOrderParser::kMaxLines)
                                    .arg(count),
                                core::MessageAttention);
        return;
    }
    m_liste->setPlainText(file.text);
    // A loaded file is checked at once, as if "Kontrol Et" had been pressed.
    btnKontrolClick();
}

void TfrmHizliSiparis::btnSepeteEkleClick() {
    const QList<QuickOrderRequest> requests = m_model->requests();
    // With nothing to write, the basket is not touched and no message is shown.
    if (requests.isEmpty())
        return;
    QList<QuickOrderWritten> written;
    try {
        written = QuickOrder(m_context.db(), *m_context.user).addToBasket(requests);
    } catch (const core::db::DbError& e) {
        // A lost connection is passed on to the caller. Any other database error is shown here,
        // and the rows are left unmarked.
        if (e.connectionLost())
            throw;
        core::ShowMessageDialog(QStringLiteral("Satırlar sepete eklenemedi; sepet değişmedi.\n") +
                                    e.message(),
                                core::MessageWarning);
        return;
    }
    // Only after a successful write are the rows marked. This updates the "not taken" count read
    // below.
    m_model->markWritten(written);
    // The callback is optional and runs only when one was given.
    if (m_context.basketChanged)
        m_context.basketChanged();
    QString text = QStringLiteral("%1 satır sepete eklendi.").arg(written.size());
    if (const int left = m_model->notTakenCount(); left > 0)
        text += QStringLiteral(" %1 satır alınmadı; nedenleri listede.").arg(left);
    core::ShowMessageDialog(text, core::MessagePositive);
}

void TfrmHizliSiparis::btnDisaAktarClick() {
    // The same guard the button's enabled state gives, repeated because this method is public and
    // may be called directly.
    if (m_model->notTakenCount() == 0)
        return;
    const QString chosen = core::PromptService::current().saveFileName(QStringLiteral("Alınmayanları Aktar"),
                                                                       QStringLiteral("Excel (*.xlsx)"),
                                                                       QStringLiteral("Alinmayanlar.xlsx"));
    // An empty name means the save dialog was cancelled.
    if (chosen.isEmpty())
        return;
    QString error;
    if (!m_model->exportNotTaken(chosen, &error))
        core::ShowMessageDialog(error, core::MessageWarning);
}

} // namespace orders::ui
