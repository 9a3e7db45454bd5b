#pragma once

#include <QChartView>

class QAbstractItemModel;
class QAbstractBarSeries;
class QBarSet;
class QBarCategoryAxis;
class QValueAxis;

namespace finance::ui {

// A bar chart beside an analysis grid: the amounts of the grid's rows as they stand (sorted and
// filtered), added up per label, the largest first. It follows the grid's model as it changes.
class AnalysisChart : public QChartView {
    Q_OBJECT
public:
    AnalysisChart(const QAbstractItemModel* rows, int labelColumn, int valueColumn,
                  QWidget* parent = nullptr);

    // The bars shown, largest first.
    QStringList labels() const;
    QList<double> values() const;

    static constexpr int kMaxBars = 12;

private:
    void refresh();

    const QAbstractItemModel* m_rows;
    int m_labelColumn;
    int m_valueColumn;
    QAbstractBarSeries* m_series;
    QBarCategoryAxis* m_axisX;
    QValueAxis* m_axisY;
    QStringList m_labels;
    QList<double> m_values;
};

} // namespace finance::ui
