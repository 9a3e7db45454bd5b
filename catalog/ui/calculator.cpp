/*
 * A desk calculator: CalculatorEngine holds the arithmetic state and TfrmCalculator is a dialog
 * that drives it from buttons and the keyboard. Every click or handled key calls one engine
 * method, then refresh() copies the engine's display() and expression() texts into the two labels.
 * While a number is being typed it lives as text in m_entry (with m_entering set); the left
 * operand sits in m_accumulator, and the operator waiting for its right operand sits in m_pending.
 * The last operator and operand are kept for repeated equals, and m_fresh records whether a new
 * operand has been given since the last result. Numbers are shown Turkish style, with dots
 * grouping thousands and a comma before the fraction.
 */
#include "calculator.h"

#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace catalog::ui {

namespace {

// The cap digit() puts on typed digits, counting every digit in the entry, including a leading
// zero and any fraction digits.
constexpr int kMaxDigits = 16;
// How many significant digits formatValue keeps when it turns a computed result into text.
constexpr int kSignificantDigits = 15;

// The symbol the expression line shows after the left operand; with no operator it gives an empty
// string.
QString operationSign(CalculatorEngine::Operation op) {
    switch (op) {
    case CalculatorEngine::Operation::Add:
        return QStringLiteral("+");
    case CalculatorEngine::Operation::Subtract:
        return QStringLiteral("−");
    case CalculatorEngine::Operation::Multiply:
        return QStringLiteral("×");
    case CalculatorEngine::Operation::Divide:
        return QStringLiteral("÷");
    case CalculatorEngine::Operation::None:
        break;
    }
    return {};
}

// "-1234567.5" -> "-1.234.567,5": groups the whole part, keeps the fraction as it is.
QString turkishForm(const QString& plain) {
    // The sign is split off first so that it is not counted as a digit when grouping.
    QString sign;
    QString digits = plain;
    if (digits.startsWith(u'-')) {
        sign = QStringLiteral("-");
        digits.remove(0, 1);
    }
    const qsizetype point = digits.indexOf(u'.');
    const QString whole = point < 0 ? digits : digits.left(point);
    QString grouped;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        // A dot goes before each digit that has a multiple of three digits after it: for "1234567"
        // (size 7) that is index 1 (6 left) and index 4 (3 left), giving "1.234.567".
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += u'.';
        grouped += whole.at(i);
    }
    // A point with nothing after it stays visible, so an entry "5." is shown as "5," while the
    // user is still typing.
    return sign + grouped + (point < 0 ? QString() : u',' + digits.mid(point + 1));
}

} // namespace

// Turns a result into display text. Zero and infinite or NaN values show as "0".
QString CalculatorEngine::formatValue(double value) {
    if (value == 0 || !std::isfinite(value))
        return QStringLiteral("0");
    const double magnitude = std::fabs(value);
    // Magnitudes at or above 1e16 or below 1e-12 use 'g' notation with 15 significant digits, and
    // only the decimal point is swapped for a comma.
    if (magnitude >= 1e16 || magnitude < 1e-12) {
        QString text = QString::number(value, 'g', kSignificantDigits);
        return text.replace(u'.', u',');
    }
    // Digits before the point; zero or less for a fraction, whose leading zeros are not significant.
    const int wholeDigits = int(std::floor(std::log10(magnitude))) + 1;
    // The decimals are chosen so the total is 15 significant digits. For 1234.5, floor(log10) is
    // 3, so 4 whole digits and 11 decimals give "1234.50000000000", which the trimming below cuts
    // to "1234.5" and turkishForm turns into "1.234,5".
    QString text = QString::number(value, 'f', std::max(0, kSignificantDigits - wholeDigits));
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    // Normalises "-0" to "0" so that no minus sign is shown on zero.
    if (text == QStringLiteral("-0"))
        text = QStringLiteral("0");
    return turkishForm(text);
}

