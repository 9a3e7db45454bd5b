/*
 * Checks the content pages without a real browser by handing them NotingView, which records each
 * load as its address string and each reload as "yenile " plus the current address. The log sink
 * is set once in initTestCase and emptied before each test, so m_log counts only that test's
 * complaints. The data-driven cases pin down which addresses may open and the chat address form.
 * The page tests drive show, hide, tab changes and refresh buttons and then compare the recorded
 * loads. Catalogue and notice tests fill a TestServer database first.
 */
#include "content/contentlog.h"
#include "content/ui/plasiyerbildirim.h"
#include "content/ui/webpages.h"
#include "content/webaddress.h"
#include "testsupport/screenshot.h"
#include "testsupport/testserver.h"

#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>

using content::ui::WebView;

namespace {

// A browser that notes what it was told.
class NotingView : public WebView {
public:
    using WebView::WebView;
    // Keeps the address so url() and a later reload() report it, as the real view would after a
    // load.
    void load(const QUrl& url) override {
        m_url = url;
        loads << url.toString();
    }
    // The prefix lets an expected list tell a reload of the current address apart from a fresh
    // load of the same address.
    void reload() override { loads << "yenile " + m_url.toString(); }
    QUrl url() const override { return m_url; }
    QStringList loads;

private:
    QUrl m_url;
};

// Passed to the pages in place of a real view factory, so every view they create is a NotingView.
content::ui::WebViewFactory notingViews() {
    return [](QWidget* parent) -> WebView* { return new NotingView(parent); };
}

// The static_cast holds only for views made by notingViews; using it on a page built with another
// factory is undefined.
NotingView& noted(WebView& view) {
    return static_cast<NotingView&>(view);
}

} // namespace

// The campaign, announcement and catalogue pages, the address check and the salesman's notices.
class tst_WebPages : public QObject {
    Q_OBJECT

    QStringList m_log;

private Q_SLOTS:
    void initTestCase() {
        content::setContentLogSink(
            [this](const QString& where, const QString& message) { m_log << where + ": " + message; });
    }
    void init() { m_log.clear(); }

