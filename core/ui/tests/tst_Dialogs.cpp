/*
 * Qt Test checks of the program's dialogs: the notice and question windows, prompts routed through
 * WidgetPromptService, nested messages, the about window, grid export to a workbook, and the base
 * form's record buttons. Modal windows are answered by zero-delay timers queued before the
 * blocking call. Each timer fires inside the dialog's own event loop and clicks a button found by
 * object name. Screenshots are saved only when SIPARIS_SCREENSHOTS is set.
 */
#include "core/recordeditor.h"
#include "core/ui/about.h"
#include "core/ui/baseform.h"
#include "core/ui/excel.h"
#include "core/ui/messagedialogs.h"
#include "core/ui/widgetprompts.h"
#include "testsupport/scriptedprompts.h"
#include "testsupport/workbookreader.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace core::ui;

namespace {

// Several sentences with Turkish letters, so the windows size themselves around a text far longer
// than their design width.
const QString kLongText = QStringLiteral(
    "Seçtiğiniz müşterinin açık hesap limiti aşıldığı için sipariş gönderilemedi. Lütfen bölge "
    "satış temsilcinizle görüşün veya kredi kartı ile ödeme yaparak siparişinizi tamamlayın. "
    "Ödemeniz onaylandıktan sonra sepetinizdeki ürünler İstanbul, Ankara ve İzmir depolarından "
    "ŞUBAT ayı sevkiyat planına göre gönderilecektir.");

// Saves a picture of the window when SIPARIS_SCREENSHOTS names a folder, for a person to look at.
void keepScreenshot(QWidget* window, const QString& name) {
    // An unset or empty variable saves nothing.
    const QString folder = qEnvironmentVariable("SIPARIS_SCREENSHOTS");
    if (!folder.isEmpty())
        window->grab().save(folder + u'/' + name + QStringLiteral(".png"));
}

// Answers the next modal dialog by clicking the named button once it is shown.
void clickWhenShown(const QString& buttonName) {
    // A zero delay runs the click once control is back in an event loop, which here is the modal
    // dialog's exec. A failed QVERIFY returns from the lambda and marks the test failed.
    QTimer::singleShot(0, [buttonName] {
        QWidget* dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        auto* button = dialog->findChild<QPushButton*>(buttonName);
        QVERIFY(button);
        button->click();
    });
}

} // namespace

