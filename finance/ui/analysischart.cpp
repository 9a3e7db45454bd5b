/*
 * Draws a horizontal bar chart from a table model that another view also uses. Labels and amounts
 * are read from two fixed columns, and each refresh rebuilds the bars from scratch. The refresh
 * runs when the model resets, changes layout, or gains or loses rows, so the bars follow the rows
 * as the view sorts and filters them. labels() and values() return the last bars drawn, largest
 * first.
 */
#include "analysischart.h"

#include "core/itemroles.h"

#include <QAbstractItemModel>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QHorizontalBarSeries>
#include <QValueAxis>
#include <algorithm>

namespace finance::ui {

AnalysisChart::AnalysisChart(const QAbstractItemModel* rows, int labelColumn, int valueColumn,
                             QWidget* parent)
    : QChartView(parent)
    , m_rows(rows)
    , m_labelColumn(labelColumn)
    , m_valueColumn(valueColumn)
    , m_series(new QHorizontalBarSeries)
    , m_axisX(new QBarCategoryAxis)
    , m_axisY(new QValueAxis) {
    // The object name lets tests and styles find the chart.
    setObjectName(QStringLiteral("chrAnaliz"));
    setRenderHint(QPainter::Antialiasing);
    setMinimumWidth(320);
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->addSeries(m_series);
    // names down the left, amounts along the bottom: long brand and customer names stay readable
    chart->addAxis(m_axisX, Qt::AlignLeft);
    chart->addAxis(m_axisY, Qt::AlignBottom);
    m_series->attachAxis(m_axisX);
    m_series->attachAxis(m_axisY);
    // Amounts on the value axis are shown without decimals.
    m_axisY->setLabelFormat(QStringLiteral("%.0f"));
    chart->setMargins(QMargins(2, 2, 2, 2));
    setChart(chart);
    // These four signals cover sorting, a new result and filtering; each one reruns the whole
    // tally.
    connect(rows, &QAbstractItemModel::modelReset, this, &AnalysisChart::refresh);
    connect(rows, &QAbstractItemModel::layoutChanged, this, &AnalysisChart::refresh);
    connect(rows, &QAbstractItemModel::rowsInserted, this, &AnalysisChart::refresh);
    connect(rows, &QAbstractItemModel::rowsRemoved, this, &AnalysisChart::refresh);
    refresh();
}

QStringList AnalysisChart::labels() const {
    return m_labels;
}

QList<double> AnalysisChart::values() const {
    return m_values;
}

// Adds up the value column for each label across the rows as the model holds them now. The totals
// are sorted largest first, and at most kMaxBars are kept.
void AnalysisChart::refresh() {
    QList<QPair<QString, double>> sums;
    for (int row = 0; row < m_rows->rowCount(); ++row) {
        const QString label = m_rows->index(row, m_labelColumn).data(Qt::DisplayRole).toString();
        // Reads the raw value, not the display text, so formatted amounts still add up as numbers.
        const double value = m_rows->index(row, m_valueColumn).data(core::RawValueRole).toDouble();
        // A linear search keeps labels in the order they were first seen. For example, rows A 5, B
        // 3 and A 4 give A 9 and B 3.
        auto it = std::find_if(sums.begin(), sums.end(), [&](const auto& s) { return s.first == label; });
        if (it == sums.end())
            sums.append({label, value});
        else
            it->second += value;
    }
    // A stable sort, so labels with equal totals keep the order of the rows.
    std::stable_sort(sums.begin(), sums.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    if (sums.size() > kMaxBars)
        sums.resize(kMaxBars);
    m_labels.clear();
    m_values.clear();
    // A new set is made each time; clearing the series below deletes the previous one.
    auto* set = new QBarSet(QString());
    set->setColor(QColor(70, 130, 180));
    double top = 0;
    for (const auto& [label, value] : sums) {
        // An empty label is shown as "(boş)" so its bar is still named.
        m_labels << (label.isEmpty() ? QStringLiteral("(boş)") : label);
        m_values << value;
        top = std::max(top, value);
    }
    m_series->clear();
    m_series->append(set);
    m_axisX->clear();
    // the axis lists from the bottom up; the largest goes on top
    QStringList bottomUp = m_labels;
    std::reverse(bottomUp.begin(), bottomUp.end());
    QList<double> valuesBottomUp = m_values;
    std::reverse(valuesBottomUp.begin(), valuesBottomUp.end());
    set->remove(0, set->count());
    for (double value : valuesBottomUp)
        *set << value;
    m_axisX->append(bottomUp);
    // Leaves 5% headroom above the largest bar. When there are no rows or every total is zero or
    // less, the range is 0 to 1, so the axis is still valid.
    m_axisY->setRange(0, top > 0 ? top * 1.05 : 1);
}

} // namespace finance::ui
