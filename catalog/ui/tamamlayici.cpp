/*
 * Builds a maximized modal dialog for editing complementary groups and their member stock codes in
 * two editable grids placed side by side. Each grid sits over a table model that has a
 * RecordEditor, and the editor tracks whether the current row is being browsed, edited or
 * inserted. A new row is typed into the line above its grid and is posted at once. Closing a cell
 * editor posts the row, and a refused post leaves the row in editing. Changing the current group
 * row goes through groupChanged, which settles any pending member row and then reloads the members
 * for that group's id. Data is first selected on the first non-spontaneous show, not in the
 * constructor.
 */
#include "tamamlayici.h"

#include "catalog/complementarygroups.h"
#include "core/prompts.h"
#include "core/recordeditor.h"
#include "core/ui/readonlygrid.h"
#include "rehber.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QSqlError>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

namespace catalog::ui {

namespace {

// Column names passed to fieldIndex: the group table's text column and the member table's
// stock-code column.
const QString kAciklama = QStringLiteral("aciklama");
const QString kStokKodu = QStringLiteral("stok_kodu");

// Creates a parentless, auto-raised button; the layout it is added to takes ownership. The object
// name lets the button be found by name.
QToolButton* toolButton(const QString& name, const QString& text, const QString& tip) {
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    return button;
}

// A text editor with an ellipsis button; the button's work gets the editor's line and may close it.
class EllipsisDelegate : public QStyledItemDelegate {
public:
    using Work = std::function<void(QLineEdit* line, QWidget* editor, EllipsisDelegate* self)>;

