/*
 * Drives the virtual POS page TabSanalPos with a real private web-engine view, on a test server
 * holding one customer, loading the demo payment page from the program's resources. The page is
 * shown, its POS tab made current, tabPosShow called and the refresh button pressed, then the test
 * waits for the load and checks that one payment request row exists and that the page's "no"
 * element shows its number. main prepares the web engine before QApplication is built.
 */
#include "app/possession.h"
#include "content/ui/webengineview.h"
#include "finance/ui/tabsanalpos.h"
#include "login/programuser.h"
#include "testsupport/screenshot.h"
#include "testsupport/testserver.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

// The POS page with the real embedded browser and the program's demo payment page.
class tst_PosPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        // The check runs JavaScript and takes a screenshot, so it is skipped on the offscreen
        // platform.
        if (QGuiApplication::platformName() == u"offscreen")
            QSKIP("The web engine draws nothing on the offscreen platform; run this test under a display "
                  "(Xvfb).");
        // The dealer below is tied to this customer code.
        m_server.exec("INSERT INTO TB_CARISABIT (cari_kod, cari_isim) VALUES ('C1', 'Birinci Oto')");
    }

    // The page shown twice at once and refreshed during the load registers one request, whose number
    // the demo payment page shows; the browser keeps nothing on disk.
    void paymentPageShowsTheRequestNumber() {
        login::TProgramUser dealer;
        dealer.CariKodu = QStringLiteral("C1");
        dealer.Plasiyermi = QStringLiteral("H");
        core::TProperties properties;
        properties.SanalPosUrl = QStringLiteral("qrc:/content/pages/sanalpos.html#");
        finance::ui::PosPageContext context;
        // Each call asks the test server for its database; user and properties are pointers to
        // locals, which outlive the page.
        context.db = [this] { return m_server.db(); };
        context.user = &dealer;
        context.properties = &properties;
        context.makeBrowser = app::posBrowsers(&content::ui::createPrivateWebEngineView);
        finance::ui::TabSanalPos page(context);
        auto* engine = page.findChild<QWidget*>("WebBrowserPos")->findChild<QWebEngineView*>();
        QVERIFY(engine);
        // An off-the-record profile keeps its cookies and cache in memory, so nothing of the
        // session reaches disk.
        QVERIFY(engine->page()->profile()->isOffTheRecord());
        QSignalSpy finished(engine, &QWebEngineView::loadFinished);
        page.resize(1000, 600);
        page.show();
        page.tabs()->setCurrentWidget(page.findChild<QWidget*>("tabPos"));
        // Showing the page and then pressing refresh while it loads must still leave one payment
        // request.
        page.tabPosShow();
        page.findChild<QPushButton*>("btnPosYenile")->click();
        QVERIFY(finished.wait(30000));
        QVERIFY(finished.first().first().toBool());
        QCOMPARE(m_server.scalar("SELECT COUNT(*) FROM TB_ODEMEISTEK").toInt(), 1);
        const QString number = m_server.scalar("SELECT MAX(ODEMENO) FROM TB_ODEMEISTEK").toString();
        QCOMPARE(engine->title(), QStringLiteral("Sanal Pos Ödeme (örnek)"));
        QVariant shown;
        // runJavaScript answers asynchronously; the callback stores the value and QTRY waits up to
        // ten seconds for it.
        engine->page()->runJavaScript(QStringLiteral("document.getElementById('no').textContent"),
                                      [&shown](const QVariant& value) { shown = value; });
        QTRY_VERIFY_WITH_TIMEOUT(shown.isValid(), 10000);
        QCOMPARE(shown.toString(), number);
        QTest::qWait(500); // the first frame reaches the screen after the load ends
        testsupport::screenshot(page, "sanal-pos-islem");
        QVERIFY(!page.posLoad().loading());
    }

private:
    testsupport::TestServer m_server;
};

int main(int argc, char** argv) {
    // Runs before QApplication exists.
    content::ui::prepareWebEngine();
    QApplication application(argc, argv);
    tst_PosPage test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_PosPage.moc"
