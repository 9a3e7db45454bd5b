#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace finance {

// One row of the average due date calculator, with the running values up to it.
struct DueDateRow {
    int key = 0;       // INC_KEYNO: the order rows were entered in
    QDate due;         // VD_VADE
    double amount = 0; // VD_TUTAR
    double total = 0;  // VD_TOPLAM: the amounts so far
    int days = 0;      // VD_GUN: the amount-weighted average days from the base date so far
    QDate averageDue;  // VD_ORTVADE: base date + days
};

// The average due date of amounts due on different days ("Vade Tarihi Hesaplama"): each amount
// weighs its whole days from the base date; the average is rounded to whole days, halves to the even
// neighbour. Amounts must be above zero; without amounts there is no average date.
class DueDateCalculator {
public:
    explicit DueDateCalculator(QDate baseDate);

    QDate baseDate() const { return m_base; }
    const QList<DueDateRow>& rows() const { return m_rows; }
    double total() const;
    int averageDays() const;
    // Empty while the total is zero.
    std::optional<QDate> averageDue() const;

    // Appends a row; false (nothing added) for an amount not above zero or an invalid date.
    bool add(const QDate& due, double amount);
    void removeAt(int index);
    // A new base date: every row is computed again.
    void setBaseDate(const QDate& base);
    // All rows go; the row numbers keep counting.
    void clear();

private:
    void recompute();

    QDate m_base;
    QList<DueDateRow> m_rows;
    int m_counter = 0;
};

// The calculator's entry boxes as typed. A refusal carries the message the window shows.
struct ParsedEntry {
    bool ok = false;
    QDate date;
    double amount = 0;
    QString error;
};
// A date as "dd.MM.yyyy" (also with "/" or "-"); an impossible or empty date is refused.
ParsedEntry parseEntryDate(const QString& text, const QString& field);
// An amount in Turkish notation ("1.234,50"); empty is zero; text that is not a number, a negative
// amount or one beyond a trillion is refused.
ParsedEntry parseEntryAmount(const QString& text);

} // namespace finance
