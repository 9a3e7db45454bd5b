/*
 * Checks that TurkishSortFilterProxy sorts by the Turkish alphabet and by the raw value behind a
 * cell, and that it filters rows on the shown text without regard to Turkish case. Each slot
 * builds its own proxy over either a plain string list or a four-row ResultModel whose amount and
 * date cells are shown formatted. The result is then read back through shownColumn in proxy order.
 */
#include "core/db/resultmodel.h"
#include "core/db/turkishsortfilterproxy.h"

#include <QDateTime>
#include <QStringListModel>
#include <QTest>

using core::db::TurkishSortFilterProxy;

namespace {

// Reads the display text of one column row by row in the model's current order, so one comparison
// checks both which rows pass and how they are sorted.
QStringList shownColumn(const QAbstractItemModel& model, int column = 0) {
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values << model.index(row, column).data().toString();
    return values;
}

// A grid model whose shown text differs from the raw value, as the program's grids do.
core::db::ResultModel* amountsModel(QObject* parent) {
    // The model is parented to the given object, so when a proxy is passed as parent, the model is
    // freed with it.
    auto* model = new core::db::ResultModel(
        {{QStringLiteral("ad"), QStringLiteral("Ad"), 100, {}},
         {QStringLiteral("tutar"), QStringLiteral("Tutar"), 80, QStringLiteral(",0.00;-,0.00")},
         {QStringLiteral("tarih"), QStringLiteral("Tarih"), 80, {}}},
        parent);
    core::db::ResultSet result;
    result.setColumns({QStringLiteral("ad"), QStringLiteral("tutar"), QStringLiteral("tarih")});
    result.appendRow({QStringLiteral("Balata"), 1234.5, QDateTime(QDate(2026, 3, 2), QTime(9, 0))});
    result.appendRow({QStringLiteral("Şaft"), 95.0, QDateTime(QDate(2025, 12, 31), QTime(23, 0))});
    // Cam has no amount and çamurluk no date, which gives each sorted column one empty cell for
    // the data rows to place.
    result.appendRow({QStringLiteral("çamurluk"), 9.9, QVariant()});
    result.appendRow({QStringLiteral("Cam"), QVariant(), QDateTime(QDate(2026, 1, 15), QTime(8, 30))});
    model->setResult(std::move(result));
    return model;
}

} // namespace

class tst_TurkishSortFilterProxy : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sortsTextTheTurkishWay() {
        QStringListModel source(
            {"Şaft", "Zincir", "ışık", "Ilık", "İnce", "Cam", "Çamurluk", "Dingil", "A10", "A2", "Gaz", "Ğ"});
        TurkishSortFilterProxy proxy;
        proxy.setSourceModel(&source);
        proxy.sort(0);
        QCOMPARE(shownColumn(proxy), (QStringList{"A2", "A10", "Cam", "Çamurluk", "Dingil", "Gaz", "Ğ",
                                                  "Ilık", "ışık", "İnce", "Şaft", "Zincir"}));
    }

    void sortsRawValuesNotShownText_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("names");
        // Shown as "1.234,50" and "95,00", which as text would put 1.234,50 first.
        QTest::newRow("amounts, empty first") << 1 << QStringList{"Cam", "çamurluk", "Şaft", "Balata"};
        QTest::newRow("dates, empty first") << 2 << QStringList{"çamurluk", "Şaft", "Cam", "Balata"};
        QTest::newRow("names") << 0 << QStringList{"Balata", "Cam", "çamurluk", "Şaft"};
    }
    void sortsRawValuesNotShownText() {
        QFETCH(int, column);
        QFETCH(QStringList, names);
        TurkishSortFilterProxy proxy;
        proxy.setSourceModel(amountsModel(&proxy));
        proxy.sort(column);
        QCOMPARE(shownColumn(proxy), names);
        proxy.sort(column, Qt::DescendingOrder);
        // Descending order must be the exact reverse, so the empty cells go last rather than
        // staying first.
        std::reverse(names.begin(), names.end());
        QCOMPARE(shownColumn(proxy), names);
    }

    void filtersWithoutTurkishCase_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        // No sort is applied, so matching rows keep the source order. Empty or blank-only text
        // filters nothing out.
        QTest::newRow("nothing: every row") << "" << QStringList{"Balata", "Şaft", "çamurluk", "Cam"};
        QTest::newRow("blanks only: every row") << "  " << QStringList{"Balata", "Şaft", "çamurluk", "Cam"};
        QTest::newRow("lower finds capital Ş") << "şa" << QStringList{"Şaft"};
        QTest::newRow("capital finds lower Ç") << "ÇAM" << QStringList{"çamurluk"};
        QTest::newRow("C is not Ç") << "cam" << QStringList{"Cam"};
        // The raw amount 1234.5 does not contain 1.234, so this row matches only through the
        // formatted text, as the date row does through its day.month.year form.
        QTest::newRow("the shown amount") << "1.234" << QStringList{"Balata"};
        QTest::newRow("the shown date") << "15.01.2026" << QStringList{"Cam"};
        QTest::newRow("no row") << "x" << QStringList{};
    }
    void filtersWithoutTurkishCase() {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        TurkishSortFilterProxy proxy;
        proxy.setSourceModel(amountsModel(&proxy));
        proxy.setFilterText(text);
        QCOMPARE(shownColumn(proxy), names);
    }

    void dottedAndDotlessIStayApart() {
        QStringListModel source({"IŞIK", "İZMİR", "ışıl", "iz"});
        TurkishSortFilterProxy proxy;
        proxy.setSourceModel(&source);
        proxy.setFilterText(QStringLiteral("ı"));
        QCOMPARE(shownColumn(proxy), (QStringList{"IŞIK", "ışıl"}));
        proxy.setFilterText(QStringLiteral("i"));
        QCOMPARE(shownColumn(proxy), (QStringList{"İZMİR", "iz"}));
        proxy.setFilterText(QString());
        QCOMPARE(proxy.rowCount(), 4);
    }
};

QTEST_GUILESS_MAIN(tst_TurkishSortFilterProxy)
#include "tst_TurkishSortFilterProxy.moc"
