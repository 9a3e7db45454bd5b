/*
 * Implements the lookup dialog, the launcher that opens it and a scripted answerer for tests. The
 * constructor builds an empty dialog; setup() fills it from the kind's description, storing the
 * restriction lines and adding one label, filter box and grid column per field through
 * TextEditCreate. Each added field rebuilds the result model, so the grid's columns always match
 * m_fields. btnBulClick turns the box texts, in field order, into a statement with the
 * restrictions and their bound values, then runs it; btnTamamClick copies the chosen row's
 * ReturnField into ReturnValue. TRehber::RehberCreate shows the dialog modally, unless a living
 * ScriptedRehber answers first; those instances form a stack through a file-level pointer.
 */
#include "rehber.h"

#include "core/db/connection.h"
#include "core/ui/excel.h"
#include "core/ui/readonlygrid.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace catalog::ui {

namespace {

constexpr int kInitialWidth = 682;
constexpr int kInitialHeight = 440;
// Filter panel width; the "Bul" button spans 173 pixels of it (178 - 5).
constexpr int kPanelWidth = 178;
// Height of the button bar, added to the panel's needed height when deciding whether the window
// must grow.
constexpr int kBottomBarHeight = 42;
// Vertical step between field slots. Field n's label sits at y = 44n + 40 and its box at 44n + 58,
// both below the "Bul" button, which ends at y 35.
constexpr int kFieldStep = 44;

const char* const kStyleSheet = R"(
QWidget#pnlFilter { background: rgb(247,245,241); border-right: 1px solid rgb(214,210,202); }
QWidget#pnlFilter QLabel { background: rgb(128,128,128); color: white; font-weight: 600; }
QWidget#pnlFilter QLineEdit { border: 1px solid rgb(190,186,178); border-radius: 2px; padding: 0 4px;
                              background: white; }
QWidget#pnlFilter QLineEdit:focus { border-color: rgb(214,140,20); background: rgb(255,250,232); }
QPushButton#btnBul { font-weight: 600; }
QWidget#pnlBottom { background: rgb(236,233,227); border-top: 1px solid rgb(214,210,202); }
QTableView#grdRehber { gridline-color: rgb(225,222,216); selection-background-color: rgb(255,214,140);
                       selection-color: black; alternate-background-color: rgb(250,249,246); }
QTableView#grdRehber QHeaderView::section { background: rgb(236,233,227); border: none;
                       border-right: 1px solid rgb(214,210,202); border-bottom: 1px solid rgb(200,196,188);
                       padding: 0 4px; font-weight: 600; }
)";

} // namespace

TBaseRehberForm::TBaseRehberForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
    , m_model(new core::db::ResultModel({}, this)) {
    setObjectName(QStringLiteral("TBaseRehberForm"));
    setStyleSheet(QString::fromLatin1(kStyleSheet));
    if (parent)
        setPalette(parent->window()->palette()); // the main window's background

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    outer->addLayout(body, 1);

    m_filterPanel = new QWidget(this);
    m_filterPanel->setObjectName(QStringLiteral("pnlFilter"));
    m_filterPanel->setAttribute(Qt::WA_StyledBackground);
    m_filterPanel->setFixedWidth(kPanelWidth);
    body->addWidget(m_filterPanel);

    m_btnBul = new QPushButton(QIcon(QStringLiteral(":/catalog/pictures/bul.svg")), QStringLiteral("Bul"),
                               m_filterPanel);
    m_btnBul->setObjectName(QStringLiteral("btnBul"));
    m_btnBul->setGeometry(2, 2, kPanelWidth - 5, 33);
    // As the default button, "Bul" takes Enter pressed in a filter box. eventFilter withdraws that
    // role while the grid has focus.
    m_btnBul->setDefault(true);
    connect(m_btnBul, &QPushButton::clicked, this, &TBaseRehberForm::btnBulClick);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grdRehber"));
    m_grid->setModel(m_model);
    core::ui::GridLook look;
    look.rowHeight = 22;
    look.headerHeight = 25;
    look.headerAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    look.rowIndicator = false;
    core::ui::setUpReadOnlyGrid(m_grid, look); // the columns follow the lookup kind
    m_grid->setFrameShape(QFrame::NoFrame);
    // The dialog sees the grid's events first, so it can switch the default button and catch
    // Enter.
    m_grid->installEventFilter(this);
    // A double-click takes the row the same way the "Tamam" button does.
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex&) { btnTamamClick(); });
    auto* exportAction = new QAction(QIcon::fromTheme(QStringLiteral("x-office-spreadsheet")),
                                     QStringLiteral("Excel'e Aktar"), m_grid);
    exportAction->setObjectName(QStringLiteral("mnExcel"));
    connect(exportAction, &QAction::triggered, this, &TBaseRehberForm::mnExcelClick);
    m_grid->addAction(exportAction);
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    body->addWidget(m_grid, 1);

    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("pnlBottom"));
    bottom->setAttribute(Qt::WA_StyledBackground);
    bottom->setFixedHeight(kBottomBarHeight);
    auto* buttons = new QHBoxLayout(bottom);
    buttons->setContentsMargins(8, 6, 8, 6);
    buttons->addStretch(1);
    m_btnTamam =
        new QPushButton(QIcon(QStringLiteral(":/core/icons/olumlu.svg")), QStringLiteral("Tamam"), bottom);
    m_btnTamam->setObjectName(QStringLiteral("btnTamam"));
    m_btnTamam->setMinimumWidth(96);
    // These buttons must not become default when focused, or Enter would press them instead of
    // "Bul".
    m_btnTamam->setAutoDefault(false);
    connect(m_btnTamam, &QPushButton::clicked, this, &TBaseRehberForm::btnTamamClick);
    m_btnIptal =
        new QPushButton(QIcon(QStringLiteral(":/core/icons/vazgec.svg")), QStringLiteral("İptal"), bottom);
    m_btnIptal->setObjectName(QStringLiteral("btnIptal"));
    m_btnIptal->setMinimumWidth(96);
    m_btnIptal->setAutoDefault(false);
    connect(m_btnIptal, &QPushButton::clicked, this, &TBaseRehberForm::btnIptalClick);
    buttons->addWidget(m_btnTamam);
    buttons->addWidget(m_btnIptal);
    outer->addWidget(bottom);

    resize(kInitialWidth, kInitialHeight);
}

