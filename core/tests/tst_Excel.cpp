/*
 * Tests the Excel export: how display formats become Excel number codes, and what ExcelWriter and
 * ExportViewToExcel write. Each export test fills a small model, writes a workbook into a
 * temporary folder and reads it back with readWorkbook as JSON. The title, rows and formats of
 * that JSON are then compared with what the model held.
 */
#include "core/excelexport.h"
#include "core/itemroles.h"
#include "testsupport/workbookreader.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

using namespace core;
using testsupport::readWorkbook;

namespace {

// Three rows: a typical part, one with a negative price, and one with only a code, whose other
// cells have neither display text nor a raw value.
QStandardItemModel* sampleModel(QObject* parent) {
    auto* model = new QStandardItemModel(0, 4, parent);
    model->setHorizontalHeaderLabels({QStringLiteral("Stok Kodu"), QStringLiteral("Açıklama"),
                                      QStringLiteral("Fiyat"), QStringLiteral("Tarih")});
    // The price column's display format travels on the header under NumberFormatRole; the writer
    // turns it into an Excel number code.
    model->setHeaderData(2, Qt::Horizontal, QStringLiteral(",0.00 TL;-,0.00 TL"), NumberFormatRole);
    const QList<QList<QVariant>> rows = {
        {QStringLiteral("W75/3"), QStringLiteral("YAĞ FİLTRESİ ŞIĞÜÖÇ"), 1234.5, QDate(2026, 12, 1)},
        {QStringLiteral("0986_K"), QStringLiteral("fren balatası ığüşöç"), -12.25, QDate(2026, 1, 31)},
        {QStringLiteral("BOŞ"), QVariant(), QVariant(), QVariant()},
    };
    for (const auto& values : rows) {
        QList<QStandardItem*> items;
        for (const QVariant& value : values) {
            auto* item = new QStandardItem;
            // The display text is a plain string while RawValueRole keeps the typed value, so the
            // checks below show that numbers and dates are written from the raw value.
            item->setData(value.isValid() ? QVariant(value.toString()) : QVariant(), Qt::DisplayRole);
            item->setData(value, RawValueRole);
            items << item;
        }
        model->appendRow(items);
    }
    return model;
}

} // namespace