    // An empty "opened" means the address must be refused; otherwise it is the exact string the
    // browser must be given.
    void onlyWebAndOwnPagesOpen_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("opened");
        QTest::newRow("https") << "https://www.example.com/kampanya?id=3"
                               << "https://www.example.com/kampanya?id=3";
        QTest::newRow("http with blanks around") << "  http://example.com/  "
                                                 << "http://example.com/";
        QTest::newRow("own page") << "qrc:/content/pages/kampanya.html"
                                  << "qrc:/content/pages/kampanya.html";
        // An empty address is not refused: it opens a blank page.
        QTest::newRow("empty") << ""
                               << "about:blank";
        QTest::newRow("blank page") << "about:blank"
                                    << "about:blank";
        QTest::newRow("resource outside the pages") << "qrc:/sql/schema/program.sql"
                                                    << "";
        QTest::newRow("climbing out of the pages") << "qrc:/content/pages/../../sql/schema/program.sql"
                                                   << "";
        QTest::newRow("local file") << "file:///etc/passwd"
                                    << "";
        QTest::newRow("script") << "javascript:alert(1)"
                                << "";
        QTest::newRow("other program") << "ms-settings:privacy"
                                       << "";
        QTest::newRow("web address without host") << "http:///yol"
                                                  << "";
        QTest::newRow("no scheme") << "www.example.com"
                                   << "";
    }
    void onlyWebAndOwnPagesOpen() {
        QFETCH(QString, address);
        QFETCH(QString, opened);
        const QUrl url = content::openableAddress(address);
        QCOMPARE(url.isValid() ? url.toString() : QString(), opened);
        NotingView view;
        QCOMPARE(content::ui::WebBrowserOpen(view, address), !opened.isEmpty());
        QCOMPARE(view.loads, opened.isEmpty() ? QStringList() : QStringList{opened});
        QCOMPARE(m_log.size(), opened.isEmpty() ? 1 : 0);
    }

    void chatAddressCarriesTheMobileAsOneRunOfDigits_data() {
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("address");
        // The spaces are dropped and "9" is put before the digits: "05321234567" becomes
        // phone=905321234567.
        QTest::newRow("grouped") << "0532 123 45 67"
                                 << "https://api.whatsapp.com/send?phone=905321234567";
        QTest::newRow("plain") << "05321234567"
                               << "https://api.whatsapp.com/send?phone=905321234567";
        QTest::newRow("too long") << QString(400, '5')
                                  << "https://api.whatsapp.com/send?phone=9" + QString(263, '5');
    }
    void chatAddressCarriesTheMobileAsOneRunOfDigits() {
        QFETCH(QString, mobile);
        QFETCH(QString, address);
        QCOMPARE(content::chatAddress(mobile), address);
        QVERIFY(content::chatAddress(mobile).size() <= 300);
    }

    // Expected trace: construction loads about:blank; the first show loads the campaign address;
    // after the address is emptied, the second show loads about:blank; the refresh button loads
    // again instead of calling reload, giving a fourth entry. The announcement tab loads its
    // address when it is first made current, and its refresh button calls reload. The tab texts
    // are compared with their padding spaces.
    void campaignTabLoadsItsAddressOnEveryVisit() {
        QString kampanya = "qrc:/content/pages/kampanya.html";
        content::ui::TKampanyaPage page(
            notingViews(), [&] { return kampanya; },
            [] { return QStringLiteral("https://duyuru.example.com/"); });
        QCOMPARE(noted(page.kampanya()).loads, QStringList{"about:blank"}); // before the first visit
        page.show();
        page.hide();
        kampanya.clear();
        page.show();
        page.findChild<QPushButton*>("btnKampanyaYenile")->click();
        QCOMPARE(noted(page.kampanya()).loads, QStringList({"about:blank", "qrc:/content/pages/kampanya.html",
                                                            "about:blank", "about:blank"}));
        page.tabs().setCurrentIndex(1);
        page.findChild<QPushButton*>("btnDuyuruYenile")->click();
        QCOMPARE(noted(page.duyuru()).loads,
                 QStringList({"https://duyuru.example.com/", "yenile https://duyuru.example.com/"}));
        QCOMPARE(page.tabs().tabText(0), QStringLiteral("   Kampanyalar  "));
        QCOMPARE(page.tabs().tabText(1), QStringLiteral("   Duyurular   "));
    }

    // Uses the plain view, which this test expects to hold a QTextBrowser, and waits until the
    // window is exposed so the screenshot has drawn content.
    void campaignPageShowsTheProgramsOwnPage() {
        content::ui::TKampanyaPage page(
            content::ui::createPlainWebView,
            [] { return QStringLiteral("qrc:/content/pages/kampanya.html"); }, [] { return QString(); });
        page.resize(1000, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(page.kampanya().url(), QUrl("qrc:/content/pages/kampanya.html"));
        QVERIFY(page.kampanya().findChild<QTextBrowser*>()->toPlainText().contains("Bu Ayın Kampanyaları"));
        testsupport::screenshot(page, "kampanya-sayfasi");
    }

    // Of the four inserted rows the one with AKTIF 0 is left out, so three are listed. Opening
    // them in order loads the own page, loads about:blank for the empty address and refuses the
    // local file with one log line. A refresh after the delete reads the table again and lists two
    // rows.
    void catalogueListOpensItsRowsInTheBrowser() {
        testsupport::TestServer server;
        server.exec("INSERT INTO TB_KATALOG (katalogisim, katalogadres, SIRA, AKTIF) VALUES "
                    "('Fren', 'qrc:/content/pages/katalog-fren.html', 1, 1), ('Adressiz', '', 2, 1),"
                    "('Yerel dosya', 'file:///etc/passwd', 3, 1), ('Kapalı', 'https://x.example/', 4, 0)");
        content::ui::TKatalogPage page(notingViews(), [&server] { return server.db(); });
        page.refresh();
        QCOMPARE(page.list().rowCount(), 3);
        QCOMPARE(page.list().horizontalHeaderItem(0)->text(), QStringLiteral("Katalog Adresleri"));
        for (int row = 0; row < 3; ++row)
            page.openRow(row);
        QCOMPARE(noted(page.browser()).loads,
                 QStringList({"qrc:/content/pages/katalog-fren.html", "about:blank"}));
        QCOMPARE(m_log.size(), 1);
        server.exec("DELETE FROM TB_KATALOG WHERE katalogisim = 'Fren'");
        page.refresh();
        QCOMPARE(page.list().rowCount(), 2);
    }

    // The base address loads only on the first show. A later hide and show leaves the page where
    // the user navigated, and the refresh button reloads that current address, not the base one.
    void externalCatalogueLoadsItsAddressOnTheFirstVisitOnly() {
        content::ui::TTeccatPage page(notingViews(),
                                      [] { return QStringLiteral("https://katalog.example.com/"); });
        page.show();
        page.browser().load(QUrl("https://katalog.example.com/fren/balata"));
        page.hide();
        page.show();
        page.findChild<QPushButton*>("btnTeccatRefresh")->click();
        QCOMPARE(noted(page.browser()).loads,
                 QStringList({"https://katalog.example.com/", "https://katalog.example.com/fren/balata",
                              "yenile https://katalog.example.com/fren/balata"}));
    }

    // The notice for PLS02 is not listed, while the one with an empty salesman code is. The newer
    // notice comes first. Only the notice with an order number gets child rows, one per order
    // line, holding stock code, stock name, account code and quantity in columns 2 to 5.
    void salesmanSeesHisNoticesWithTheirOrderLines() {
        testsupport::TestServer server;
        server.exec("INSERT INTO TB_STOKSABIT (STOK_KODU, STOK_ADI) VALUES ('W75', 'YAĞ FİLTRESİ')");
        server.exec("INSERT INTO tb_siparis (siparis_no, cari_kodu) VALUES (7, '120.01.001')");
        server.exec("INSERT INTO tb_siparisdetay (siparis_no, stok_kodu, miktar) VALUES (7, 'W75', 12)");
        server.exec(
            "INSERT INTO TB_PLSBILDIRIM (BASLIK, ACIKLAMA, PLASIYER_KODU, SIPARIS_NO, KAYIT_ZAMANI) VALUES "
            "('Sipariş', 'Müşterinizin siparişi', 'PLS01', 7, '2030-01-02'),"
            "('Herkese', 'Toplantı', '', NULL, '2030-01-01'), ('Başkasına', 'Gizli', 'PLS02', NULL, "
            "'2030-01-03')");
        content::ui::TPlasiyerBildirimPage page([&server] { return server.db(); },
                                                [] { return QStringLiteral("PLS01"); }, [] { return true; });
        page.show();
        const QStandardItemModel& model = page.model();
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.item(0, 0)->text(), QStringLiteral("Sipariş"));
        QCOMPARE(model.item(1, 0)->text(), QStringLiteral("Herkese"));
        QCOMPARE(model.item(0, 0)->rowCount(), 1);
        QCOMPARE(model.item(0, 0)->child(0, 2)->text(), QStringLiteral("W75"));
        QCOMPARE(model.item(0, 0)->child(0, 3)->text(), QStringLiteral("YAĞ FİLTRESİ"));
        QCOMPARE(model.item(0, 0)->child(0, 4)->text(), QStringLiteral("120.01.001"));
        QCOMPARE(model.item(0, 0)->child(0, 5)->text(), QStringLiteral("12"));
        QVERIFY(!model.item(0, 0)->child(0, 6)->text().isEmpty()); // the item's stock state, in words
        QCOMPARE(model.item(1, 0)->rowCount(), 0);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Başlık"));
    }
};

// QTEST_MAIN builds the application object and runs every private slot of the test object.
QTEST_MAIN(tst_WebPages)
#include "tst_WebPages.moc"
