/*
 * Runs one Qt Test case that opens the program's own campaign page in the real web engine view,
 * waits for the load to end, checks the page title and saves a screenshot. main is written out
 * instead of using QTEST_MAIN so that prepareWebEngine runs before the QApplication is built.
 */
#include "content/ui/webengineview.h"
#include "testsupport/screenshot.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

// The program's embedded browser shows the program's own pages.
class tst_WebEngineView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsTheCampaignPage() {
        if (QGuiApplication::platformName() == u"offscreen")
            QSKIP("The web engine draws nothing on the offscreen platform; run this test under a display "
                  "(Xvfb).");
        // With no parent the view is a top-level window, and the unique_ptr deletes it when the
        // test returns; the spy watches the inner QWebEngineView because loadFinished is that
        // class's signal.
        std::unique_ptr<content::ui::WebView> view(content::ui::createWebEngineView(nullptr));
        auto* engine = view->findChild<QWebEngineView*>();
        QVERIFY(engine);
        QSignalSpy finished(engine, &QWebEngineView::loadFinished);
        view->resize(1000, 600);
        view->show();
        view->load(QUrl("qrc:/content/pages/kampanya.html"));
        QVERIFY(finished.wait(30000));
        // The first argument of the first loadFinished emission is the ok flag, so a failed load
        // fails here even though the signal arrived within the 30 seconds.
        QVERIFY(finished.first().first().toBool());
        QCOMPARE(engine->title(), QStringLiteral("Kampanyalar"));
        QTest::qWait(500); // the first frame reaches the screen after the load ends
        testsupport::screenshot(*view, "webengine-kampanya");
    }
};

int main(int argc, char** argv) {
    content::ui::prepareWebEngine();
    QApplication application(argc, argv);
    tst_WebEngineView test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_WebEngineView.moc"