    // The work is stored once and shared by every editor this delegate creates.
    EllipsisDelegate(Work work, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_work(std::move(work)) {}

    // The editor is a composite widget, so the view's focus is routed to the line through
    // setFocusProxy. The button takes no focus, so the keyboard stays in the line while the button
    // is clicked.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* editor = new QWidget(parent);
        editor->setAutoFillBackground(true);
        auto* layout = new QHBoxLayout(editor);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* line = new QLineEdit;
        line->setFrame(false);
        auto* button = toolButton(QStringLiteral("btnRehber"), QStringLiteral("…"), QStringLiteral("Rehber"));
        button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(line, 1);
        layout->addWidget(button);
        editor->setFocusProxy(line);
        // createEditor is const, but the work receives a non-const delegate so it can call
        // discard, which emits a signal.
        auto* self = const_cast<EllipsisDelegate*>(this);
        // Using the editor as the context drops the connection when the editor is destroyed, so
        // the captured line and editor pointers are never used after the editor closes.
        connect(button, &QToolButton::clicked, editor,
                [self, line, editor] { self->m_work(line, editor, self); });
        return editor;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        // The editor holds exactly one QLineEdit, so findChild returns it.
        editor->findChild<QLineEdit*>()->setText(index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        model->setData(index, editor->findChild<QLineEdit*>()->text());
    }
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex&) const override {
        // The editor fills the whole cell, button included.
        editor->setGeometry(option.rect);
    }
    // Leaves the editor without writing its text.
    void discard(QWidget* editor) { Q_EMIT closeEditor(editor, NoHint); }

private:
    // The callback run by every editor's ellipsis button.
    Work m_work;
};

// Starts from the read-only grid look, then opens editing on double-click, on the platform's edit
// key or on any typed key. SelectItems makes single cells current rather than whole rows.
void setUpEditableGrid(QTableView* grid) {
    core::ui::GridLook look;
    core::ui::setUpReadOnlyGrid(grid, look);
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
}

} // namespace

// Both tables and both editors are created with the same database and are owned by the dialog. The
// grids and lines have no parent until panel lays them out.
TfrmTamamlayici::TfrmTamamlayici(QSqlDatabase db, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_groups(new catalog::ComplementaryGroupTable(db, this))
    , m_members(new catalog::ComplementaryMemberTable(db, this))
    , m_groupEditor(new core::RecordEditor(m_groups, this))
    , m_memberEditor(new core::RecordEditor(m_members, this))
    , m_groupGrid(new QTableView)
    , m_memberGrid(new QTableView)
    , m_newGroup(new QLineEdit)
    , m_newMember(new QLineEdit) {
    setObjectName(QStringLiteral("frmTamamlayici"));
    setWindowTitle(QStringLiteral("Tamamlayıcı Grup Stok Tanımlama"));
    setModal(true);
    setWindowState(Qt::WindowMaximized);
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    m_groupGrid->setObjectName(QStringLiteral("grdGrup"));
    m_groupGrid->setModel(m_groups);
    setUpEditableGrid(m_groupGrid);
    // The id column stays in the model for lookups but is not shown.
    m_groupGrid->setColumnHidden(m_groups->fieldIndex(QStringLiteral("tamamlayici_id")), true);
    m_groups->setHeaderData(m_groups->fieldIndex(kAciklama), Qt::Horizontal,
                            QStringLiteral("Tamamlayıcı Ürün Grubu"));
    m_groupGrid->setColumnWidth(m_groups->fieldIndex(kAciklama), 240);
    // The ellipsis on the group text drops the typed text and opens the group lookup instead of
    // editing.
    m_groupGrid->setItemDelegateForColumn(m_groups->fieldIndex(kAciklama),
                                          new EllipsisDelegate(
                                              [this](QLineEdit*, QWidget* editor, EllipsisDelegate* self) {
                                                  // discard emits closeEditor, which also reaches the
                                                  // save connection below. A group row that is not in
                                                  // Browse state is therefore posted before the lookup
                                                  // opens.
                                                  self->discard(editor);
                                                  grupRehberClick();
                                              },
                                              this));

    m_memberGrid->setObjectName(QStringLiteral("grdStok"));
    m_memberGrid->setModel(m_members);
    setUpEditableGrid(m_memberGrid);
    // Key columns stay in the model but are hidden from the member grid.
    for (const char* hidden : {"INCKEYNO", "tamamlayici_id"})
        m_memberGrid->setColumnHidden(m_members->fieldIndex(QLatin1String(hidden)), true);
    m_members->setHeaderData(m_members->fieldIndex(kStokKodu), Qt::Horizontal, QStringLiteral("Stok Kodu"));
    m_memberGrid->setColumnWidth(m_members->fieldIndex(kStokKodu), 120);
    m_memberGrid->setItemDelegateForColumn(m_members->fieldIndex(kStokKodu),
                                           new EllipsisDelegate(
                                               [this](QLineEdit* line, QWidget*, EllipsisDelegate*) {
                                                   // The returned code replaces the line's text as it
                                                   // is, even when empty. The editor stays open, so the
                                                   // code is saved only when the cell is left.
                                                   line->setText(stokRehber());
                                                   line->setFocus();
                                               },
                                               this));

    m_newGroup->setObjectName(QStringLiteral("edtYeniGrup"));
    m_newGroup->setPlaceholderText(QStringLiteral("Yeni Kayıt Ekleyiniz.."));
    // Enter in the new-group line adds a group named by the line's text. No check for empty text
    // is made here.
    connect(m_newGroup, &QLineEdit::returnPressed, this, [this] { addGroup(m_newGroup->text()); });
    m_newMember->setObjectName(QStringLiteral("edtYeniStok"));
    m_newMember->setPlaceholderText(QStringLiteral("Yeni Kayıt Ekleyiniz..."));
    connect(m_newMember, &QLineEdit::returnPressed, this, [this] { addMember(m_newMember->text()); });

    // A cell left with its editor is saved at once; a refused row stays in editing.
    connect(m_groupGrid->itemDelegateForColumn(m_groups->fieldIndex(kAciklama)),
            &QAbstractItemDelegate::closeEditor, this, [this] {
                // An editor closed while the row is still in Browse state has nothing to post.
                // This connection needs the delegate already set on the column; otherwise
                // itemDelegateForColumn would give no delegate to connect to.
                if (m_groupEditor->state() != core::RecordEditor::State::Browse)
                    postGroup();
            });
    connect(m_memberGrid->itemDelegateForColumn(m_members->fieldIndex(kStokKodu)),
            &QAbstractItemDelegate::closeEditor, this, [this] {
                if (m_memberEditor->state() != core::RecordEditor::State::Browse)
                    postMember();
            });
    // The selection model is replaced by setModel, so this connection has to come after it. Every
    // change of the current group row reloads the members.
    connect(m_groupGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { groupChanged(current.row()); });
    // Moving among member rows only moves that editor's current row and loads nothing.
    connect(m_memberGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { m_memberEditor->setCurrentRow(current.row()); });

    // The members' new-row line has the stock lookup beside it.
    auto* memberLine = new QWidget;
    auto* memberLineLayout = new QHBoxLayout(memberLine);
    memberLineLayout->setContentsMargins(0, 0, 0, 0);
    memberLineLayout->setSpacing(0);
    memberLineLayout->addWidget(m_newMember, 1);
    QToolButton* memberLookup =
        toolButton(QStringLiteral("btnYeniStokRehber"), QStringLiteral("…"), QStringLiteral("Stok Rehberi"));
    // Unlike the cell ellipsis, this sets the line only when a code came back. Nothing is added
    // until Enter is pressed in the line.
    connect(memberLookup, &QToolButton::clicked, this, [this] {
        if (const QString code = stokRehber(); !code.isEmpty())
            m_newMember->setText(code);
        m_newMember->setFocus();
    });
    memberLineLayout->addWidget(memberLookup);

    // The groups panel and the members panel share the width in a 2:3 ratio.
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(panel(QStringLiteral("Tamamlayıcı Ürün Grupları"), m_groupGrid, m_groupEditor,
                            m_newGroup, m_newGroup, &TfrmTamamlayici::postGroup,
                            &TfrmTamamlayici::deleteGroup),
                      2);
    layout->addWidget(panel(QStringLiteral("Gruptaki Stoklar"), m_memberGrid, m_memberEditor, memberLine,
                            m_newMember, &TfrmTamamlayici::postMember, &TfrmTamamlayici::deleteMember),
                      3);
}

// Widgets and models are children of the dialog and are deleted with it.
TfrmTamamlayici::~TfrmTamamlayici() = default;

// Stacks the caption, the new-row line, the grid (which takes the spare height) and the navigator.
// post and remove are member pointers, so one builder serves both sides.
QWidget* TfrmTamamlayici::panel(const QString& title, QTableView* grid, core::RecordEditor* editor,
                                QWidget* newRowLine, QLineEdit* newRow, void (TfrmTamamlayici::*post)(),
                                void (TfrmTamamlayici::*remove)()) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(title);
    caption->setStyleSheet(QStringLiteral("font-weight: bold; padding: 4px 2px;"));
    column->addWidget(caption);
    column->addWidget(newRowLine);
    column->addWidget(grid, 1);

    // The navigator: moving, adding (the new-row line), deleting, saving, cancelling, reading again.
    auto* navigator = new QHBoxLayout;
    navigator->setSpacing(2);
    // -2 jumps to the first row, 2 to the last, and ±1 steps with clamping. With 5 rows and
    // current row 4, +1 gives clamp(5,0,4)=4. With no current row (-1), -1 gives clamp(-2,0,4)=0.
    // The current column is kept, or 0 when there is none. An empty model does nothing.
    const auto move = [grid](int to) {
        const int rows = grid->model()->rowCount();
        if (rows == 0)
            return;
        const int current = grid->currentIndex().row();
        const int row = to == -2 ? 0 : to == 2 ? rows - 1 : std::clamp(current + to, 0, rows - 1);
        grid->setCurrentIndex(grid->model()->index(row, std::max(0, grid->currentIndex().column())));
    };
    // Connects a button's click to the given work in the given context and appends the button to
    // the navigator row.
    const auto add = [navigator](QToolButton* button, auto work, QObject* context) {
        QObject::connect(button, &QToolButton::clicked, context, work);
        navigator->addWidget(button);
    };
    // Button object names are prefixed by the grid's name, for example "grdGrupNavIlk".
    const QString prefix = grid->objectName() + QStringLiteral("Nav");
    add(
        toolButton(prefix + QStringLiteral("Ilk"), QStringLiteral("|◀"), QStringLiteral("İlk kayıt")),
        [move] { move(-2); }, this);
    add(
        toolButton(prefix + QStringLiteral("Onceki"), QStringLiteral("◀"), QStringLiteral("Önceki kayıt")),
        [move] { move(-1); }, this);
    add(
        toolButton(prefix + QStringLiteral("Sonraki"), QStringLiteral("▶"), QStringLiteral("Sonraki kayıt")),
        [move] { move(1); }, this);
    add(
        toolButton(prefix + QStringLiteral("Son"), QStringLiteral("▶|"), QStringLiteral("Son kayıt")),
        [move] { move(2); }, this);
    navigator->addSpacing(8);
    // Adding only focuses the new-row line; nothing is inserted until Enter is pressed there.
    add(
        toolButton(prefix + QStringLiteral("Ekle"), QStringLiteral("+"), QStringLiteral("Yeni kayıt")),
        [newRow] { newRow->setFocus(); }, this);
    add(
        toolButton(prefix + QStringLiteral("Sil"), QStringLiteral("−"), QStringLiteral("Kaydı sil")),
        [this, remove] { (this->*remove)(); }, this);
    add(
        toolButton(prefix + QStringLiteral("Kaydet"), QStringLiteral("✔"), QStringLiteral("Kaydet")),
        [this, post] { (this->*post)(); }, this);
    add(
        toolButton(prefix + QStringLiteral("Vazgec"), QStringLiteral("✖"), QStringLiteral("Vazgeç")),
        [editor] { editor->cancel(); }, this);
    // Pending changes are cancelled before the model reads its rows again.
    add(
        toolButton(prefix + QStringLiteral("Yenile"), QStringLiteral("↻"), QStringLiteral("Yenile")),
        [editor] {
            editor->cancel();
            editor->model()->select();
        },
        this);
    navigator->addStretch();
    column->addLayout(navigator);
    return box;
}

// Loads data only on the first non-spontaneous show. m_shown is set inside FormShow, so a direct
// FormShow call also prevents a second load here.
void TfrmTamamlayici::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_shown && !event->spontaneous())
        FormShow();
}

