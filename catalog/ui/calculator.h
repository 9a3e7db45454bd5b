#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QGridLayout;
class QPushButton;

namespace catalog::ui {

// The arithmetic of the desktop calculator, as a pocket calculator does it: operations run from left
// to right as they are entered ("2 + 3 × 4 =" gives 20), "=" again repeats the last operation, "%"
// takes a percentage of the first operand for + and − and a hundredth otherwise. Numbers are shown the
// Turkish way (1.234,5). An impossible operation shows an error text; the next digit or "C" starts over.
class CalculatorEngine {
public:
    enum class Operation { None, Add, Subtract, Multiply, Divide };

    void digit(int value); // 0..9
    void comma();
    void operation(Operation op);
    void equals();
    void clear();      // C: everything
    void clearEntry(); // CE: the number being entered
    void negate();
    void percent();
    void backspace();

    // The main display.
    QString display() const;
    // The pending operation above it ("12 + "); empty when none.
    QString expression() const;
    bool hasError() const { return !m_error.isEmpty(); }
    // The value on the display (0 after an error).
    double value() const;

    // The Turkish form of a number as the display shows it: at most 15 significant digits, thousands
    // grouped with '.', decimal comma, no trailing zeros.
    static QString formatValue(double value);

private:
    bool apply(double left, Operation op, double right, double& result);
    void showResult(double result);

    double m_accumulator = 0;
    Operation m_pending = Operation::None;
    QString m_entry;         // the number being typed, '.' as decimal point
    bool m_entering = false; // the display shows m_entry
    double m_shown = 0;      // the display when not entering
    bool m_fresh = false;    // the display holds a new operand for the pending operation
    Operation m_lastOperation = Operation::None;
    double m_lastOperand = 0;
    QString m_error;
};

// "Hesap Makinası": a desktop calculator in a small tool window over its parent. The keyboard works
// as on the keys (digits, ',' or '.', + - * /, Enter or '=', Backspace, Delete for CE); Escape closes.
class TfrmCalculator : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCalculator(QWidget* parent = nullptr);

    const CalculatorEngine& engine() const { return m_engine; }
    QString displayText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QPushButton* addKey(const QString& name, const QString& text, int row, int column, int columnSpan,
                        const std::function<void()>& action);
    void refresh();

    CalculatorEngine m_engine;
    QLabel* m_expression;
    QLabel* m_display;
    QGridLayout* m_keys;
};

} // namespace catalog::ui
