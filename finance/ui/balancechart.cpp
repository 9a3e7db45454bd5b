/*
 * Draws the customer's month-end balances as one line series in a fixed-height chart titled for
 * the last twelve months. The constructor builds the chart and its single series with no axes.
 * setPoints rebuilds both axes from scratch on each call, and clear passes an empty list, which
 * leaves the chart with no points and no axes.
 */
#include "balancechart.h"

#include <QCategoryAxis>
#include <QChart>
#include <QLineSeries>
#include <QLocale>
#include <QValueAxis>
#include <algorithm>

namespace finance::ui {

BalanceChart::BalanceChart(QWidget* parent)
    : QChartView(parent) {
    setObjectName(QStringLiteral("chtBakiye"));
    setRenderHint(QPainter::Antialiasing);
    setFixedHeight(150);
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setMargins(QMargins(4, 2, 4, 2));
    chart->setBackgroundRoundness(0);
    chart->setTitle(QStringLiteral("Son 12 Ayın Bakiyesi"));
    QFont title = chart->titleFont();
    title.setPointSizeF(8.5);
    chart->setTitleFont(title);
    m_series = new QLineSeries(chart);
    m_series->setPointsVisible(true);
    chart->addSeries(m_series);
    setChart(chart);
}

void BalanceChart::clear() {
    setPoints({});
}

int BalanceChart::pointCount() const {
    return int(m_series->count());
}

void BalanceChart::setPoints(const QList<BalancePoint>& points) {
    QChart* chart = this->chart();
    // The old axes are detached and deleted before new ones are made, so repeated calls do not
    // stack axes on the chart.
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    m_series->clear();
    if (points.isEmpty())
        return;
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    auto* months = new QCategoryAxis;
    QFont small = months->labelsFont();
    small.setPointSizeF(7.5);
    months->setLabelsFont(small);
    months->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // Both bounds start at zero, so the value axis always takes in zero: balances of 300 and 800
    // give a low of 0 and a high of 800.
    double low = 0;
    double high = 0;
    for (int i = 0; i < points.size(); ++i) {
        m_series->append(i, points[i].balance);
        low = std::min(low, points[i].balance);
        high = std::max(high, points[i].balance);
        months->append(turkish.toString(points[i].month, QStringLiteral("MMM yy")), i);
    }
    months->setRange(0, points.size() - 1);
    auto* amounts = new QValueAxis;
    amounts->setLabelsFont(small);
    // The pad is ten percent of the spread, and at least 1. Low -200 and high 800 give a pad of
    // 100 and a range of -300 to 900 before nice numbers; all-zero balances give 0 to 1. Padding
    // goes below zero only when a balance is negative.
    const double pad = std::max(1.0, (high - low) * 0.1);
    amounts->setRange(low - (low < 0 ? pad : 0), high + pad);
    amounts->setLabelFormat(QStringLiteral("%.0f"));
    amounts->setTickCount(4);
    amounts->applyNiceNumbers();
    chart->addAxis(months, Qt::AlignBottom);
    chart->addAxis(amounts, Qt::AlignLeft);
    m_series->attachAxis(months);
    m_series->attachAxis(amounts);
}

} // namespace finance::ui
