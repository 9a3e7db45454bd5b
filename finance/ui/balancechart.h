#pragma once

#include "finance/accountmovements.h"

#include <QChartView>

class QLineSeries;

namespace finance::ui {

// A small line of the customer's balance at the end of each of the last twelve months, above the
// movement list: a trend reads faster from a line than from a column of figures. Debt is above zero.
class BalanceChart : public QChartView {
    Q_OBJECT
public:
    explicit BalanceChart(QWidget* parent = nullptr);

    void setPoints(const QList<BalancePoint>& points);
    void clear();
    int pointCount() const;

private:
    QLineSeries* m_series = nullptr;
};

} // namespace finance::ui
