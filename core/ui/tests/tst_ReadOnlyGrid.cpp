/*
 * Qt Test checks of setUpReadOnlyGrid. One test applies a three-column table, with and without
 * widening to captions. The other clicks, double-clicks, types and presses F2 on a shown grid.
 * Both use an editable 3x3 model whose cells read "row-column", so only the grid's settings can
 * prevent editing.
 */
#include "core/ui/readonlygrid.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

// The common set-up of the program's read-only grids.
class tst_ReadOnlyGrid : public QObject {
    Q_OBJECT

    // An editable model, so that only the grid keeps the cells from being edited.
    static QStandardItemModel* model(QObject* parent) {
        // The model is parented, so it is deleted together with the grid.
        auto* items = new QStandardItemModel(3, 3, parent);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                items->setItem(row, column, new QStandardItem(QStringLiteral("%1-%2").arg(row).arg(column)));
        return items;
    }

private Q_SLOTS:
    void columnTableGivesWidthsAndHiddenColumns_data() {
        QTest::addColumn<bool>("widen");
        QTest::newRow("as the table says") << false;
        QTest::newRow("widened to captions") << true;
    }
    void columnTableGivesWidthsAndHiddenColumns() {
        QFETCH(bool, widen);
        QTableView grid;
        grid.setModel(model(&grid));
        // The first entry's caption is wider than its 40 pixels, the second already fits in 90,
        // and the third is marked not visible.
        const QList<core::db::GridColumn> columns{
            {QStringLiteral("a"), QStringLiteral("Kampanya Fiyatı"), 40, {}},
            {QStringLiteral("b"), QStringLiteral("B"), 90, {}},
            {QStringLiteral("c"), QStringLiteral("Gizli"), 70, {}, Qt::AlignLeft, false},
        };
        core::ui::GridLook look;
        look.widenToCaptions = widen;
        // Otherwise the last visible column, column 1, would stretch and no longer keep the 90
        // checked below.
        look.stretchLastColumn = false;
        core::ui::setUpReadOnlyGrid(&grid, columns, look);
        QFont bold = grid.horizontalHeader()->font();
        bold.setBold(true);
        const int caption = QFontMetrics(bold).horizontalAdvance(columns[0].header);
        if (widen)
            QVERIFY(grid.columnWidth(0) > caption);
        else
            QCOMPARE(grid.columnWidth(0), 40);
        QCOMPARE(grid.columnWidth(1), 90); // wide enough already
        QVERIFY(!grid.isColumnHidden(1));
        QVERIFY(grid.isColumnHidden(2));
    }

    // Neither a double-click nor typing edits a cell; a click selects the whole row, and only one.
    void rowsAreSelectedNotEdited() {
        QTableView grid;
        grid.setModel(model(&grid));
        core::ui::setUpReadOnlyGrid(&grid);
        grid.resize(400, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const QPoint cell = grid.visualRect(grid.model()->index(1, 1)).center();
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell);
        // A double-click, typed text and F2 are all ways to start editing. No QLineEdit editor may
        // appear, and the cell must keep "1-1".
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell);
        QTest::keyClicks(&grid, QStringLiteral("x"));
        QTest::keyClick(&grid, Qt::Key_F2);
        QVERIFY(!grid.findChild<QLineEdit*>());
        QCOMPARE(grid.model()->index(1, 1).data().toString(), QStringLiteral("1-1"));
        QCOMPARE(grid.selectionModel()->selectedRows().size(), 1);
        QCOMPARE(grid.selectionModel()->selectedRows().first().row(), 1);
        const QPoint other = grid.visualRect(grid.model()->index(2, 0)).center();
        // Ctrl would add to a multiple selection. Single selection replaces it instead, leaving
        // one row.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ControlModifier, other);
        QCOMPARE(grid.selectionModel()->selectedRows().size(), 1);
    }
};

QTEST_MAIN(tst_ReadOnlyGrid)
#include "tst_ReadOnlyGrid.moc"