class tst_Dialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void messagePictureFollowsKind_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("visiblePicture");
        QTest::newRow("positive") << 0 << "imgOlumlu";
        QTest::newRow("attention") << 1 << "imgDikkat";
        QTest::newRow("warning") << 2 << "imgUyari";
        // The last row names no picture, so all three pictures must be hidden.
        QTest::newRow("other kind shows none") << 3 << "";
    }
    void messagePictureFollowsKind() {
        QFETCH(int, kind);
        QFETCH(QString, visiblePicture);
        TfrmUyari dialog;
        dialog.setMessage(kLongText, kind);
        // isVisible is only true for a shown window, so the test waits for exposure before
        // checking the pictures.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        for (const QString& name :
             {QStringLiteral("imgOlumlu"), QStringLiteral("imgDikkat"), QStringLiteral("imgUyari")})
            QCOMPARE(dialog.findChild<QLabel*>(name)->isVisible(), name == visiblePicture);
        QVERIFY(dialog.windowTitle().isEmpty());
        QVERIFY(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
        // fitToText never sizes the window below its 360x257 design size.
        QVERIFY(dialog.width() >= 360 && dialog.height() >= 257);
        keepScreenshot(&dialog, QStringLiteral("uyari-%1").arg(kind));
    }

    void copyButtonPutsTheTextOnTheClipboard() {
        TfrmUyari dialog;
        dialog.setMessage(QStringLiteral("Stok kodu: W75/3"), 1);
        // The button works without the window being shown.
        dialog.findChild<QToolButton*>(QStringLiteral("btnKopyala"))->click();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Stok kodu: W75/3"));
    }

    void questionAnswers_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("expected");
        QTest::newRow("Evet") << "btnEvet" << true;
        QTest::newRow("Hayır") << "btnHayir" << false;
    }
    void questionAnswers() {
        QFETCH(QString, button);
        QFETCH(bool, expected);
        WidgetPromptService service;
        int begun = 0;
        int ended = 0;
        // Each hook must run exactly once around the single question.
        service.setModalHooks([&] { ++begun; }, [&] { ++ended; });
        core::ScopedPromptService scope(service);
        // Queued before AskQuestion blocks, so the click lands in the question window's loop.
        clickWhenShown(button);
        QCOMPARE(core::AskQuestion(kLongText), expected);
        QCOMPARE(begun, 1);
        QCOMPARE(ended, 1);
    }

    void questionWindow() {
        TfrmSorgu dialog;
        dialog.setMessage(
            QStringLiteral("Sepetinizde ürün var. Programdan çıkmak istediğinize emin misiniz?"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Onay"));
        QVERIFY(dialog.findChild<QPushButton*>(QStringLiteral("btnEvet"))->isDefault());
        // Escape rejects the dialog, so its result is Rejected, as "Hayır" would give.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        keepScreenshot(&dialog, QStringLiteral("sorgu"));
    }

    void messagesNestAndReturn() {
        WidgetPromptService service;
        core::ScopedPromptService scope(service);
        // Runs inside the outer message's loop. The inner message blocks until its own queued
        // click, then the outer window's "Tamam" closes the outer one.
        QTimer::singleShot(0, [] {
            // A message raised while another is open gets a window of its own.
            auto* outer = QApplication::activeModalWidget();
            QVERIFY(outer);
            clickWhenShown(QStringLiteral("btnTamam"));
            core::ShowMessageDialog(QStringLiteral("iç mesaj"), 0);
            outer->findChild<QPushButton*>(QStringLiteral("btnTamam"))->click();
        });
        core::ShowMessageDialog(QStringLiteral("dış mesaj"), 2);
        // Once both windows are closed, nothing modal may remain.
        QVERIFY(!QApplication::activeModalWidget());
    }

    void aboutWindow() {
        TfrmAbout about;
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QCOMPARE(about.windowTitle(), QStringLiteral("Pyx Yazılım"));
        // The about window is expected to keep a fixed size.
        QCOMPARE(about.size(), QSize(574, 532));
        keepScreenshot(&about, QStringLiteral("hakkinda"));
        about.findChild<QPushButton*>(QStringLiteral("btnTamam"))->click();
        QVERIFY(!about.isVisible());
    }

    void gridExportTakesVisibleColumnsInTheOrderShown() {
        QStandardItemModel model(2, 3);
        model.setHorizontalHeaderLabels(
            {QStringLiteral("Kod"), QStringLiteral("Gizli"), QStringLiteral("Miktar")});
        for (int row = 0; row < 2; ++row) {
            model.setData(model.index(row, 0), QStringLiteral("K%1").arg(row));
            model.setData(model.index(row, 1), QStringLiteral("x"));
            model.setData(model.index(row, 2), row + 10);
        }
        QTableView grid;
        grid.setModel(&model);
        // Hiding column 1 and moving column 2 to the front leaves the visible order Miktar, Kod.
        grid.setColumnHidden(1, true);
        grid.horizontalHeader()->moveSection(2, 0);

        testsupport::ScriptedPrompts prompts;
        // No file name is scripted yet, so the save dialog counts as cancelled and no message may
        // appear.
        SaveToExcel(&grid); // cancelled file dialog: nothing happens
        QVERIFY(prompts.messages().isEmpty());

        QTemporaryDir dir;
        prompts.answerFileName(dir.filePath(QStringLiteral("liste.xls")));
        SaveToExcel(&grid);
        QVERIFY(prompts.messages().isEmpty());
        // The name is given as .xls but the test reads liste.xlsx, so it expects the export to
        // write that extension.
        const QJsonArray rows = testsupport::readWorkbook(dir.filePath(QStringLiteral("liste.xlsx")))
                                    .value(QStringLiteral("rows"))
                                    .toArray();
        // One caption row and two data rows.
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].toArray().toVariantList(),
                 QVariantList({QStringLiteral("Miktar"), QStringLiteral("Kod")}));
        // Row 1's Miktar is 1+10=11 and its Kod is K1.
        QCOMPARE(rows[2].toArray().toVariantList(), QVariantList({11, QStringLiteral("K1")}));
    }

    void baseFormButtonsFollowTheRecordState() {
        // A named in-memory SQLite connection holding one word, balata. It is removed after the
        // block, once the model and editor are gone.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("baseform"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(db.open());
        QSqlQuery(db).exec(
            QStringLiteral("CREATE TABLE tb_kelime (id INTEGER PRIMARY KEY, kelime TEXT NOT NULL)"));
        QSqlQuery(db).exec(QStringLiteral("INSERT INTO tb_kelime (kelime) VALUES ('balata')"));
        {
            QSqlTableModel model(nullptr, db);
            core::RecordEditor editor(&model);
            auto* form = new TBaseForm;
            // The form is deleted by hand inside the block, before the editor and model it points
            // at go out of scope.
            form->setAttribute(Qt::WA_DeleteOnClose, false);
            form->setRecordEditor(&editor);
            auto button = [&](const char* name) {
                return form->findChild<QToolButton*>(QLatin1String(name));
            };
            auto states = [&] {
                // The order is add, delete, save, cancel.
                return QList<bool>{button("btnEkle")->isEnabled(), button("btnSIL")->isEnabled(),
                                   button("btnKAYDET")->isEnabled(), button("btnVAZGEC")->isEnabled()};
            };
            QCOMPARE(states(), QList<bool>({false, false, false, false})); // no table yet

            model.setTable(QStringLiteral("tb_kelime"));
            model.select();
            QCOMPARE(states(), QList<bool>({true, true, false, false}));

            button("btnEkle")->click();
            QCOMPARE(editor.state(), core::RecordEditor::State::Insert);
            QCOMPARE(states(), QList<bool>({false, false, true, true}));
            // The new row is row 1, after the single existing one. Column 1 is kelime.
            model.setData(model.index(1, 1), QStringLiteral("fren"));
            button("btnKAYDET")->click();
            QCOMPARE(states(), QList<bool>({true, true, false, false}));

            // Editing a saved row puts the editor in Edit, and cancel must bring back balata.
            model.setData(model.index(0, 1), QStringLiteral("değişti"));
            QCOMPARE(editor.state(), core::RecordEditor::State::Edit);
            button("btnVAZGEC")->click();
            QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("balata"));

            editor.setCurrentRow(0);
            button("btnSIL")->click();
            // The first delete removes balata, and this one targets a row that does not exist.
            editor.setCurrentRow(5); // beyond the records: nothing is deleted
            button("btnSIL")->click();
            // group_concat joins every remaining word, so "fren" alone means exactly one row is
            // left.
            QSqlQuery left(QStringLiteral("SELECT group_concat(kelime) FROM tb_kelime"), db);
            QVERIFY(left.next());
            QCOMPARE(left.value(0).toString(), QStringLiteral("fren"));

            auto* grid = new QTableView(form->pnlBase());
            grid->setModel(&model);
            form->pnlBase()->layout()->addWidget(grid);
            form->resize(900, 500);
            form->show();
            keepScreenshot(form, QStringLiteral("baseform"));
            delete form;
        }
        QSqlDatabase::removeDatabase(QStringLiteral("baseform"));
    }
};

QTEST_MAIN(tst_Dialogs)
#include "tst_Dialogs.moc"