void TfrmTamamlayici::FormShow() {
    m_shown = true;
    m_groups->select();
    // Setting the current index fires currentRowChanged, which runs groupChanged. With no rows no
    // signal fires, so groupChanged(-1) is called directly to clear the members.
    if (m_groups->rowCount() > 0)
        m_groupGrid->setCurrentIndex(m_groups->index(0, m_groups->fieldIndex(kAciklama)));
    else
        groupChanged(-1);
}

void TfrmTamamlayici::groupChanged(int row) {
    m_groupEditor->setCurrentRow(row);
    // Leaving a member row saves it, as leaving its cell does; what cannot be saved is dropped.
    if (m_memberEditor->state() == core::RecordEditor::State::Edit ||
        m_memberEditor->state() == core::RecordEditor::State::Insert) {
        m_memberEditor->post();
        m_memberEditor->cancel();
    }
    const std::optional<int> group = m_groups->groupId(row);
    // The members are queried again only when the group id differs, or every time there is no
    // group. Moving between rows of the same group id leaves the member rows untouched.
    if (group != m_members->group() || !group)
        m_members->showGroup(group);
    // The first member row becomes current, or -1 when the group has none.
    m_memberEditor->setCurrentRow(m_members->rowCount() > 0 ? 0 : -1);
}

