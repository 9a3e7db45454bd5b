/*
 * Drives the catalog's small dialogs as a user would: the brand picker, the critical stock report,
 * the shortcut help and the calculator, along with the calculator's engine on its own. Helpers in
 * the anonymous namespace seed a test server with items and warehouse movements, send single keys
 * or feed key sequences to the engine, and read a model column as text. Each slot builds its own
 * server and widgets on the stack, so nothing carries over between slots. Screenshots are written
 * only when the SIPARIS_SCREENSHOTS variable names a folder.
 */
#include "catalog/ui/calculator.h"
#include "catalog/ui/kritikstok.h"
#include "catalog/ui/tedarikci.h"
#include "catalog/ui/tusbilgi.h"
#include "testsupport/scriptedprompts.h"
#include "testsupport/testserver.h"
#include "testsupport/workbookreader.h"

#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using catalog::ui::CalculatorEngine;
using catalog::ui::KritikStokRaporu;
using catalog::ui::TfrmCalculator;
using catalog::ui::TfrmTedarikci;
using catalog::ui::TfrmTusBilgi;

namespace {

void keepScreenshot(QWidget* window, const QString& name) {
    // When the variable is unset or empty nothing is saved, so the slots run the same with or
    // without a folder.
    const QString folder = qEnvironmentVariable("SIPARIS_SCREENSHOTS");
    if (!folder.isEmpty())
        window->grab().save(folder + u'/' + name + QStringLiteral(".png"));
}

void addItem(testsupport::TestServer& server, const QString& code, const QString& brand,
             const QString& name = {}, double minimum = 0) {
    // Values go in as named bindings. An empty name falls back to the code, and minimum fills
    // ASGARI_STOK.
    server.exec(QStringLiteral("INSERT INTO TB_STOKSABIT (STOK_KODU, STOK_ADI, MARKA, ASGARI_STOK) "
                               "VALUES (:KOD, :AD, :MARKA, :ASGARI)"),
                {{QStringLiteral("KOD"), code},
                 {QStringLiteral("AD"), name.isEmpty() ? code : name},
                 {QStringLiteral("MARKA"), brand},
                 {QStringLiteral("ASGARI"), minimum}});
}

// A stock movement in warehouse 1, the main location's warehouse.
void move(testsupport::TestServer& server, const QString& code, const QString& direction, double quantity) {
    // Every movement gets the same fixed date. G adds to the balance and C takes from it, as the
    // report's 10 in, 7 out and 3 left show.
    server.exec(QStringLiteral("INSERT INTO erp.TBLSTHAR (STOK_KODU, STHAR_TARIH, STHAR_GCMIK, STHAR_GCKOD, "
                               "DEPO_KODU) VALUES (:KOD, '2024-03-01', :MIK, :GC, 1)"),
                {{QStringLiteral("KOD"), code},
                 {QStringLiteral("MIK"), quantity},
                 {QStringLiteral("GC"), direction}});
}

void pressCharacter(QWidget* widget, const QString& character) {
    // Key_unknown with a text means the widget reacts only to the typed character, carried in the
    // event's text.
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, character, Qt::NoModifier);
}

// Feeds the engine a key sequence: digits, ',' + - * / = % and C (clear), E (clear entry), N (±), < (back).
void feed(CalculatorEngine& engine, const QString& keys) {
    using Op = CalculatorEngine::Operation;
    // Each character maps to one engine call; any other character must be a digit.
    for (QChar key : keys) {
        switch (key.unicode()) {
        case ',':
            engine.comma();
            break;
        case '+':
            engine.operation(Op::Add);
            break;
        case '-':
            engine.operation(Op::Subtract);
            break;
        case '*':
            engine.operation(Op::Multiply);
            break;
        case '/':
            engine.operation(Op::Divide);
            break;
        case '=':
            engine.equals();
            break;
        case '%':
            engine.percent();
            break;
        case 'C':
            engine.clear();
            break;
        case 'E':
            engine.clearEntry();
            break;
        case 'N':
            engine.negate();
            break;
        case '<':
            engine.backspace();
            break;
        default:
            // QVERIFY2 returns from feed on failure, so the remaining keys are skipped and the
            // calling test is marked failed, with the whole sequence as the message.
            QVERIFY2(key.isDigit(), qPrintable(keys));
            // digitValue turns the character into a number from 0 to 9 for the engine.
            engine.digit(key.digitValue());
        }
    }
}

