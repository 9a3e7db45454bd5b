#pragma once

#include <QCollator>
#include <QSortFilterProxyModel>

namespace core::db {

// The program's sort and filter in front of a grid model, the Turkish way.
//
// Sorting compares the raw values (core::RawValueRole, the sort role for a model without one): numbers
// and dates by value, empty values first, texts in Turkish alphabetical order with digit runs read as
// numbers ("Ç" after "C", "A2" before "A10").
//
// The filter text keeps the rows whose shown text contains it in some column, without regard to
// Turkish case ("ışık" finds "IŞIK", "fİltre" finds "Filtre"). A subclass adds its own condition by
// overriding filterAcceptsRow() and asking this class too.
class TurkishSortFilterProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit TurkishSortFilterProxy(QObject* parent = nullptr);

    // Leading and trailing blanks do not count; an empty text keeps every row.
    void setFilterText(const QString& text);
    const QString& filterText() const { return m_text; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QVariant sortValue(const QModelIndex& index) const;

    QString m_text;  // as given, trimmed
    QString m_upper; // its Turkish upper case, what the rows are searched for
    QCollator m_collator;
};

} // namespace core::db
