/*
 * Edits the word-correction table: each record pairs a correct word (d_kelime) with its wrong
 * forms (y_kelime), and all records are listed in a read-only grid below. The edited record lives
 * in m_kayit and is driven by a RecordEditor set on the base form, whose post, delete and cancel
 * run through the before and after hooks here. The correct-word box is not bound to the record:
 * leaving it either loads the stored record of the word or writes the word into an inserted one.
 * The wrong-words box writes y_kelime each time its text changes. After a save or delete the list
 * is reloaded and record 0 is loaded again.
 */
#include "robot.h"

#include "catalog/wordcorrections.h"
#include "core/db/resultmodel.h"
#include "core/prompts.h"
#include "core/ui/readonlygrid.h"
#include "uppercaseedit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QSqlRecord>
#include <QTableView>
#include <QToolButton>

namespace catalog::ui {

namespace {

const QString kDogru = QStringLiteral("d_kelime");
const QString kYanlis = QStringLiteral("y_kelime");

QList<core::db::GridColumn> listColumns() {
    // Columns of the list: field, caption and width; the number column also passes an empty fourth
    // value and is centred.
    return {{QStringLiteral("inckeyno"), QStringLiteral("Sıra No"), 70, {}, Qt::AlignCenter},
            {kDogru, QStringLiteral("Doğru Kelime"), 220},
            {kYanlis, QStringLiteral("Yanlış Kelimeler"), 480}};
}

} // namespace

TfrmRobot::TfrmRobot(QSqlDatabase db, QWidget* parent)
    : TBaseForm(parent)
    , m_db(db)
    , m_kayit(new catalog::WordCorrectionRecord(db, this))
    , m_editor(new core::RecordEditor(m_kayit, this))
    , m_list(new core::db::ResultModel(listColumns(), this))
    , m_dogru(upperCaseEdit(QStringLiteral("edtDogru")))
    , m_yanlis(upperCaseEdit(QStringLiteral("edtYanlis")))
    , m_grid(new QTableView) {
    setObjectName(QStringLiteral("frmRobot"));
    setWindowTitle(QStringLiteral("Robot Kelime Kayıtları"));
    setWindowModality(Qt::ApplicationModal);
    setWindowState(Qt::WindowNoState);
    resize(957, 480);
    setRecordEditor(m_editor);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Doğru Kelime")));
    m_dogru->setMinimumWidth(200);
    top->addWidget(m_dogru);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("Yanlış Kelimeler")));
    m_yanlis->setToolTip(QStringLiteral("Yanlış yazılışları boşluk ya da virgülle ayırınız."));
    top->addWidget(m_yanlis, 1);

    m_grid->setObjectName(QStringLiteral("grdRobot"));
    m_grid->setModel(m_list);
    core::ui::setUpReadOnlyGrid(m_grid, m_list->columns());
    // The cast needs pnlBase's layout to be a box layout; the row is added before the grid, so it
    // sits above it.
    static_cast<QBoxLayout*>(pnlBase()->layout())->addLayout(top);
    pnlBase()->layout()->addWidget(m_grid);

    connect(m_dogru, &QLineEdit::editingFinished, this, &TfrmRobot::edtDogruExit);
    // edtYanlis is bound to y_kelime of the edited record.
    connect(m_yanlis, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Writes only while a record row is loaded and the text differs, so the setText calls in
        // showRecord and afterCancel, which put back the stored value, do not write it again.
        if (m_kayit->rowCount() > 0 && text != field(kYanlis))
            setField(kYanlis, text);
    });
    // "Kayıt Ekle" starts a new record: both boxes empty, the correct word first.
    connect(findChild<QToolButton*>(QStringLiteral("btnEkle")), &QToolButton::clicked, this, [this] {
        m_dogru->clear();
        m_yanlis->clear();
        m_dogru->setFocus();
    });
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &TfrmRobot::grdRobotDblClick);
}

TfrmRobot::~TfrmRobot() = default;

void TfrmRobot::showEvent(QShowEvent* event) {
    TBaseForm::showEvent(event);
    // The setup runs once, on the first show the program requests, not on spontaneous shows from
    // the window system.
    if (m_shown || event->spontaneous())
        return;
    m_shown = true;
    if (parentWidget()) // centred on the main window
        move(parentWidget()->window()->frameGeometry().center() - rect().center());
    loadList();
    // Record 0 is loaded and an insert starts at once, so typing begins a new record.
    showRecord(0);
    m_editor->insertRecord();
    m_dogru->setFocus();
}