void TBaseRehberForm::setup(TRehberListType kind, const QSqlDatabase& db, const QStringList& restrictions) {
    // Restriction lines and the database are stored before any search can run. Only the width
    // comes from the description, and it is set last; the height is whatever the added fields made
    // it.
    const RehberDescription& description = rehberDescription(kind);
    addRestriction(restrictions);
    m_db = db;
    setWindowTitle(description.title);
    TableName = description.tableName;
    ReturnField = description.returnField;
    for (const RehberField& field : description.fields)
        TextEditCreate(field.name, field.caption, field.width, field.format);
    SortField = description.sortField;
    FocusControlName = description.focusControlName;
    resize(description.width, height());
}

void TBaseRehberForm::addRestriction(const QStringList& lines) {
    const QString joined = JoinRehberRestriction(lines);
    // An empty join adds nothing. Otherwise a newline separates blocks: stored block X plus new
    // block Y gives X, a newline, then Y.
    if (joined.isEmpty())
        return;
    m_kisit = m_kisit.isEmpty() ? joined : m_kisit + u'\n' + joined;
}

void TBaseRehberForm::addRestrictionValues(const QVariantMap& values) {
    // QVariantMap::insert of a map replaces values of keys that are already present.
    m_kisitValues.insert(values);
}

void TBaseRehberForm::TextEditCreate(const QString& AFieldName, const QString& AFieldCaption, int AFieldWidth,
                                     const QString& format) {
    // Each call fills the next slot, m_pos. The box's object name is the field name, and
    // filterBox() and the focus lookup in showEvent match on it.
    auto* label = new QLabel(QStringLiteral("  ") + AFieldCaption, m_filterPanel);
    label->setObjectName(QStringLiteral("Label") + AFieldName);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setGeometry(1, m_pos * kFieldStep + 40, 175, 22);
    auto* box = new QLineEdit(m_filterPanel);
    box->setObjectName(AFieldName);
    box->setGeometry(2, m_pos * kFieldStep + 58, 173, 25);
    label->setBuddy(box);
    label->show();
    box->show();
    m_fields.append({AFieldName, AFieldCaption, AFieldWidth, format});
    // m_boxes and m_fields grow together, so box i always belongs to field i; searchStatement()
    // pairs them by this order.
    m_boxes.append(box);
    ++m_pos;
    // Every box stays reachable: the window grows when the boxes need more than its height.
    const int panelHeight = m_pos * kFieldStep + 40 + 8;
    m_filterPanel->setMinimumHeight(panelHeight);
    if (height() < panelHeight + kBottomBarHeight)
        resize(width(), panelHeight + kBottomBarHeight);
    // Adding a field after a search drops the found rows and clears m_sql, because the model is
    // replaced.
    rebuildModel();
}

void TBaseRehberForm::rebuildModel() {
    QList<core::db::GridColumn> columns;
    for (const RehberField& field : m_fields) {
        core::db::GridColumn column;
        column.field = field.name;
        column.header = field.caption;
        column.width = field.width;
        column.format = field.format;
        columns.append(column);
    }
    // The view is switched to the new model before the old one is deleted, so it never holds a
    // freed model. m_sql is cleared because the new model is empty, and the field widths are
    // applied to the new columns.
    auto* model = new core::db::ResultModel(columns, this);
    m_grid->setModel(model);
    delete m_model;
    m_model = model;
    m_sql = false;
    applyColumnWidths();
}

void TBaseRehberForm::applyColumnWidths() {
    for (int i = 0; i < m_fields.size(); ++i)
        m_grid->setColumnWidth(i, m_fields.at(i).width);
}

