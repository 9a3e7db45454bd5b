/*
 * Collects due dates with amounts into a DueDateCalculator and mirrors its rows and averages into
 * a read-only grid and three result boxes. The base date, today at first, is locked once the first
 * amount is handled, and each handled amount resets the due date and amount boxes for the next.
 * Every change (adding, removing a row, a new base date or clearing) goes to the calculator first
 * and then to showRows, which rebuilds the whole grid; the grid is never changed any other way.
 * m_busy stops the focus moves that message boxes cause from handling a box twice.
 */
#include "frmvade.h"

#include "core/displayformat.h"
#include "core/prompts.h"
#include "core/ui/readonlygrid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace finance::ui {

namespace {

// Money format for amounts, running totals and the total box.
const QString kAmount = QStringLiteral(",0.00;-,0.00");

QString dateText(const QDate& date) {
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

// Grid cells are read-only and right-aligned unless a date column asks for centring.
QStandardItem* cell(const QString& text, Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter) {
    auto* item = new QStandardItem(text);
    item->setTextAlignment(alignment);
    item->setEditable(false);
    return item;
}

} // namespace

// The given day is the starting base and due date; it is kept in m_today so each reset can return
// to it.
TFrmVade::TFrmVade(QWidget* parent, QDate today)
    : QDialog(parent)
    , m_calculator(today)
    , m_today(today) {
    setObjectName(QStringLiteral("FrmVade"));
    setWindowTitle(QStringLiteral("Vade Tarihi Hesaplama"));
    auto* layout = new QVBoxLayout(this);
    auto* boxes = new QGridLayout;
    const auto add = [&](int row, int col, const QString& caption, QLineEdit* edit) {
        boxes->addWidget(new QLabel(caption, this), row, col * 2);
        boxes->addWidget(edit, row, col * 2 + 1);
    };
    m_base = entry("edtBazTarihi");
    m_due = entry("edtVadeTarihi");
    m_amount = entry("edtTutar");
    m_amount->setAlignment(Qt::AlignRight);
    m_days = result("edtOrtGun");
    m_average = result("edtOrtVade");
    m_total = result("edtToplam");
    add(0, 0, QStringLiteral("Baz Tarihi"), m_base);
    add(1, 0, QStringLiteral("Vade Tarihi"), m_due);
    add(2, 0, QStringLiteral("Tutar"), m_amount);
    add(0, 1, QStringLiteral("Ort. Gün"), m_days);
    add(1, 1, QStringLiteral("Ort Vade"), m_average);
    add(2, 1, QStringLiteral("Toplam"), m_total);
    layout->addLayout(boxes);

    auto* buttons = new QHBoxLayout;
    const auto button = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // With auto-default off, Enter in a box does not click one of these buttons; the boxes
        // handle Enter themselves.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    connect(button("btnBazTarihDegistir", QStringLiteral("Baz Tarih Değiştir")), &QPushButton::clicked, this,
            &TFrmVade::btnBazTarihDegistirClick);
    connect(button("btnTemizle", QStringLiteral("Temizle")), &QPushButton::clicked, this,
            &TFrmVade::btnTemizleClick);
    buttons->addStretch(1);
    connect(button("btnKapat", QStringLiteral("Kapat")), &QPushButton::clicked, this, &QDialog::reject);
    layout->addLayout(buttons);

    m_model = new QStandardItemModel(0, 5, this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("Vade Tarihi"), QStringLiteral("Tutar"),
                                        QStringLiteral("Toplam"), QStringLiteral("Gün"),
                                        QStringLiteral("Adat Tarihi")});
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grdVade"));
    m_grid->setModel(m_model);
    core::ui::setUpReadOnlyGrid(m_grid);
    layout->addWidget(m_grid, 1);
    auto* menu = new QMenu(m_grid);
    QAction* remove = menu->addAction(QStringLiteral("Satır Sil"));
    remove->setObjectName(QStringLiteral("mnSatirSil"));
    connect(remove, &QAction::triggered, this, &TFrmVade::mnSatirSilClick);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& at) { menu->popup(m_grid->viewport()->mapToGlobal(at)); });

    // editingFinished fires both on Enter and on losing focus, so leaving the amount box by either
    // way adds the row.
    connect(m_amount, &QLineEdit::editingFinished, this, &TFrmVade::edtTutarExit);
    connect(m_base, &QLineEdit::editingFinished, this, &TFrmVade::edtBazTarihiExit);
    // Enter moves on to the next box, as Tab does.
    for (QLineEdit* edit : {m_base, m_due})
        connect(edit, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });

    m_base->setText(dateText(m_today));
    // showRows here fills the result boxes from the still empty calculator.
    resetEntries();
    showRows();
    setFixedSize(640, 460);
}