double CalculatorEngine::value() const {
    if (hasError())
        return 0;
    // The typed text is parsed with its '.' point; when no entry is in progress, the last result
    // or the percent value stands as the current operand.
    return m_entering ? m_entry.toDouble() : m_shown;
}

QString CalculatorEngine::display() const {
    if (hasError())
        return m_error;
    // A typed entry is shown as typed, keeping trailing zeros and a trailing point; only computed
    // values go through formatValue's rounding and trimming.
    return m_entering ? turkishForm(m_entry) : formatValue(m_shown);
}

QString CalculatorEngine::expression() const {
    if (hasError() || m_pending == Operation::None)
        return {};
    return formatValue(m_accumulator) + u' ' + operationSign(m_pending);
}

// Digits outside 0–9 are ignored. A stored error is cleared first, so typing starts a fresh
// calculation.
void CalculatorEngine::digit(int value) {
    if (value < 0 || value > 9)
        return;
    if (hasError())
        clear();
    if (!m_entering) {
        m_entry = QStringLiteral("0");
        m_entering = true;
    }
    // Marks that a new operand was given, so a following operator or equals uses it instead of
    // repeating the accumulator.
    m_fresh = true;
    qsizetype digits = 0;
    for (QChar c : std::as_const(m_entry))
        digits += c.isDigit() ? 1 : 0;
    // A lone zero is replaced, not extended: "0" then 5 gives "5", and "-0" then 5 gives "-5". The
    // digit cap is not checked in this case.
    if (m_entry == QStringLiteral("0") || m_entry == QStringLiteral("-0")) {
        m_entry.chop(1);
    } else if (digits >= kMaxDigits) {
        return;
    }
    m_entry += QChar(u'0' + value);
}

// Starting an entry with the comma gives "0."; a second comma in the same entry is ignored.
void CalculatorEngine::comma() {
    if (hasError())
        clear();
    if (!m_entering) {
        m_entry = QStringLiteral("0");
        m_entering = true;
    }
    m_fresh = true;
    if (!m_entry.contains(u'.'))
        m_entry += u'.';
}

// Computes left op right into result. On a zero divisor or a non-finite result it stores a message
// in m_error and returns false, and both callers then return without changing any other state. 0 ÷
// 0 gives "Sonuç tanımsız", any other ÷ 0 gives "Sıfıra bölünemez", and overflow gives "Taşma".
bool CalculatorEngine::apply(double left, Operation op, double right, double& result) {
    switch (op) {
    case Operation::Add:
        result = left + right;
        break;
    case Operation::Subtract:
        result = left - right;
        break;
    case Operation::Multiply:
        result = left * right;
        break;
    case Operation::Divide:
        if (right == 0) {
            m_error = left == 0 ? QStringLiteral("Sonuç tanımsız") : QStringLiteral("Sıfıra bölünemez");
            return false;
        }
        result = left / right;
        break;
    case Operation::None:
        result = right;
        break;
    }
    if (!std::isfinite(result)) {
        m_error = QStringLiteral("Taşma");
        return false;
    }
    return true;
}

// The result becomes both the shown value and the left operand of the next operation. Clearing
// m_fresh lets a repeated operator key just swap the operator instead of computing again.
void CalculatorEngine::showResult(double result) {
    m_shown = result;
    m_accumulator = result;
    m_entering = false;
    m_fresh = false;
}

// Chains calculations: in "2 + 3 ×", the × key first computes 5 and shows it, then waits for the
// right operand of ×. With no operator pending, the current value only becomes the accumulator.
void CalculatorEngine::operation(Operation op) {
    if (hasError())
        return;
    if (m_pending != Operation::None && m_fresh) {
        double result = 0;
        if (!apply(m_accumulator, m_pending, value(), result))
            return;
        showResult(result);
    } else if (m_pending == Operation::None) {
        showResult(value());
    }
    m_pending = op;
    // A new operator cancels repeated equals, so the next "=" works on the pending operator.
    m_lastOperation = Operation::None;
}