void TfrmTamamlayici::focusGroup(int tamamlayiciId) {
    // A negative row means the id was not found; the current group then stays as it is. Setting
    // the index runs groupChanged through the selection signal.
    const int row = m_groups->rowOf(tamamlayiciId);
    if (row >= 0)
        m_groupGrid->setCurrentIndex(m_groups->index(row, m_groups->fieldIndex(kAciklama)));
}

// When insertRecord refuses, the line keeps its text. Otherwise the text goes into the new row,
// the line is cleared, the row is made current and then posted.
void TfrmTamamlayici::addGroup(const QString& aciklama) {
    if (!m_groupEditor->insertRecord())
        return;
    const int row = m_groupEditor->currentRow();
    m_groups->setData(m_groups->index(row, m_groups->fieldIndex(kAciklama)), aciklama);
    m_newGroup->clear();
    m_groupGrid->setCurrentIndex(m_groups->index(row, m_groups->fieldIndex(kAciklama)));
    postGroup();
}

void TfrmTamamlayici::postGroup() {
    if (!m_groupEditor->post())
        return; // refused: the row stays in editing
    // The saved record is found again by its id, so the focus follows the record rather than a row
    // number.
    focusGroup(m_groups->savedId());
}

void TfrmTamamlayici::addMember(const QString& stokKodu) {
    // A refused insert shows the table's last error only when there is a message and no group is
    // focused; otherwise it stays silent.
    if (!m_memberEditor->insertRecord()) {
        if (const QString why = m_members->lastError().text(); !why.isEmpty() && !m_members->group())
            core::ShowMessageDialog(why, core::MessageAttention);
        return;
    }
    const int row = m_memberEditor->currentRow();
    const QModelIndex cell = m_members->index(row, m_members->fieldIndex(kStokKodu));
    m_members->setData(cell, stokKodu);
    m_newMember->clear();
    m_memberGrid->setCurrentIndex(cell);
    postMember();
}