QLineEdit* TFrmVade::entry(const char* name) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

// Result boxes take no focus, so Tab and Enter move only between the three entry boxes.
QLineEdit* TFrmVade::result(const char* name) {
    QLineEdit* edit = entry(name);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

// Due date back to today and amount back to a formatted zero; the base date is left alone.
void TFrmVade::resetEntries() {
    m_due->setText(dateText(m_today));
    m_amount->setText(core::formatNumber(0, kAmount));
}

void TFrmVade::edtTutarExit() {
    // A message box below takes the focus, which fires editingFinished again; the flag makes that
    // second call return, and the scope guard clears it on every way out.
    if (m_busy)
        return;
    m_busy = true;
    const auto done = qScopeGuard([this] { m_busy = false; });
    const ParsedEntry amount = parseEntryAmount(m_amount->text());
    const ParsedEntry due = parseEntryDate(m_due->text(), QStringLiteral("Vade Tarihi"));
    // The due date only has to be readable for a positive amount: a zero amount with an unreadable
    // date is not refused.
    if (!amount.ok || (amount.amount > 0 && !due.ok)) {
        core::ShowMessageDialog(amount.ok ? due.error : amount.error, core::MessageAttention);
        (amount.ok ? m_due : m_amount)->setFocus();
        return;
    }
    // The grid is redrawn only when the calculator reports that it took the row.
    if (m_calculator.add(due.date, amount.amount))
        showRows();
    // The base date locks after the first handled entry even when no row was added; only "Baz
    // Tarih Değiştir" or "Temizle" opens it again.
    m_base->setEnabled(false);
    resetEntries();
    m_due->setFocus();
}

void TFrmVade::btnBazTarihDegistirClick() {
    // Marks this opening so that leaving the box locks it again.
    m_changingBase = true;
    m_base->setEnabled(true);
    m_base->setFocus();
}

void TFrmVade::edtBazTarihiExit() {
    // A disabled box is skipped, so focus leaving it while it is locked changes nothing.
    if (m_busy || !m_base->isEnabled())
        return;
    m_busy = true;
    const auto done = qScopeGuard([this] { m_busy = false; });
    const ParsedEntry base = parseEntryDate(m_base->text(), QStringLiteral("Baz Tarihi"));
    if (!base.ok) {
        core::ShowMessageDialog(base.error, core::MessageAttention);
        m_base->setFocus();
        return;
    }
    // The new base reaches every row through the calculator before the grid is rebuilt.
    m_calculator.setBaseDate(base.date);
    showRows();
    // On the first entry, before any amount, the box stays open; only an opening by the button
    // closes it again.
    if (m_changingBase) {
        m_changingBase = false;
        m_base->setEnabled(false);
        m_due->setFocus();
    }
}

void TFrmVade::btnTemizleClick() {
    // All rows go; the base date box keeps its text and is applied again only when it still reads
    // as a date.
    m_calculator.clear();
    const ParsedEntry base = parseEntryDate(m_base->text(), QStringLiteral("Baz Tarihi"));
    if (base.ok)
        m_calculator.setBaseDate(base.date);
    resetEntries();
    showRows();
    m_base->setEnabled(true);
    m_base->setFocus();
}

void TFrmVade::mnSatirSilClick() {
    // The current grid row is handed to the calculator as it is; with no current row it is -1.
    m_calculator.removeAt(m_grid->currentIndex().row());
    showRows();
}

void TFrmVade::showRows() {
    // The grid is emptied and refilled from the calculator each time, so grid rows and calculator
    // rows share indexes, as row removal needs.
    m_model->removeRows(0, m_model->rowCount());
    for (const DueDateRow& row : m_calculator.rows())
        m_model->appendRow({cell(dateText(row.due), Qt::AlignCenter),
                            cell(core::formatNumber(row.amount, kAmount)),
                            cell(core::formatNumber(row.total, kAmount)), cell(QString::number(row.days)),
                            cell(dateText(row.averageDue), Qt::AlignCenter)});
    m_total->setText(core::formatNumber(m_calculator.total(), kAmount));
    // Average days have no decimals in this format.
    m_days->setText(core::formatNumber(m_calculator.averageDays(), QStringLiteral(",0;-,0")));
    const std::optional<QDate> average = m_calculator.averageDue();
    // With no average due date the box is emptied rather than showing a date.
    m_average->setText(average ? dateText(*average) : QString());
}

} // namespace finance::ui
