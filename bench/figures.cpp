/*
 * Keeps figures in a map by key and their keys in a vector, so print walks them in the order add
 * saw them and skips figures with no timings.
 */
#include "figures.h"

#include "catalogue.h"

namespace bench {

void Figures::add(const std::string& key, const QString& what, double targetMs) {
    m_order.push_back(key);
    m_figures.emplace(key, Figure{what, targetMs, {}, {}});
}

void Figures::print() const {
    for (const std::string& key : m_order) {
        const Figure& f = m_figures.at(key);
        if (f.ms.empty())
            continue;
        printLine(QStringLiteral("  ") + figureLine(f.what, f.ms, f.targetMs) +
                  (f.note.isEmpty() ? QString() : QStringLiteral("; ") + f.note));
    }
}

} // namespace bench