void TfrmRobot::loadList() {
    m_list->setResult(catalog::WordCorrections(m_db).list());
}

void TfrmRobot::showRecord(int inckeyno) {
    // An edit or insert in progress is cancelled before another record is loaded, so its unsaved
    // changes are dropped.
    if (m_editor->state() == core::RecordEditor::State::Edit ||
        m_editor->state() == core::RecordEditor::State::Insert)
        m_editor->cancel();
    m_kayit->showRecord(inckeyno);
    // Row 0 is the loaded record, or -1 when none was found, in which case field returns empty
    // strings.
    m_editor->setCurrentRow(m_kayit->rowCount() > 0 ? 0 : -1);
    // Only the wrong-words box follows the record here; the correct-word box keeps what was typed.
    m_yanlis->setText(field(kYanlis));
}

QString TfrmRobot::field(const QString& name) const {
    const int row = m_editor->currentRow();
    // An out-of-range current row gives an empty string instead of reading a record that is not
    // there.
    return row >= 0 && row < m_kayit->rowCount() ? m_kayit->record(row).value(name).toString() : QString();
}

void TfrmRobot::setField(const QString& name, const QString& value) {
    const int row = m_editor->currentRow();
    if (row >= 0 && row < m_kayit->rowCount())
        m_kayit->setData(m_kayit->index(row, m_kayit->fieldIndex(name)), value);
}

void TfrmRobot::edtDogruExit() {
    const QString word = m_dogru->text().trimmed();
    if (word.isEmpty())
        return;
    // A word that is already stored opens its record instead of going into a new one.
    if (const auto stored = catalog::WordCorrections(m_db).find(word)) {
        showRecord(stored->inckeyno);
        return;
    }
    // Outside an insert a new record is started. The wrong words typed so far are saved first,
    // because showRecord overwrites that box with the stored value.
    if (m_editor->state() != core::RecordEditor::State::Insert) {
        const QString typed = m_yanlis->text();
        showRecord(0);
        m_editor->insertRecord();
        m_yanlis->setText(typed);
    }
    // In either case the trimmed word goes into d_kelime of the record being inserted.
    setField(kDogru, word);
}

void TfrmRobot::grdRobotDblClick(const QModelIndex& index) {
    if (!index.isValid() || m_list->rowCount() == 0)
        return;
    // The grid row's inckeyno selects the record; the correct-word box is then filled from it,
    // since showRecord fills only the wrong words.
    showRecord(m_list->value(index.row(), QStringLiteral("inckeyno")).toInt());
    m_dogru->setText(field(kDogru));
}

bool TfrmRobot::beforePost() {
    // An incomplete record is not saved, and nothing is said about it.
    if (m_dogru->text().trimmed().isEmpty() || m_yanlis->text().trimmed().isEmpty())
        return false;
    // Both fields are written from the boxes through WordCorrections::fold just before the record
    // is saved.
    setField(kDogru, catalog::WordCorrections::fold(m_dogru->text()));
    setField(kYanlis, catalog::WordCorrections::fold(m_yanlis->text()));
    return true;
}

void TfrmRobot::clearForNext() {
    m_dogru->clear();
    loadList();
    showRecord(0);
    m_dogru->setFocus();
}

void TfrmRobot::afterPost() {
    clearForNext();
}

bool TfrmRobot::beforeDelete() {
    // The deletion goes ahead only if the user confirms.
    return core::AskQuestion(QStringLiteral("Kayıt Silinecek eminmisiniz"));
}

void TfrmRobot::afterDelete() {
    clearForNext();
}

void TfrmRobot::afterCancel() {
    m_dogru->setFocus();
    // After a cancel both boxes are refilled from row 0 of the record, or emptied when it holds no
    // row.
    m_editor->setCurrentRow(m_kayit->rowCount() > 0 ? 0 : -1);
    m_dogru->setText(field(kDogru));
    m_yanlis->setText(field(kYanlis));
}

} // namespace catalog::ui