// Pressing = again repeats the last step: "2 + 3 = =" shows 5, then applies + 3 to 5 to show 8.
// With nothing pending or stored, it just settles the current value as the result.
void CalculatorEngine::equals() {
    if (hasError())
        return;
    double result = value();
    if (m_pending != Operation::None) {
        const double operand = m_fresh ? value() : m_accumulator; // "5 + =" adds 5 to itself
        if (!apply(m_accumulator, m_pending, operand, result))
            return;
        m_lastOperation = m_pending;
        m_lastOperand = operand;
        m_pending = Operation::None;
    } else if (m_lastOperation != Operation::None) {
        if (!apply(value(), m_lastOperation, m_lastOperand, result))
            return;
    }
    showResult(result);
}

// Resets every field by assigning a default-constructed engine, dropping any error, entry, pending
// operator and repeat state.
void CalculatorEngine::clear() {
    *this = CalculatorEngine();
}

// Only the current operand becomes "0"; the accumulator and the pending operator stay. Marking it
// fresh makes that zero the right operand, so "8 × CE =" gives 0.
void CalculatorEngine::clearEntry() {
    if (hasError()) {
        clear();
        return;
    }
    m_entry = QStringLiteral("0");
    m_entering = true;
    m_fresh = true;
}

// During typing, toggles a leading minus. Plain zero gets none, but "0." can become "-0.".
void CalculatorEngine::negate() {
    if (hasError())
        return;
    if (m_entering) {
        if (m_entry.startsWith(u'-'))
            m_entry.remove(0, 1);
        else if (m_entry.toDouble() != 0 || m_entry.contains(u'.'))
            m_entry.prepend(u'-');
    } else {
        // Negating a shown value also marks it fresh, so "5 × ±  =" uses -5 as the right operand
        // and gives -25.
        m_shown = -m_shown;
        if (m_pending == Operation::None)
            m_accumulator = m_shown;
    }
    m_fresh = true;
}

void CalculatorEngine::percent() {
    if (hasError())
        return;
    const double current = value();
    // With + or − pending, the percent is of the left operand: "200 + 10 %" shows 20, and = then
    // gives 220. Otherwise it is the current value divided by 100.
    const bool ofFirst = m_pending == Operation::Add || m_pending == Operation::Subtract;
    m_shown = ofFirst ? m_accumulator * current / 100 : current / 100;
    // Ends the entry and marks the result fresh, so it acts as the operand for the pending
    // operator; the accumulator is left as it was.
    m_entering = false;
    m_fresh = true;
}

void CalculatorEngine::backspace() {
    if (hasError()) {
        clear();
        return;
    }
    // Only typed text can be shortened; a computed result is left as it is.
    if (!m_entering)
        return;
    m_entry.chop(1);
    // Removing the last character falls back to "0", so "-5" becomes "-" and then "0", never an
    // empty or sign-only entry.
    if (m_entry.isEmpty() || m_entry == QStringLiteral("-"))
        m_entry = QStringLiteral("0");
}

// ---------------------------------------------------------------------------------------------------

namespace {

// Buttons are styled by their object name, or by the dynamic "role" property the constructor sets
// on each key ("digit", "operation" or "clear").
const char* const kStyleSheet = R"(
QDialog#TfrmCalculator { background: rgb(236,233,227); }
QFrame#pnlEkran { background: white; border: 1px solid rgb(190,186,178); border-radius: 3px; }
QLabel#lblIslem { color: rgb(120,116,108); }
QPushButton { background: rgb(250,249,246); border: 1px solid rgb(200,196,188); border-radius: 3px;
              font-size: 15px; }
QPushButton:hover { background: rgb(255,244,220); border-color: rgb(214,140,20); }
QPushButton:pressed { background: rgb(255,214,140); }
QPushButton[role="digit"] { background: white; font-weight: 600; }
QPushButton[role="operation"] { background: rgb(242,238,230); }
QPushButton[role="clear"] { color: rgb(170,40,30); }
QPushButton#btnEsit { background: rgb(214,140,20); color: white; border-color: rgb(184,115,10);
                      font-weight: 600; }