class tst_Excel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void formats_data() {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("excel");
        // Excel codes spell out a 0 before the decimal point, each section keeps its own minus
        // sign, and literal text such as TL is quoted.
        QTest::newRow("quantity") << ",0.;-,0."
                                  << "#,##0;-#,##0";
        QTest::newRow("amount") << ",0.00;-,0.00"
                                << "#,##0.00;-#,##0.00";
        QTest::newRow("lira") << ",0.00 TL;-,0.00 TL"
                              << "#,##0.00\" TL\";-#,##0.00\" TL\"";
        // The rate format is exported as 0.0000, which does show the leading zero.
        QTest::newRow("rate") << "##.0000"
                              << "0.0000";
        QTest::newRow("none") << ""
                              << "";
    }
    void formats() {
        QFETCH(QString, display);
        QFETCH(QString, excel);
        QCOMPARE(excelNumberFormat(display), excel);
    }

    void workbookOpensWithHeadersNumbersAndTurkishText() {
        QTemporaryDir dir;
        auto* model = sampleModel(this);
        ExcelWriter writer(*model, {0, 1, 2, 3});
        writer.setSheetName(QStringLiteral("Arama Sonuçları"));
        const QString path = dir.filePath(QStringLiteral("liste.xlsx"));
        QVERIFY2(writer.write(path), qPrintable(writer.errorText()));

        const QJsonObject book = readWorkbook(path);
        QCOMPARE(book.value(QStringLiteral("title")).toString(), QStringLiteral("Arama Sonuçları"));
        const QJsonArray rows = book.value(QStringLiteral("rows")).toArray();
        // The header row plus the three data rows.
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[0].toArray().toVariantList(),
                 QVariantList({QStringLiteral("Stok Kodu"), QStringLiteral("Açıklama"),
                               QStringLiteral("Fiyat"), QStringLiteral("Tarih")}));
        QCOMPARE(rows[1].toArray()[1].toString(), QStringLiteral("YAĞ FİLTRESİ ŞIĞÜÖÇ"));
        QCOMPARE(rows[1].toArray()[2].toDouble(), 1234.5);
        QCOMPARE(rows[2].toArray()[2].toDouble(), -12.25);
        // Dates come back as date-time values with a zero time, and the column is given the
        // dd.mm.yyyy display.
        QCOMPARE(rows[1].toArray()[3].toString(), QStringLiteral("2026-12-01T00:00:00"));
        // A missing raw value leaves an empty cell, not zero.
        QVERIFY(rows[3].toArray()[2].isNull());
        const QJsonArray formats = book.value(QStringLiteral("formats")).toArray();
        QCOMPARE(formats[0].toArray()[2].toString(), QStringLiteral("#,##0.00\" TL\";-#,##0.00\" TL\""));
        QCOMPARE(formats[0].toArray()[3].toString(), QStringLiteral("dd.mm.yyyy"));
    }

    void columnsFollowTheGivenOrder() {
        QTemporaryDir dir;
        auto* model = sampleModel(this);
        const QString path = dir.filePath(QStringLiteral("sirali.xlsx"));
        // The column list both selects and orders the columns: the price first, then the stock
        // code.
        ExcelWriter writer(*model, {2, 0});
        QVERIFY(writer.write(path));
        const QJsonArray rows = readWorkbook(path).value(QStringLiteral("rows")).toArray();
        QCOMPARE(rows[0].toArray().toVariantList(),
                 QVariantList({QStringLiteral("Fiyat"), QStringLiteral("Stok Kodu")}));
        QCOMPARE(rows[1].toArray()[1].toString(), QStringLiteral("W75/3"));
    }

    void stoppedOrFailedExportKeepsTheOldFile() {
        QTemporaryDir dir;
        auto* model = sampleModel(this);
        const QString path = dir.filePath(QStringLiteral("eski.xlsx"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("eski içerik");
        old.close();

        ExcelWriter stopped(*model, {0});
        // A progress callback that returns false stops the export.
        stopped.setProgress([](int, int) { return false; });
        QVERIFY(!stopped.write(path));
        QCOMPARE(stopped.errorText(), QStringLiteral("Aktarım durduruldu."));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("eski içerik"));
        old.close();
        // Nothing else is left in the folder, so no temporary file remains.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("eski.xlsx")});

        ExcelWriter nowhere(*model, {0});
        // A target inside a folder that does not exist fails, with an error text.
        QVERIFY(!nowhere.write(dir.filePath(QStringLiteral("olmayan/klasor/x.xlsx"))));
        QVERIFY(!nowhere.errorText().isEmpty());
    }

    // The new workbook takes the old file's place in one step (a folder with Turkish letters, as a
    // user's profile has); what cannot be replaced stays as it was, and no partial file is left.
    void replacesTheOldFileInOneStep() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Şükrü Öğüt")));
        const QString folder = dir.filePath(QStringLiteral("Şükrü Öğüt"));
        const QString path = folder + QStringLiteral("/liste.xlsx");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("eski içerik");
        old.close();
        auto* model = sampleModel(this);
        ExcelWriter writer(*model, {0, 1});
        QVERIFY2(writer.write(path), qPrintable(writer.errorText()));
        const QJsonArray rows = readWorkbook(path).value(QStringLiteral("rows")).toArray();
        QCOMPARE(rows[1].toArray()[1].toString(), QStringLiteral("YAĞ FİLTRESİ ŞIĞÜÖÇ"));

        // A target that is not a file cannot be replaced: it stays, and the error says so.
        const QString busy = folder + QStringLiteral("/dolu.xlsx");
        // A folder with content stands where the file should go, so replacing it fails.
        QVERIFY(QDir().mkpath(busy + QStringLiteral("/icinde")));
        QVERIFY(!writer.write(busy));
        QCOMPARE(writer.errorText(),
                 QStringLiteral("%1 dosyası yazılamadı: dosya değiştirilemedi").arg(busy));
        QVERIFY(QFileInfo(busy + QStringLiteral("/icinde")).isDir());
        // Only the earlier workbook remains; no partial file sits beside it.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("liste.xlsx")});
    }

    void exportViewWritesEveryFieldAsWorkbook() {
        QTemporaryDir dir;
        auto* model = sampleModel(this);
        // Given an .xls name, the export writes the workbook under the .xlsx extension instead.
        QVERIFY(ExportViewToExcel(*model, dir.filePath(QStringLiteral("analiz.xls"))));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("analiz.xlsx"))));
        const QJsonArray rows =
            readWorkbook(dir.filePath(QStringLiteral("analiz.xlsx"))).value(QStringLiteral("rows")).toArray();
        // Every field of the model is exported: all four columns.
        QCOMPARE(rows[0].toArray().size(), 4);
        // The extension is judged on the file name only, so the dot in the folder b.c does not
        // count.
        QCOMPARE(withWorkbookExtension(QStringLiteral("/a/b.c/liste")), QStringLiteral("/a/b.c/liste.xlsx"));
    }
};

QTEST_GUILESS_MAIN(tst_Excel)
#include "tst_Excel.moc"
