/*
 * Tests the request/complaint form and storeRequestMessage against a TestServer database. Sending
 * stores one TB_ISTEKSIKAYET row holding the customer code, the record id and the typed text. Only
 * an empty text is refused: a prompt is shown, nothing is stored and the form stays open. Enter
 * never adds a line, and Cancel closes the form without storing anything.
 */
#include "errors/requestmessage.h"
#include "errors/ui/isteksikayet.h"

#include "testsupport/scriptedprompts.h"
#include "testsupport/testserver.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using errors::ui::TfrmIstekSikayet;

class TstIstekSikayet : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Only an empty text is refused; blanks are a message like any other.
    void send_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("stored");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("blanks") << QStringLiteral("   ") << true;
        QTest::newRow("text") << QStringLiteral("Kampanya sayfası çok yavaş açılıyor") << true;
    }
    void send() {
        QFETCH(QString, typed);
        QFETCH(bool, stored);
        testsupport::TestServer server;
        testsupport::ScriptedPrompts prompts;
        // The third argument is the value stored in KAYITID, which is checked further down.
        TfrmIstekSikayet form(server.db(), QStringLiteral("120.01.001"), QStringLiteral("P05"));
        QCOMPARE(form.windowTitle(), QStringLiteral("İstek Öneri Bildirimi"));
        form.open();
        auto* memo = form.findChild<QPlainTextEdit*>(QStringLiteral("memMesaj"));
        memo->insertPlainText(typed);
        form.findChild<QPushButton*>(QStringLiteral("btnGonder"))->click();

        // The form closes only when a row was stored.
        QCOMPARE(form.isVisible(), !stored);
        QCOMPARE(prompts.messages(),
                 stored ? QStringList() : QStringList{QStringLiteral("Mesaj Boş geçilemez")});
        QCOMPARE(server.scalar(QStringLiteral("SELECT COUNT(*) FROM TB_ISTEKSIKAYET")).toInt(),
                 stored ? 1 : 0);
        if (stored) {
            // Joins the three columns with '|' so one comparison covers them all. The blanks row
            // shows the text is stored untrimmed.
            QCOMPARE(server
                         .scalar(QStringLiteral("SELECT CARI_KOD || '|' || KAYITID || '|' || MESSAGE "
                                                "FROM TB_ISTEKSIKAYET"))
                         .toString(),
                     QStringLiteral("120.01.001|P05|") + typed);
        }
    }

    // The same rule without the form.
    void storeWithoutTheForm_data() { send_data(); }
    void storeWithoutTheForm() {
        QFETCH(QString, typed);
        QFETCH(bool, stored);
        testsupport::TestServer server;
        // The return value is true exactly when a row was written, as the row count then confirms.
        QCOMPARE(errors::storeRequestMessage(server.db(), QStringLiteral("120.01.001"), QStringLiteral("P05"),
                                             typed),
                 stored);
        QCOMPARE(server.scalar(QStringLiteral("SELECT COUNT(*) FROM TB_ISTEKSIKAYET")).toInt(),
                 stored ? 1 : 0);
    }

    // The message is one paragraph: Enter adds no line.
    void enterIsSwallowed() {
        testsupport::TestServer server;
        TfrmIstekSikayet form(server.db(), QStringLiteral("120.01.001"), QStringLiteral("120.01.001"));
        form.open();
        auto* memo = form.findChild<QPlainTextEdit*>(QStringLiteral("memMesaj"));
        // Both the main Return key and the keypad Enter are sent. The expected text shows that
        // neither adds a line break and that the space comes only from the typed " ikinci".
        QTest::keyClicks(memo, QStringLiteral("ilk"));
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClick(memo, Qt::Key_Enter);
        QTest::keyClicks(memo, QStringLiteral(" ikinci"));
        QCOMPARE(memo->toPlainText(), QStringLiteral("ilk ikinci"));
        // Enter also does not act as the Send button, so the form is still open.
        QVERIFY(form.isVisible());
    }

    void cancelStoresNothing() {
        testsupport::TestServer server;
        TfrmIstekSikayet form(server.db(), QStringLiteral("120.01.001"), QStringLiteral("120.01.001"));
        form.open();
        form.findChild<QPlainTextEdit*>(QStringLiteral("memMesaj"))
            ->insertPlainText(QStringLiteral("vazgeçtim"));
        // The memo holds text, so a closed form with zero rows shows that Cancel discards it
        // rather than storing it.
        form.findChild<QPushButton*>(QStringLiteral("btnIptal"))->click();
        QVERIFY(!form.isVisible());
        QCOMPARE(server.scalar(QStringLiteral("SELECT COUNT(*) FROM TB_ISTEKSIKAYET")).toInt(), 0);
    }
};

QTEST_MAIN(TstIstekSikayet)
#include "tst_IstekSikayet.moc"