QPushButton#btnEsit:hover { background: rgb(230,155,35); }
)";

} // namespace

// A tool window with only a title and a close button. Key order matters here: m_keys must be set
// before the first addKey call, because addKey places each button in that grid.
TfrmCalculator::TfrmCalculator(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("TfrmCalculator"));
    setWindowTitle(QStringLiteral("Hesap Makinası"));
    setStyleSheet(QString::fromLatin1(kStyleSheet));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    outer->setSpacing(6);

    auto* screen = new QFrame(this);
    screen->setObjectName(QStringLiteral("pnlEkran"));
    auto* screenLayout = new QVBoxLayout(screen);
    screenLayout->setContentsMargins(8, 2, 8, 2);
    screenLayout->setSpacing(0);
    m_expression = new QLabel(screen);
    m_expression->setObjectName(QStringLiteral("lblIslem"));
    m_expression->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_expression->setFixedHeight(16);
    m_display = new QLabel(screen);
    m_display->setObjectName(QStringLiteral("lblEkran"));
    m_display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont digits(QStringLiteral("Tahoma"));
    digits.setPixelSize(21);
    m_display->setFont(digits);
    m_display->setFixedHeight(30);
    screenLayout->addWidget(m_expression);
    screenLayout->addWidget(m_display);
    outer->addWidget(screen);

    auto* keys = new QGridLayout;
    keys->setSpacing(4);
    outer->addLayout(keys, 1);
    m_keys = keys;

    using Op = CalculatorEngine::Operation;
    // The key actions capture the engine by reference. This works because m_engine is a member of
    // this dialog, and the buttons, as its children, do not outlive it.
    auto& e = m_engine;
    addKey(QStringLiteral("btnYuzde"), QStringLiteral("%"), 0, 0, 1, [&e] {
        e.percent();
    })->setProperty("role", "operation");
    addKey(QStringLiteral("btnCE"), QStringLiteral("CE"), 0, 1, 1, [&e] {
        e.clearEntry();
    })->setProperty("role", "clear");
    addKey(QStringLiteral("btnC"), QStringLiteral("C"), 0, 2, 1, [&e] {
        e.clear();
    })->setProperty("role", "clear");
    addKey(QStringLiteral("btnSil"), QStringLiteral("⌫"), 0, 3, 1, [&e] {
        e.backspace();
    })->setProperty("role", "operation");
    // Digit positions indexed by digit: 7–9 on row 1, 4–6 on row 2, 1–3 on row 3, and 0 in the
    // middle of row 4 between ± and the comma.
    const int digitRow[10] = {4, 3, 3, 3, 2, 2, 2, 1, 1, 1};
    const int digitColumn[10] = {1, 0, 1, 2, 0, 1, 2, 0, 1, 2};
    for (int d = 0; d <= 9; ++d)
        addKey(QStringLiteral("btn%1").arg(d), QString::number(d), digitRow[d], digitColumn[d], 1, [&e, d] {
            e.digit(d);
        })->setProperty("role", "digit");
    addKey(QStringLiteral("btnBol"), QStringLiteral("÷"), 1, 3, 1, [&e] {
        e.operation(Op::Divide);
    })->setProperty("role", "operation");
    addKey(QStringLiteral("btnCarp"), QStringLiteral("×"), 2, 3, 1, [&e] {
        e.operation(Op::Multiply);
    })->setProperty("role", "operation");
    addKey(QStringLiteral("btnCikar"), QStringLiteral("−"), 3, 3, 1, [&e] {
        e.operation(Op::Subtract);
    })->setProperty("role", "operation");
    addKey(QStringLiteral("btnTopla"), QStringLiteral("+"), 4, 3, 1, [&e] {
        e.operation(Op::Add);
    })->setProperty("role", "operation");
    addKey(QStringLiteral("btnIsaret"), QStringLiteral("±"), 4, 0, 1, [&e] {
        e.negate();
    })->setProperty("role", "digit");
    addKey(QStringLiteral("btnVirgul"), QStringLiteral(","), 4, 2, 1, [&e] {
        e.comma();
    })->setProperty("role", "digit");
    addKey(QStringLiteral("btnEsit"), QStringLiteral("="), 5, 0, 4, [&e] { e.equals(); });

    setFixedSize(316, 317);
    // Fills both labels from the engine's starting state before the first show.
    refresh();
}