// After a save the member editor's current row is synced to the grid's current row.
void TfrmTamamlayici::postMember() {
    if (!m_memberEditor->post())
        return; // refused: the row stays in editing
    m_memberEditor->setCurrentRow(m_memberGrid->currentIndex().row());
}

// Deleting needs a current row, Browse state and a confirmed question.
void TfrmTamamlayici::deleteGroup() {
    if (m_groupEditor->currentRow() < 0 || m_groupEditor->state() != core::RecordEditor::State::Browse ||
        !core::AskQuestion(catalog::ComplementaryGroups::deleteQuestion()))
        return;
    const int row = m_groupEditor->currentRow();
    if (!m_groupEditor->deleteCurrent())
        return;
    // The next group (or the last one) becomes the focused one.
    const int next = std::min(row, m_groups->rowCount() - 1);
    if (next >= 0)
        m_groupGrid->setCurrentIndex(m_groups->index(next, m_groups->fieldIndex(kAciklama)));
    else
        groupChanged(-1);
}

void TfrmTamamlayici::deleteMember() {
    // Same guard as deleteGroup; the result of deleteCurrent is not used.
    if (m_memberEditor->currentRow() < 0 || m_memberEditor->state() != core::RecordEditor::State::Browse ||
        !core::AskQuestion(catalog::ComplementaryGroups::deleteQuestion()))
        return;
    m_memberEditor->deleteCurrent();
}

void TfrmTamamlayici::grupRehberClick() {
    TRehber rehber(this);
    rehber.setDatabase(m_db);
    QString key;
    rehber.RehberCreate(catalog::rbTamamlayici, false, key);
    bool number = false;
    // The lookup's key is read as a group id after trimming. A key that is empty or not a number
    // leaves the focus where it is.
    const int id = key.trimmed().toInt(&number);
    if (number)
        focusGroup(id);
}

// Returns whatever key the stock lookup filled in.
QString TfrmTamamlayici::stokRehber() {
    TRehber rehber(this);
    rehber.setDatabase(m_db);
    QString key;
    rehber.RehberCreate(catalog::rbStok, false, key);
    return key;
}

} // namespace catalog::ui
