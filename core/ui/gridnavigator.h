#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;

namespace core::db {
class TurkishSortFilterProxy;
}

namespace core::ui {

// The bar under a read-only list: first, previous, next and last row, a bookmark to set and to go back
// to (also after a refresh or a filter change, while its row is listed), a filter box over the list's
// Turkish filter and the number of rows shown. The bookmark remembers a row by its key (the stock code,
// the customer code), which the list gives for a row of its own model.
class GridNavigator : public QWidget {
    Q_OBJECT
public:
    using RowKey = std::function<QString(int sourceRow)>;

    GridNavigator(QTableView* grid, core::db::TurkishSortFilterProxy* filter, RowKey key,
                  QWidget* parent = nullptr);

    void first();
    void prior();
    void next();
    void last();
    void setBookmark();
    // False when there is no bookmark or its row is not listed.
    bool goToBookmark();
    void setFilterText(const QString& text);
    // Moves to the first row when there is none current, and updates the buttons and the count; the
    // list calls it after reading new rows.
    void refreshed();

private:
    void moveTo(int row);
    void update();

    QTableView* m_grid;
    core::db::TurkishSortFilterProxy* m_filter;
    RowKey m_key;
    QString m_bookmark;
    QToolButton* m_first;
    QToolButton* m_prior;
    QToolButton* m_next;
    QToolButton* m_last;
    QToolButton* m_bookmarkSet;
    QToolButton* m_bookmarkGo;
    QLineEdit* m_filterBox;
    QLabel* m_count;
};

} // namespace core::ui