QPushButton* TfrmCalculator::addKey(const QString& name, const QString& text, int row, int column,
                                    int columnSpan, const std::function<void()>& action) {
    auto* key = new QPushButton(text, this);
    key->setObjectName(name);
    // Buttons never take focus and are not auto-default, so Return and the digit keys reach
    // keyPressEvent instead of pressing a focused or default button.
    key->setFocusPolicy(Qt::NoFocus); // the window takes the keyboard
    key->setAutoDefault(false);
    key->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Each click runs the engine action and then redraws, so the labels always match the engine
    // after a button press.
    connect(key, &QPushButton::clicked, this, [this, action] {
        action();
        refresh();
    });
    m_keys->addWidget(key, row, column, 1, columnSpan);
    return key;
}

QString TfrmCalculator::displayText() const {
    return m_display->text();
}

void TfrmCalculator::refresh() {
    m_display->setText(m_engine.display());
    m_expression->setText(m_engine.expression());
}

// Before the base handler runs, the dialog is moved so that its centre sits on the centre of the
// owner's top-level window frame.
void TfrmCalculator::showEvent(QShowEvent* event) {
    // Centred on the window it belongs to.
    if (QWidget* owner = parentWidget()) {
        const QRect area = owner->window()->frameGeometry();
        move(area.center() - rect().center());
    }
    QDialog::showEvent(event);
}

void TfrmCalculator::keyPressEvent(QKeyEvent* event) {
    using Op = CalculatorEngine::Operation;
    const int key = event->key();
    const QString text = event->text();
    // Escape closes the dialog through reject() before any engine handling.
    if (key == Qt::Key_Escape) {
        reject();
        return;
    }
    // Keypad and main-row digits share these key codes, so both type digits. A comma or a period
    // both act as the decimal comma.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        m_engine.digit(key - Qt::Key_0);
    else if (text == QStringLiteral(",") || text == QStringLiteral(".") || key == Qt::Key_Comma ||
             key == Qt::Key_Period)
        m_engine.comma();
    else if (text == QStringLiteral("+"))
        m_engine.operation(Op::Add);
    else if (text == QStringLiteral("-"))
        m_engine.operation(Op::Subtract);
    else if (text == QStringLiteral("*") || text == QStringLiteral("x") || text == QStringLiteral("X"))
        m_engine.operation(Op::Multiply);
    else if (text == QStringLiteral("/"))
        m_engine.operation(Op::Divide);
    else if (text == QStringLiteral("%"))
        m_engine.percent();
    else if (key == Qt::Key_Return || key == Qt::Key_Enter || text == QStringLiteral("="))
        m_engine.equals();
    else if (key == Qt::Key_Backspace)
        m_engine.backspace();
    else if (key == Qt::Key_Delete)
        m_engine.clearEntry();
    else if (key == Qt::Key_F9)
        m_engine.negate();
    else {
        // Unhandled keys go to the base dialog handling and skip refresh, since the engine did not
        // change.
        QDialog::keyPressEvent(event);
        return;
    }
    refresh();
}

} // namespace catalog::ui
