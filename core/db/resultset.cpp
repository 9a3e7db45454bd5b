#include "resultset.h"

namespace core::db {

void ResultSet::setColumns(QStringList names) {
    m_columns = std::move(names);
    m_cells.clear();
    m_index.clear();
    m_spellings.clear();
    // From the back, so that the first of equal names overwrites the later ones.
    for (int i = int(m_columns.size()) - 1; i >= 0; --i) {
        m_index.insert(m_columns[i], i);
        m_index.insert(m_columns[i].toUpper(), i);
    }
}

void ResultSet::appendRow(std::vector<QVariant>&& cells) {
    for (QVariant& cell : cells)
        m_cells.push_back(std::move(cell));
}

int ResultSet::columnIndex(const QString& name) const {
    auto hit = m_index.constFind(name);
    if (hit != m_index.constEnd())
        return *hit;
    hit = m_spellings.constFind(name);
    if (hit != m_spellings.constEnd())
        return *hit;
    const int index = m_index.value(name.toUpper(), -1);
    m_spellings.insert(name, index);
    return index;
}

} // namespace core::db
