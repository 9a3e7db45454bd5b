/*
 * Keeps the rows of the average due date calculator and parses its entry boxes. Every change to
 * the rows or the base date runs recompute, which rewrites each row's running total, average days
 * and average date. The last row therefore holds the figures that total, averageDays and
 * averageDue report. The parsers return a ParsedEntry carrying a message instead of throwing.
 */
#include "duedatecalculator.h"

#include <QLocale>
#include <cmath>

namespace finance {

namespace {

// Beyond this an amount is a typing slip, and the weighted day sum would lose its precision.
constexpr double kLargestAmount = 1e12;

} // namespace

DueDateCalculator::DueDateCalculator(QDate baseDate)
    : m_base(baseDate) {}

double DueDateCalculator::total() const {
    return m_rows.isEmpty() ? 0.0 : m_rows.last().total;
}

int DueDateCalculator::averageDays() const {
    return m_rows.isEmpty() ? 0 : m_rows.last().days;
}

std::optional<QDate> DueDateCalculator::averageDue() const {
    if (total() <= 0)
        return std::nullopt;
    return m_rows.last().averageDue;
}

bool DueDateCalculator::add(const QDate& due, double amount) {
    // The negated comparison also rejects NaN. The key keeps counting across removals and clear,
    // so it records only the order of entry.
    if (!(amount > 0) || !std::isfinite(amount) || !due.isValid())
        return false;
    DueDateRow row;
    row.key = ++m_counter;
    row.due = due;
    row.amount = amount;
    m_rows.append(row);
    recompute();
    return true;
}

void DueDateCalculator::removeAt(int index) {
    if (index < 0 || index >= m_rows.size())
        return;
    m_rows.removeAt(index);
    recompute();
}

void DueDateCalculator::setBaseDate(const QDate& base) {
    m_base = base;
    recompute();
}

void DueDateCalculator::clear() {
    // Only the rows are cleared. With none left, total and averageDays give zero and averageDue
    // gives nothing, so there is nothing to recompute.
    m_rows.clear();
}

void DueDateCalculator::recompute() {
    // Running sums per row: with 100 due in 10 days and then 300 due in 30, row one gets total 100
    // and 10 days, and row two gets total 400 and 25 days, since 10000 / 400 = 25.
    double total = 0;
    double weighted = 0;
    for (DueDateRow& row : m_rows) {
        total += row.amount;
        weighted += double(m_base.daysTo(row.due)) * row.amount;
        row.total = total;
        // nearbyint follows the default rounding mode: halves go to the even neighbour
        row.days = int(std::nearbyint(weighted / total));
        row.averageDue = m_base.addDays(row.days);
    }
}

ParsedEntry parseEntryDate(const QString& text, const QString& field) {
    ParsedEntry entry;
    QString normal = text.trimmed();
    // Slashes and dashes become dots, and d.M.yyyy takes one- or two-digit days and months, so all
    // three separators parse alike. Empty text gives an invalid date and is refused.
    normal.replace(QLatin1Char('/'), QLatin1Char('.')).replace(QLatin1Char('-'), QLatin1Char('.'));
    entry.date = QDate::fromString(normal, QStringLiteral("d.M.yyyy"));
    entry.ok = entry.date.isValid();
    if (!entry.ok)
        entry.error =
            QStringLiteral("%1 geçerli bir tarih değil (gg.aa.yyyy): \"%2\"").arg(field, text.trimmed());
    return entry;
}

ParsedEntry parseEntryAmount(const QString& text) {
    ParsedEntry entry;
    const QString normal = text.trimmed();
    if (normal.isEmpty()) {
        // An empty box is accepted with amount 0, though add later refuses a zero amount.
        entry.ok = true;
        return entry;
    }
    bool ok = false;
    const double amount = QLocale(QLocale::Turkish, QLocale::Turkey).toDouble(normal, &ok);
    if (!ok || !std::isfinite(amount)) {
        entry.error = QStringLiteral("Tutar geçerli bir sayı değil: \"%1\"").arg(normal);
        return entry;
    }
    if (amount < 0) {
        entry.error = QStringLiteral("Tutar sıfırdan küçük olamaz.");
        return entry;
    }
    if (amount >= kLargestAmount) {
        entry.error = QStringLiteral("Tutar çok büyük.");
        return entry;
    }
    entry.ok = true;
    entry.amount = amount;
    return entry;
}

} // namespace finance