// Reads the display text of one column from top to bottom; given a view's model, this follows the
// rows the view shows after filtering.
QStringList column(const QAbstractItemModel& model, int column) {
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values << model.index(row, column).data().toString();
    return values;
}

} // namespace

class tst_StockWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // --- brand picker ---------------------------------------------------------------------------

    void brandPickerListsDistinctBrands() {
        testsupport::TestServer server;
        addItem(server, "A1", "VALEO");
        addItem(server, "A2", "BOSCH");
        addItem(server, "A3", "VALEO");
        addItem(server, "A4", "");
        addItem(server, "A5", "İZMİR OTO");
        addItem(server, "A6", "ışık");
        addItem(server, "A7", "Çelik");
        addItem(server, "A8", "Zeta");
        TfrmTedarikci picker(server.db());
        QVERIFY(picker.brands().isEmpty()); // read when shown
        picker.show();
        QCOMPARE(picker.windowTitle(), QStringLiteral("Tedarikçi Listesi"));
        // Each brand comes once, with the empty one left out, in Turkish alphabet order regardless
        // of case: Çelik after BOSCH, and ışık before İZMİR OTO.
        QCOMPARE(picker.brands(), (QStringList{"BOSCH", "Çelik", "ışık", "İZMİR OTO", "VALEO", "Zeta"}));
        keepScreenshot(&picker, QStringLiteral("tedarikci"));
    }

    void brandPickerLocatesByKey_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("current");
        QTest::newRow("plain letter") << "v"
                                      << "VALEO";
        QTest::newRow("capital") << "B"
                                 << "BOSCH";
        QTest::newRow("dotted i finds İ") << "i"
                                          << "İZMİR OTO";
        QTest::newRow("dotless ı finds I") << "ı"
                                           << "IŞIK";
        // ç finds Çelik and not CASTROL, so C and Ç count as different letters here.
        QTest::newRow("cedilla") << "ç"
                                 << "Çelik";
        // No brand starts with x, so the current row stays where it was.
        QTest::newRow("no brand: stays") << "x"
                                         << "BOSCH";
    }
    void brandPickerLocatesByKey() {
        QFETCH(QString, key);
        QFETCH(QString, current);
        testsupport::TestServer server;
        // Each brand is used both as the item code and as its brand.
        for (const char* brand : {"VALEO", "BOSCH", "IŞIK", "İZMİR OTO", "Çelik", "CASTROL"})
            addItem(server, QString::fromUtf8(brand), QString::fromUtf8(brand));
        TfrmTedarikci picker(server.db());
        picker.show();
        // Once shown, the first brand in order, BOSCH, is current; the key then moves to the first
        // brand starting with that letter under Turkish case rules.
        QCOMPARE(picker.cards()->currentIndex().data().toString(), QStringLiteral("BOSCH"));
        pressCharacter(picker.cards(), key);
        QCOMPARE(picker.cards()->currentIndex().data().toString(), current);
        QVERIFY(picker.isVisible()); // a key only moves
    }

    void brandPickerClickChoosesAndCancelChoosesNothing() {
        testsupport::TestServer server;
        for (const char* brand : {"VALEO", "BOSCH", "MANN"})
            addItem(server, QString::fromUtf8(brand), QString::fromUtf8(brand));
        {
            TfrmTedarikci picker(server.db());
            picker.show();
            const int row = int(picker.brands().indexOf(QStringLiteral("MANN")));
            // The click lands in the middle of MANN's card as the view lays it out, so the picker
            // has to be shown first.
            const QRect card = picker.cards()->visualRect(picker.cards()->model()->index(row, 0));
            QVERIFY(card.isValid());
            QTest::mouseClick(picker.cards()->viewport(), Qt::LeftButton, {}, card.center());
            QCOMPARE(picker.chosenBrand(), QStringLiteral("MANN"));
            QCOMPARE(picker.result(), int(QDialog::Accepted));
            // Choosing by click accepts and closes the dialog at once.
            QVERIFY(!picker.isVisible());
        }
        {
            TfrmTedarikci picker(server.db());
            picker.show();
            // A key press moves the current card, to VALEO here, but chooses nothing, so
            // cancelling still leaves no brand.
            pressCharacter(picker.cards(), QStringLiteral("v"));
            QTest::mouseClick(picker.findChild<QPushButton*>(QStringLiteral("btnIptal")), Qt::LeftButton);
            QVERIFY(picker.chosenBrand().isEmpty());
            QCOMPARE(picker.result(), int(QDialog::Rejected));
        }
    }

    // --- critical stock report ------------------------------------------------------------------

    void criticalStockReportFillsOnRefresh() {
        testsupport::TestServer server;
        // Maps location 0 to warehouse 1, the warehouse move() books into.
        server.exec(QStringLiteral("INSERT INTO TB_STOKKONUM (KONUM_NO, DEPO_KODU) VALUES (0, 1)"));
        addItem(server, "K1", "BOSCH", "Fren Balatası", 5);
        // Fills the extra columns so that each of the 17 shown columns can be checked in the first
        // row.
        server.exec(
            QStringLiteral("UPDATE TB_STOKSABIT SET URETICI_KODU = 'OE-1', KOD_2 = 'X2', KOD_3 = 'X3', "
                           "AZAMI_STOK = 20, DOVIZ_FIAT = 100, alis_fiat1 = 12.5, ALIS_FIAT2 = 1234.5 "
                           "WHERE STOK_KODU = 'K1'"));
        move(server, "K1", "G", 10);
        move(server, "K1", "C", 7);                        // 3 left of at least 5: critical
        addItem(server, "K2", "BOSCH", "Yağ Filtresi", 5); // 10 left: fine
        move(server, "K2", "G", 10);
        addItem(server, "K3", "MANN", "Hava Filtresi", 0); // no minimum
        addItem(server, "K4", "VALEO", "Işık Takımı", 2);  // nothing left

        KritikStokRaporu report(server.db());
        report.resize(1100, 360);
        report.show();
        // The report reads nothing until btnKritikStok is clicked.
        QCOMPARE(report.model().rowCount(), 0);
        QTest::mouseClick(report.findChild<QPushButton*>(QStringLiteral("btnKritikStok")), Qt::LeftButton);
        const QAbstractItemModel& shown = *report.grid()->model();
        // Only items below their minimum appear: K1 with 3 of 5 and K4 with 0 of 2. K2 has enough,
        // and K3 with a minimum of 0 is left out.
        QCOMPARE(column(shown, 0), (QStringList{"K1", "K4"}));
        QStringList headers;
        for (int c = 0; c < shown.columnCount(); ++c)
            headers << shown.headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers, (QStringList{"Stok Kodu", "Stok Adı", "Üretici Kodu", "Marka", "Kod 2", "Kod 3",
                                       "Giriş Mik.", "Çıkış Mik.", "Stok Bakiye", "Asgari Miktar",
                                       "Azami Miktar", "Müşteri Sipariş", "Satıcı Sipariş", "Liste Fiyatı",
                                       "Kampanya Fiyat", "Alış Fiyatı 1", "Alış Fiyatı 2"}));
        QStringList first;
        for (int c = 0; c < shown.columnCount(); ++c)
            first << shown.index(0, c).data().toString();
        // Quantities show as plain numbers, and prices show with two decimals and Turkish
        // grouping: 1234.5 becomes 1.234,50. Both price columns read 100,00, and with no orders
        // both order columns read 0.
        QCOMPARE(first, (QStringList{"K1", "Fren Balatası", "OE-1", "BOSCH", "X2", "X3", "10", "7", "3", "5",
                                     "20", "0", "0", "100,00", "100,00", "12,50", "1.234,50"}));
        // After a refresh the first row is current.
        QCOMPARE(report.currentStockCode(), QStringLiteral("K1"));
        keepScreenshot(&report, QStringLiteral("kritikstok"));

        // The grid keeps its rows until the next refresh.
        addItem(server, "K5", "ACME", "Kayış", 1);
        // The new critical item K5 is not shown until the next refresh.
        QCOMPARE(report.model().rowCount(), 2);
        report.btnKritikStokClick();
        // After the refresh K5 comes first; the order K5, K1, K4 follows their brands ACME, BOSCH
        // and VALEO.
        QCOMPARE(column(shown, 0), (QStringList{"K5", "K1", "K4"}));
    }

    void criticalStockNavigatorFilterAndBookmark() {
        testsupport::TestServer server;
        addItem(server, "K1", "BOSCH", "Fren Balatası", 5);
        addItem(server, "K2", "MANN", "Yağ Filtresi", 5);
        addItem(server, "K3", "VALEO", "Işık Takımı", 5);
        addItem(server, "K4", "VALEO", "Silecek", 5);
        KritikStokRaporu report(server.db());
        report.show();
        // With no movements, all four items sit at 0 under a minimum of 5, so all four are listed.
        report.btnKritikStokClick();
        auto click = [&report](const char* name) {
            QTest::mouseClick(report.findChild<QToolButton*>(QString::fromLatin1(name)), Qt::LeftButton);
        };
        click("navSon");
        QCOMPARE(report.currentStockCode(), QStringLiteral("K4"));
        click("navOnceki");
        QCOMPARE(report.currentStockCode(), QStringLiteral("K3"));
        // navIsaretKoy bookmarks the current row, K3.
        click("navIsaretKoy");
        click("navIlk");
        QCOMPARE(report.currentStockCode(), QStringLiteral("K1"));
        // On the first row navOnceki is disabled.
        QVERIFY(!report.findChild<QToolButton*>(QStringLiteral("navOnceki"))->isEnabled());
        click("navSonraki");
        QCOMPARE(report.currentStockCode(), QStringLiteral("K2"));

        // Turkish-aware: "ışık" finds "Işık Takımı", "fİltre" both filters.
        auto* filterBox = report.findChild<QLineEdit*>(QStringLiteral("edtFiltre"));
        filterBox->setText(QStringLiteral("ışık"));
        QCOMPARE(column(*report.grid()->model(), 0), QStringList{"K3"});
        filterBox->setText(QStringLiteral("fİltre"));
        QCOMPARE(column(*report.grid()->model(), 0), QStringList{"K2"});
        QVERIFY(!report.goToBookmark()); // K3 is filtered out
        filterBox->setText(QStringLiteral("valeo"));
        // The filter also looks at the brand column: valeo finds both VALEO items.
        QCOMPARE(column(*report.grid()->model(), 0), (QStringList{"K3", "K4"}));
        filterBox->clear();
        QCOMPARE(report.grid()->model()->rowCount(), 4);
        // With the filter cleared, the bookmarked K3 can be reached again.
        click("navIsaretGit");
        QCOMPARE(report.currentStockCode(), QStringLiteral("K3"));
        // The bookmark outlives a refresh.
        report.btnKritikStokClick();
        QVERIFY(report.goToBookmark());
        QCOMPARE(report.currentStockCode(), QStringLiteral("K3"));
    }

    void criticalStockExportsTheShownRows() {
        testsupport::TestServer server;
        addItem(server, "K1", "BOSCH", "Fren Balatası", 5);
        addItem(server, "K2", "MANN", "Yağ Filtresi", 5);
        KritikStokRaporu report(server.db());
        // The report is never shown here; the refresh and the filter work on the hidden widget.
        report.btnKritikStokClick();
        report.setFilterText(QStringLiteral("mann"));
        // prompts supplies the file name that the export asks for, and messages() lists any
        // message it was asked to show.
        testsupport::ScriptedPrompts prompts;
        QTemporaryDir dir;
        auto* action = report.grid()->findChild<QAction*>(QStringLiteral("mnExcel"));
        QVERIFY(action);
        QCOMPARE(action->text(), QStringLiteral("Excel'e Aktar"));
        // The export action is added to the grid's own actions, not only created as its child.
        QVERIFY(report.grid()->actions().contains(action));
        prompts.answerFileName(dir.filePath(QStringLiteral("kritik.xlsx")));
        action->trigger();
        QVERIFY(prompts.messages().isEmpty());
        const QJsonArray rows = testsupport::readWorkbook(dir.filePath(QStringLiteral("kritik.xlsx")))
                                    .value(QStringLiteral("rows"))
                                    .toArray();
        QCOMPARE(rows.size(), 2); // header and the one filtered row
        // The header row repeats the grid's headers, with Stok Adı in the second column.
        QCOMPARE(rows.at(0).toArray().at(1).toString(), QStringLiteral("Stok Adı"));
        QCOMPARE(rows.at(1).toArray().at(0).toString(), QStringLiteral("K2"));
    }

    // --- shortcut help --------------------------------------------------------------------------

    void shortcutHelp_data() {
        QTest::addColumn<bool>("salesman");
        QTest::addColumn<int>("width");
        // The salesman window is 541 wide and shows the right-hand list; the customer window is
        // 235 wide and hides it.
        QTest::newRow("salesman") << true << 541;
        QTest::newRow("customer") << false << 235;
    }
    void shortcutHelp() {
        QFETCH(bool, salesman);
        QFETCH(int, width);
        TfrmTusBilgi help(salesman);
        help.show();
        QCOMPARE(help.windowTitle(), QStringLiteral("Tuş Bilgisi"));
        QCOMPARE(help.width(), width);
        auto* group = help.findChild<QGroupBox*>();
        QCOMPARE(group->title(), QStringLiteral("Kısa Yollar"));
        // The group box holding the lists is disabled.
        QVERIFY(!group->isEnabled());
        QCOMPARE(help.leftList()->topLevelItemCount(), 9);
        QCOMPARE(help.leftList()->topLevelItem(6)->text(0), QStringLiteral("Ctrl + H"));
        QCOMPARE(help.leftList()->topLevelItem(6)->text(1), QStringLiteral("Hesap Makinası"));
        QVERIFY(help.leftList()->isVisible());
        QCOMPARE(help.rightList()->isVisible(), salesman);
        // The right-hand list is filled even when hidden, with five rows for both kinds of user.
        QCOMPARE(help.rightList()->topLevelItemCount(), 5);
        QCOMPARE(help.rightList()->topLevelItem(1)->text(1),
                 QStringLiteral("Tüm Plasiyer Açık Sepet Rehberi"));
        keepScreenshot(&help,
                       salesman ? QStringLiteral("tusbilgi_plasiyer") : QStringLiteral("tusbilgi_bayi"));
        // btnTamam closes the help window.
        QTest::mouseClick(help.findChild<QPushButton*>(QStringLiteral("btnTamam")), Qt::LeftButton);
        QVERIFY(!help.isVisible());
    }

    // --- calculator -----------------------------------------------------------------------------

    void calculatorArithmetic_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("display");
        QTest::newRow("add") << "12+3="
                             << "15";
        // The engine works left to right without precedence: 2+3*4 is (2+3)*4 = 20.
        QTest::newRow("left to right") << "2+3*4="
                                       << "20";
        QTest::newRow("decimal result") << "7/2="
                                        << "3,5";
        // The comma is the decimal separator on entry and in results, and results drop trailing
        // zeros, so 1,5*2 shows 3.
        QTest::newRow("decimal comma") << "1,5*2="
                                       << "3";
        // 0,1+0,2 gives exactly 0,3, with no floating-point tail.
        QTest::newRow("no binary noise") << "0,1+0,2="
                                         << "0,3";
        // Results group thousands with dots.
        QTest::newRow("thousands grouped") << "1234567*1000="
                                           << "1.234.567.000";
        QTest::newRow("negative result") << "5-8="
                                         << "-3";
        // A third shows 15 significant digits.
        QTest::newRow("third") << "1/3="
                               << "0,333333333333333";
        // Dividing a non-zero number by zero and dividing zero by zero give different messages.
        QTest::newRow("division by zero") << "5/0="
                                          << "Sıfıra bölünemez";
        QTest::newRow("zero by zero") << "0/0="
                                      << "Sonuç tanımsız";
        // Once in error, further operations, N and % change nothing.
        QTest::newRow("error ignores operations") << "5/0=+*N%="
                                                  << "Sıfıra bölünemez";
        QTest::newRow("small fraction") << "1/8000="
                                        << "0,000125";
        // A digit after an error starts a fresh calculation: 7+1 = 8.
        QTest::newRow("digit after error starts over") << "5/0=7+1="
                                                       << "8";
        QTest::newRow("C after error") << "5/0=C"
                                       << "0";
        // = repeats the last operation with its operand: 2+3 = 5, then +3 again gives 8.
        QTest::newRow("equals repeats") << "2+3=="
                                        << "8";
        // With no second operand the first is reused: 5+5 = 10.
        QTest::newRow("operand defaults to first") << "5+="
                                                   << "10";
        // A second operator replaces the first: 6*2 = 12.
        QTest::newRow("operator replaced") << "6+*2="
                                           << "12";
        // After + or -, % takes that percent of the first operand: 10% of 200 is 20, shown at
        // once, and = then gives 220. After *, % is a hundredth: 50*0,1 = 5.
        QTest::newRow("percent of first") << "200+10%="
                                          << "220";
        QTest::newRow("percent shown") << "200-10%"
                                       << "20";
        QTest::newRow("percent as hundredth") << "50*10%="
                                              << "5";
        QTest::newRow("negate entry") << "12N"
                                      << "-12";
        // N works on a result too: 3+2 = 5, N gives -5, then +1 = -4.
        QTest::newRow("negate result and go on") << "3+2=N+1="
                                                 << "-4";
        // Negating zero shows 0, not -0.
        QTest::newRow("negate zero") << "N"
                                     << "0";
        QTest::newRow("backspace") << "123<"
                                   << "12";
        // Backspace stops at 0 rather than leaving the display empty.
        QTest::newRow("backspace to zero") << "1<<"
                                           << "0";
        // E clears only the entry, so 12+34 becomes 12+5 = 17. C also drops the pending 12+, so
        // the next row ends at 4.
        QTest::newRow("clear entry keeps the operation") << "12+34E5="
                                                         << "17";
        QTest::newRow("clear everything") << "12+3C4="
                                          << "4";
        // A second comma is ignored; a trailing comma stays on screen, and a leading one reads as
        // 0,5.
        QTest::newRow("one comma only") << "1,,5"
                                        << "1,5";
        QTest::newRow("trailing comma shown") << "1,"
                                              << "1,";
        QTest::newRow("leading comma") << ",5+1="
                                       << "1,5";
        QTest::newRow("entry grouped") << "1234567"
                                       << "1.234.567";
        // Entry stops at sixteen digits, so the seventeenth digit, 7, is dropped.
        QTest::newRow("sixteen digits at most") << "12345678901234567"
                                                << "1.234.567.890.123.456";
        QTest::newRow("no leading zeros") << "007"
                                          << "7";
    }
    void calculatorArithmetic() {
        QFETCH(QString, keys);
        QFETCH(QString, display);
        CalculatorEngine engine;
        feed(engine, keys);
        // display() is the text on the screen, including the error messages.
        QCOMPARE(engine.display(), display);
    }

    void calculatorShowsThePendingOperation() {
        CalculatorEngine engine;
        // Pressing + after 2*3 works out the pending product at once.
        feed(engine, "2*3+");
        QCOMPARE(engine.display(), QStringLiteral("6"));
        // expression() shows the value and the pending operator, and it empties after =.
        QCOMPARE(engine.expression(), QStringLiteral("6 +"));
        feed(engine, "4=");
        QCOMPARE(engine.expression(), QString());
        // value() is the numeric result, 6+4.
        QCOMPARE(engine.value(), 10.0);
    }

    void calculatorWindow() {
        QWidget owner;
        owner.resize(800, 600);
        owner.show();
        // The calculator is created with owner as its parent widget.
        TfrmCalculator calculator(&owner);
        calculator.show();
        QCOMPARE(calculator.windowTitle(), QStringLiteral("Hesap Makinası"));
        QCOMPARE(calculator.size(), QSize(316, 317));
        QCOMPARE(calculator.parentWidget(), &owner);
        auto* display = calculator.findChild<QLabel*>(QStringLiteral("lblEkran"));
        // The display label uses a 21-pixel font and is right-aligned.
        QCOMPARE(display->font().pixelSize(), 21);
        QVERIFY(display->alignment() & Qt::AlignRight);

        // Keyboard keys reach the engine too; after typing *2 the display shows the new entry, 2.
        QTest::keyClicks(&calculator, QStringLiteral("1234,5*2"));
        QCOMPARE(calculator.displayText(), QStringLiteral("2"));
        // Return acts as =: 1234,5*2 = 2469, grouped as 2.469.
        QTest::keyClick(&calculator, Qt::Key_Return);
        QCOMPARE(calculator.displayText(), QStringLiteral("2.469"));
        keepScreenshot(&calculator, QStringLiteral("calculator"));

        // The keys on the window do the same.
        for (const char* key : {"btnC", "btn9", "btnBol", "btn0", "btnEsit"})
            QTest::mouseClick(calculator.findChild<QPushButton*>(QString::fromLatin1(key)), Qt::LeftButton);
        QCOMPARE(calculator.displayText(), QStringLiteral("Sıfıra bölünemez"));
        keepScreenshot(&calculator, QStringLiteral("calculator_error"));
        QTest::mouseClick(calculator.findChild<QPushButton*>(QStringLiteral("btn7")), Qt::LeftButton);
        // As with the engine, a digit after an error starts over.
        QCOMPARE(calculator.displayText(), QStringLiteral("7"));

        // Escape closes the window as a rejected dialog.
        QTest::keyClick(&calculator, Qt::Key_Escape);
        QVERIFY(!calculator.isVisible());
        QCOMPARE(calculator.result(), int(QDialog::Rejected));
    }
};

// QTEST_MAIN supplies main and runs the private slots in the order they are declared.
QTEST_MAIN(tst_StockWindows)
#include "tst_StockWindows.moc"
