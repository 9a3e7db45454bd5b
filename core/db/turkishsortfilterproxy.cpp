/*
 * Sorts and filters a source model for display: setFilterText() stores the trimmed text and its
 * Turkish upper case, filterAcceptsRow() looks for that upper case in each column's shown text,
 * and lessThan() orders cells by the raw values from sortValue() and a Turkish collator.
 */
#include "turkishsortfilterproxy.h"

#include "core/displayformat.h"
#include "core/itemroles.h"
#include "turkishtext.h"

#include <QDateTime>
#include <QLocale>

namespace core::db {

namespace {

bool isEmptyValue(const QVariant& value) {
    return !value.isValid() || value.isNull();
}

bool isDateValue(const QVariant& value) {
    const int type = value.metaType().id();
    return type == QMetaType::QDate || type == QMetaType::QDateTime;
}

QDateTime asDateTime(const QVariant& value) {
    return value.metaType().id() == QMetaType::QDate ? value.toDate().startOfDay() : value.toDateTime();
}

} // namespace

TurkishSortFilterProxy::TurkishSortFilterProxy(QObject* parent)
    : QSortFilterProxyModel(parent)
    , m_collator(QLocale(QLocale::Turkish, QLocale::Turkey)) {
    m_collator.setNumericMode(true);
}

void TurkishSortFilterProxy::setFilterText(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed == m_text)
        return;
    m_text = trimmed;
    // Upper-casing the filter once here means each row check only has to upper-case its own cells.
    m_upper = turkish::toUpper(trimmed);
    invalidateFilter();
}

bool TurkishSortFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    if (m_upper.isEmpty())
        return true;
    const QAbstractItemModel* source = sourceModel();
    for (int column = 0; column < source->columnCount(sourceParent); ++column) {
        const QString shown = source->index(sourceRow, column, sourceParent).data().toString();
        if (turkish::toUpper(shown).contains(m_upper))
            return true;
    }
    return false;
}

QVariant TurkishSortFilterProxy::sortValue(const QModelIndex& index) const {
    const QVariant raw = index.data(core::RawValueRole);
    return raw.isValid() ? raw : index.data(sortRole());
}

bool TurkishSortFilterProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const QVariant a = sortValue(left);
    const QVariant b = sortValue(right);
    if (isEmptyValue(a) || isEmptyValue(b))
        return isEmptyValue(a) && !isEmptyValue(b);
    if (core::isNumeric(a) && core::isNumeric(b))
        return a.toDouble() < b.toDouble();
    // A QDate counts as the start of its day, so a date and a date-time in one column compare by
    // value. Pairs that are neither both numbers nor both dates fall to text order.
    if (isDateValue(a) && isDateValue(b))
        return asDateTime(a) < asDateTime(b);
    return m_collator.compare(a.toString(), b.toString()) < 0;
}

} // namespace core::db