// Matches the box's object name against the field name; with duplicate names the first box wins.
QLineEdit* TBaseRehberForm::filterBox(const QString& fieldName) const {
    for (QLineEdit* box : m_boxes) {
        if (box->objectName() == fieldName)
            return box;
    }
    return nullptr;
}

RehberStatement TBaseRehberForm::searchStatement() const {
    // Texts are collected in box order, which is field order, so texts[i] filters m_fields[i].
    QStringList texts;
    for (const QLineEdit* box : m_boxes)
        texts << box->text();
    RehberStatement statement = BuildRehberStatement(TableName, m_fields, texts, m_kisit, SortField);
    // Restriction values are added after building, so they replace any same-named value the
    // builder produced.
    statement.values.insert(m_kisitValues);
    return statement;
}

void TBaseRehberForm::btnBulClick() {
    // Raises DbError to the program's error handling; the window and its last rows stay as they were.
    core::db::ResultSet rows = RunRehberSearch(m_db, searchStatement());
    // The model changes only once the search has returned. The first row becomes current so that
    // "Tamam" or Enter has a row to take.
    m_model->setResult(std::move(rows));
    m_sql = true;
    if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(0, 0));
    // Focusing the grid makes eventFilter drop "Bul" as default, so the next Enter takes a row
    // instead of searching again.
    m_grid->setFocus();
}

void TBaseRehberForm::btnTamamClick() {
    // Nothing happens before a search or when it found no rows. Without a current index, the first
    // row is taken.
    if (!m_sql || m_model->rowCount() == 0)
        return;
    const QModelIndex current = m_grid->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    ReturnValue = m_model->value(row, ReturnField).toString();
    accept();
}

void TBaseRehberForm::btnIptalClick() {
    // Cleared so that RehberCreate returns an empty key on cancel.
    ReturnValue.clear();
    reject();
}

void TBaseRehberForm::mnExcelClick() {
    core::ui::SaveToExcel(m_grid);
}

bool TBaseRehberForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid) {
        switch (event->type()) {
        case QEvent::FocusIn:
            // Enter in the grid chooses the row, so "Bul" must not take it.
            m_btnBul->setDefault(false);
            break;
        case QEvent::FocusOut:
            m_btnBul->setDefault(true);
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Enter in the grid takes the row. Returning true stops the event here, so the grid
            // and the dialog's default button never see it.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                btnTamamClick();
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TBaseRehberForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Focus is placed only on the first show; showing the window again leaves focus where the user
    // put it.
    if (m_focusApplied)
        return;
    m_focusApplied = true;
    if (FocusControlName.isEmpty())
        return;
    // The name must match exactly; a kind whose focus name matches no box opens without a focused box.
    for (QLineEdit* box : m_boxes) {
        if (box->objectName() == FocusControlName) {
            box->setFocus();
            break;
        }
    }
}

TRehber::TRehber(QWidget* parent)
    : m_parent(parent) {}

QString TRehber::RehberCreate(TRehberListType xRehber, bool bZorunlu, QString& result,
                              const QStringList& sListKisit, const QVariantMap& kisitValues) {
    Q_UNUSED(bZorunlu)
    if (ScriptedRehber::take(xRehber, sListKisit, result))
        return result;
    // The QPointer turns null if the given parent has been destroyed, and then the active window
    // is used.
    QWidget* parent = m_parent ? m_parent.data() : QApplication::activeWindow();
    const QSqlDatabase db =
        m_db.isValid() ? m_db : QSqlDatabase::database(core::db::kProgramConnection, false);
    // The form lives on the stack for the modal exec() only; nothing of it outlives this call
    // except the returned key.
    TBaseRehberForm form(parent);
    form.setup(xRehber, db, sListKisit);
    form.addRestrictionValues(kisitValues);
    form.exec();
    // ReturnValue stays empty unless "Tamam", a double-click or Enter in the grid took a row;
    // Escape and "İptal" leave it empty.
    result = form.ReturnValue;
    return result;
}

namespace {
// The newest living ScriptedRehber, or nullptr when none lives.
ScriptedRehber* scriptedRehber = nullptr;
}

ScriptedRehber::ScriptedRehber()
    : m_previous(scriptedRehber) {
    scriptedRehber = this;
}

ScriptedRehber::~ScriptedRehber() {
    // Restores the previous instance; this keeps the stack right only when instances end in
    // reverse order of creation, as scoped locals do.
    scriptedRehber = m_previous;
}

bool ScriptedRehber::take(TRehberListType kind, const QStringList& restrictions, QString& key) {
    if (!scriptedRehber)
        return false;
    scriptedRehber->m_requests.append({kind, restrictions});
    // An empty queue still counts as an answer, giving an empty key and true, so RehberCreate
    // shows no window and reports a cancel.
    key = scriptedRehber->m_answers.isEmpty() ? QString() : scriptedRehber->m_answers.dequeue();
    return true;
}

} // namespace catalog::ui
