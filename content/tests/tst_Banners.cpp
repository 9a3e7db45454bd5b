/*
 * Tests banners and the footer against a test server that the tests fill: page counting,
 * background loading per position, rotation stepping and reloading, double-click actions, picture
 * size limits and the widgets that show them. BannerServer writes the rows. load runs one
 * BannerLoader until its finished signal. startAndLoad starts a rotation and waits for its first
 * load. From there the tests call tick and click directly instead of waiting for the timers. A
 * content log sink gathers the logged errors per test, so a test can count them.
 */
#include "content/bannerloader.h"
#include "content/bannerrotation.h"
#include "content/contentlog.h"
#include "content/serverpicture.h"
#include "content/ui/bannerpicture.h"
#include "content/ui/banners.h"
#include "core/properties.h"
#include "testsupport/screenshot.h"
#include "testsupport/testserver.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QTest>
#include <QToolButton>

using content::BannerPosition;
using content::BannerRotation;
using content::BannerRow;

namespace {

// Encodes a solid-colour image of the given size as PNG bytes in memory. The tests use it as valid
// picture data.
QByteArray png(QSize size, QColor colour = QColor(0x3d, 0x7c, 0xc9)) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// An empty server with banners and footer pictures the test writes.
struct BannerServer {
    testsupport::TestServer server;

    core::db::ConnectionSettings settings() const {
        core::db::ConnectionSettings s;
        s.programFile = server.programFile();
        s.erpFile = server.erpFile();
        return s;
    }

    // A live row unless days says otherwise: from start days to end days relative to today.
    void banner(const QString& konum, const QString& arama = {}, const QString& marka = {},
                const QString& link = {}, const QString& isLink = {}, const QByteArray& resim = {},
                int fromDays = -1, int toDays = 1) {
        // The dates are relative to today, so a row stays live on whatever day the test runs. The
        // defaults span yesterday to tomorrow.
        const QString from = QDate::currentDate().addDays(fromDays).toString(Qt::ISODate);
        const QString until = QDate::currentDate().addDays(toDays).toString(Qt::ISODate);
        // An empty resim is replaced by a 34×15 PNG, so every row has a decodable picture unless
        // the test passes its own bytes.
        QVariantMap values{{"RESIM", resim.isEmpty() ? png(QSize(34, 15)) : resim},
                           {"ARAMATEXT", arama},
                           {"MARKA", marka},
                           {"LINK", link},
                           {"ISLINK", isLink},
                           {"BASLAMA", from},
                           {"BITIS", until}};
        // An empty konum means a footer row. It goes to TB_FOOTER, which has no KONUM column.
        if (konum.isEmpty()) {
            server.exec(
                "INSERT INTO TB_FOOTER (RESIM, ARAMATEXT, MARKA, LINK, ISLINK, BASLAMA_ZAMANI, BITIS_ZAMANI) "
                "VALUES (:RESIM, :ARAMATEXT, :MARKA, :LINK, :ISLINK, :BASLAMA, :BITIS)",
                values);
            return;
        }
        values.insert("KONUM", konum);
        server.exec("INSERT INTO TB_BANNER (RESIM, ARAMATEXT, MARKA, LINK, ISLINK, BASLAMA_ZAMANI, "
                    "BITIS_ZAMANI, KONUM) "
                    "VALUES (:RESIM, :ARAMATEXT, :MARKA, :LINK, :ISLINK, :BASLAMA, :BITIS, :KONUM)",
                    values);
    }
};

// Loads a position once and answers what came.
QList<BannerRow> load(const core::db::ConnectionSettings& settings, BannerPosition position,
                      QString* error = nullptr) {
    content::BannerLoader loader(settings, position);
    QSignalSpy done(&loader, &content::BannerLoader::finished);
    loader.start();
    // On a 10 s timeout the list comes back empty and error is left untouched.
    if (!done.wait(10000))
        return {};
    if (error)
        *error = done.first().at(1).toString();
    return done.first().at(0).value<QList<BannerRow>>();
}

// A rotation started and loaded once.
void startAndLoad(BannerRotation& rotation, int reloadCount = 100) {
    // The spy exists before start is called, so the first load's loaded signal is caught however
    // soon it arrives.
    QSignalSpy loaded(&rotation, &BannerRotation::loaded);
    rotation.start(3600, reloadCount);
    QVERIFY(loaded.wait(10000));
}

} // namespace

// Banners and the footer: the background loads, the rotation, the double-click, the pictures.
class tst_Banners : public QObject {
    Q_OBJECT

    QStringList m_log;

private Q_SLOTS:
    void initTestCase() {
        qRegisterMetaType<QList<BannerRow>>();
        // Errors the content code logs are collected as "where: message". init empties the list
        // before each test.
        content::setContentLogSink(
            [this](const QString& where, const QString& message) { m_log << where + ": " + message; });
    }
    void init() { m_log.clear(); }

    void pageCountFollowsTheLiveRows_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pages");
        // These rows pin bannerPageCount as a table: 0 and 10 rows give one page, 11 give two, and
        // 20 and 23 give three.
        QTest::newRow("none") << 0 << 1;
        QTest::newRow("ten") << 10 << 1;
        QTest::newRow("eleven") << 11 << 2;
        QTest::newRow("twenty, one empty page more") << 20 << 3;
        QTest::newRow("twenty-three") << 23 << 3;
    }
    void pageCountFollowsTheLiveRows() {
        QFETCH(int, rows);
        QFETCH(int, pages);
        QCOMPARE(content::bannerPageCount(rows), pages);
    }

    void loaderReadsEveryLivePageOfItsPosition() {
        BannerServer s;
        // 23 live left rows fill three pages, so the loader has to go on past the first page.
        for (int i = 0; i < 23; ++i)
            s.banner("L", QStringLiteral("L%1").arg(i));
        // The row that ended yesterday and the row that starts in two days must be left out. The
        // row that ends today still counts as live.
        s.banner("L", "BİTMİŞ", {}, {}, {}, {}, -30, -1);
        s.banner("L", "GELECEK", {}, {}, {}, {}, 2, 30);
        s.banner("L", "BUGÜN BİTER", {}, {}, {}, {}, -3, 0);
        s.banner("R", "SAĞ");
        // These two footer rows are written in the order ALT1, ALT2, so newest-first means ALT2
        // comes first.
        s.banner({}, "ALT1");
        s.banner({}, "ALT2");

        const QList<BannerRow> left = load(s.settings(), BannerPosition::Left);
        QCOMPARE(left.size(), 24); // three pages of the 23 and the one that ends today
        QCOMPARE(left.first().aramaText, QStringLiteral("L0"));
        QCOMPARE(left.at(22).aramaText, QStringLiteral("L22"));
        QCOMPARE(left.last().aramaText, QStringLiteral("BUGÜN BİTER"));
        // The right position sees only its own row among all the rows written.
        const QList<BannerRow> right = load(s.settings(), BannerPosition::Right);
        QCOMPARE(right.size(), 1);
        // The footer comes newest first.
        const QList<BannerRow> footer = load(s.settings(), BannerPosition::Footer);
        QCOMPARE(footer.size(), 2);
        QCOMPARE(footer.first().aramaText, QStringLiteral("ALT2"));
        // No database connection whose name contains "banner" may remain once the loads are
        // finished.
        QVERIFY(!QSqlDatabase::connectionNames().join(',').contains("banner"));
    }

    void rotationStepsAndReloadsEveryThousandTicks() {
        BannerServer s;
        s.banner("L", "BİR");
        s.banner("L", "İKİ");
        BannerRotation rotation(BannerPosition::Left, s.settings());
        startAndLoad(rotation, 250);
        QVERIFY(rotation.timer().isActive());
        QCOMPARE(rotation.reloadCount(), 1000); // the first load replaces the installation's count
        QStringList shown{rotation.current()->aramaText};
        // Four manual ticks over two rows record the order the rotation shows, starting from the
        // row current after the load.
        for (int i = 0; i < 4; ++i) {
            rotation.tick();
            shown << rotation.current()->aramaText;
        }
        // The last picture stays for two ticks before the first comes back.
        QCOMPARE(shown, QStringList({"BİR", "İKİ", "İKİ", "BİR", "İKİ"}));

        // The third row is added after the first load, so only a reload can bring it in.
        s.banner("L", "ÜÇ");
        // The ticks stop one short of the reload count of 1000. The next tick is the one that
        // starts the reload.
        while (rotation.tickCount() < 999)
            rotation.tick();
        QVERIFY(!rotation.isLoading());
        QSignalSpy loaded(&rotation, &BannerRotation::loaded);
        rotation.tick();
        // During the reload the timer is off and no row is current.
        QVERIFY(rotation.isLoading());
        QVERIFY(!rotation.timer().isActive());
        QVERIFY(!rotation.current()); // no picture while loading
        QVERIFY(loaded.wait(10000));
        QCOMPARE(rotation.rowCount(), 3);
        // After the reload the tick count starts again at 1, and the reload count stays 1000.
        QCOMPARE(rotation.tickCount(), 1);
        QCOMPARE(rotation.reloadCount(), 1000);
        // The timer is running again once the reload has delivered its rows.
        QVERIFY(rotation.timer().isActive());
    }

    void stoppedRotationStaysStoppedWhenItsLoadEnds() {
        BannerServer s;
        s.banner("R", "BİR");
        BannerRotation rotation(BannerPosition::Right, s.settings());
        QSignalSpy loaded(&rotation, &BannerRotation::loaded);
        rotation.start(3600, 100);
        rotation.stop(); // the program closes while the first load runs
        // The load still finishes and emits loaded, but it must not restart the stopped timer.
        QVERIFY(loaded.wait(10000));
        QVERIFY(!rotation.timer().isActive());
        // Activating with empty actions must not restart the stopped timer either.
        rotation.activate({});
        QVERIFY(!rotation.timer().isActive());
    }

    void doubleClickRunsTheRowsSearchOrOpensItsPage_data() {
        QTest::addColumn<QString>("konum");
        QTest::addColumn<QString>("isLink");
        QTest::addColumn<QString>("arama");
        QTest::addColumn<QString>("marka");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QStringList>("expected");
        // The 24-character prefix plus 276 characters gives a link of exactly 300 characters.
        const QString longLink = "https://www.example.com/" + QString(276, 'a'); // the column's 300
        // ISLINK A runs a search with the search text and the brand, then clears it. W opens the
        // link. Any other value only clears.
        QTest::newRow("banner search") << "L"
                                       << "A"
                                       << "BALATA"
                                       << "ARVENTA"
                                       << "" << QStringList{"ara BALATA/ARVENTA", "temizle"};
        QTest::newRow("banner brand only") << "R"
                                           << "A"
                                           << ""
                                           << "DORMEX"
                                           << "" << QStringList{"ara /DORMEX", "temizle"};
        // A search with neither search text nor brand skips the search and only clears.
        QTest::newRow("banner search without text") << "L"
                                                    << "A"
                                                    << ""
                                                    << ""
                                                    << "" << QStringList{"temizle"};
        QTest::newRow("banner page") << "L"
                                     << "W"
                                     << ""
                                     << "" << longLink << QStringList{"aç " + longLink, "temizle"};
        // An empty ISLINK ignores both the search text and the link that the row holds.
        QTest::newRow("banner nothing") << "R"
                                        << ""
                                        << "FİLTRE"
                                        << ""
                                        << "https://x.example" << QStringList{"temizle"};
        QTest::newRow("footer search") << ""
                                       << "A"
                                       << "FİLTRE"
                                       << ""
                                       << "" << QStringList{"ara FİLTRE/", "temizle"};
        // The footer page is the one case here where opening the link is not followed by a clear.
        QTest::newRow("footer page") << ""
                                     << "W"
                                     << ""
                                     << ""
                                     << "https://www.example.com/"
                                     << QStringList{"aç https://www.example.com/"};
    }
    void doubleClickRunsTheRowsSearchOrOpensItsPage() {
        QFETCH(QString, konum);
        QFETCH(QString, isLink);
        QFETCH(QString, arama);
        QFETCH(QString, marka);
        QFETCH(QString, link);
        QFETCH(QStringList, expected);
        BannerServer s;
        s.banner(konum, arama, marka, link, isLink);
        // An empty konum stands for the footer, matching the way BannerServer writes it.
        const BannerPosition position = konum == "L"   ? BannerPosition::Left
                                        : konum == "R" ? BannerPosition::Right
                                                       : BannerPosition::Footer;
        BannerRotation rotation(position, s.settings());
        startAndLoad(rotation);
        QStringList done;
        content::BannerActions actions;
        actions.search = [&](const QString& t, const QString& b) {
            QVERIFY(!rotation.timer().isActive()); // the timer waits while the search runs
            done << "ara " + t + "/" + b;
        };
        actions.clearSearch = [&] { done << "temizle"; };
        actions.openLink = [&](const QString& address) { done << "aç " + address; };
        // The actions run synchronously inside activate, so done is complete when the comparison
        // below runs.
        rotation.activate(actions);
        QCOMPARE(done, expected);
        // Once the action has run, the timer is active again.
        QVERIFY(rotation.timer().isActive());
    }

    void serverPicturesAreCheckedBeforeDecoding_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("decoded");
        QTest::newRow("picture") << png(QSize(40, 20)) << true;
        QTest::newRow("empty") << QByteArray() << false;
        // Bytes that no image reader recognises give no valid size from the header, so no image is
        // returned.
        QTest::newRow("not a picture") << QByteArray("GIF89a broken bytes") << false;
        // A width of 5000 exceeds the 4096 limit. The header size refuses it before any pixels are
        // decoded.
        QTest::newRow("wider than allowed") << png(QSize(5000, 1)) << false;
        // A PNG cut off after 40 bytes must not produce an image.
        QTest::newRow("truncated") << png(QSize(40, 20)).left(40) << false;
    }
    void serverPicturesAreCheckedBeforeDecoding() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, decoded);
        QCOMPARE(!content::decodeServerPicture(bytes).isNull(), decoded);
    }

    void tooManyBytesAreRefusedUnread() {
        const QByteArray picture = png(QSize(40, 20));
        // A byte limit equal to the size still decodes. A limit one byte smaller refuses the same
        // bytes unread.
        QVERIFY(content::decodeServerPicture(picture, picture.size()).width() == 40);
        QVERIFY(content::decodeServerPicture(picture, picture.size() - 1).isNull());
    }

    void brokenPictureShowsAPlaceholderAndTheRotationGoesOn() {
        BannerServer s;
        // The first row's bytes do not decode, so the left banner opens on its placeholder.
        s.banner("L", "BOZUK", {}, {}, {}, QByteArray("\x89PNG not really"));
        s.banner("L", "SAĞLAM", {}, {}, {}, png(QSize(345, 152), Qt::darkGreen));
        content::ui::TBannerArea area;
        content::ui::TFooterPanel footer;
        content::ui::BannerSet set(area, footer, {});
        core::TProperties properties;
        properties.BannerSure = 3600;
        // The two booleans switch the banner area and the footer. Here banners are on and the
        // footer is off, so the footer panel stays hidden.
        set.start(s.settings(), properties, true, false);
        QVERIFY(footer.isHidden());
        QTRY_VERIFY_WITH_TIMEOUT(set.rotation(BannerPosition::Left)->isOpen(), 10000);
        QVERIFY(area.left().isBroken());
        // One tick moves to the sound row, which clears the broken state and shows the 345×152
        // picture.
        set.rotation(BannerPosition::Left)->tick();
        QVERIFY(!area.left().isBroken());
        QCOMPARE(area.left().picture().size(), QSize(345, 152));
        area.resize(948, 152);
        area.show();
        testsupport::screenshot(area, "banner-area");
    }

    void bannerArrowsStepBothBannersOnlyWhenBothHavePictures() {
        BannerServer s;
        s.banner("L", "L1");
        s.banner("L", "L2");
        s.banner("R", "R1");
        s.banner("R", "R2");
        content::ui::TBannerArea area;
        content::ui::TFooterPanel footer;
        content::ui::BannerSet set(area, footer, {});
        core::TProperties properties;
        properties.BannerSure = 3600;
        set.start(s.settings(), properties, true, false);
        BannerRotation& left = *set.rotation(BannerPosition::Left);
        BannerRotation& right = *set.rotation(BannerPosition::Right);
        // The loads end only through the event loop: until then the arrows do nothing.
        area.next().click();
        QTRY_VERIFY_WITH_TIMEOUT(left.isOpen() && right.isOpen(), 10000);
        QCOMPARE(left.current()->aramaText, QStringLiteral("L1"));
        // One click steps both sides together. Left moves from L1 to L2, and right, which started
        // on R1, moves to R2.
        area.next().click();
        QCOMPARE(left.current()->aramaText, QStringLiteral("L2"));
        QCOMPARE(right.current()->aramaText, QStringLiteral("R2"));
        // prior steps both sides back to their first rows.
        area.prior().click();
        QCOMPARE(left.current()->aramaText, QStringLiteral("L1"));
        QCOMPARE(right.current()->aramaText, QStringLiteral("R1"));
    }

    void footerButtonsAndF11FollowTheFooterSetting() {
        BannerServer s;
        s.banner({}, "F1");
        s.banner({}, "F2");
        QWidget window;
        content::ui::TBannerArea area;
        content::ui::TFooterPanel footer(&window);
        window.show();
        content::ui::BannerSet set(area, footer, {});
        core::TProperties properties;
        properties.BannerSure = 3600;
        // Banners are off and the footer is on, so the banner area stays hidden.
        set.start(s.settings(), properties, false, true);
        QVERIFY(area.isHidden());
        BannerRotation& rotation = *set.rotation(BannerPosition::Footer);
        QTRY_VERIFY_WITH_TIMEOUT(rotation.isOpen(), 10000);
        // Footer rows come newest first, so F2 shows before F1. next and prior then move between
        // the two.
        QCOMPARE(rotation.current()->aramaText, QStringLiteral("F2"));
        footer.next().click();
        QCOMPARE(rotation.current()->aramaText, QStringLiteral("F1"));
        footer.prior().click();
        QCOMPARE(rotation.current()->aramaText, QStringLiteral("F2"));
        QVERIFY(footer.isVisible());
        // The footer sits inside a shown window, so the hiding by toggleFooter can be seen through
        // isVisible.
        set.toggleFooter();
        QVERIFY(!footer.isVisible());

        content::ui::TFooterPanel off;
        content::ui::BannerSet inactive(area, off, {});
        // With the footer switched off at start, toggleFooter leaves the panel hidden.
        inactive.start(s.settings(), properties, false, false);
        QVERIFY(off.isHidden());
        inactive.toggleFooter();
        QVERIFY(off.isHidden());
    }

    void failedLoadIsLoggedOnceAndTheRotationGoesOn() {
        core::db::ConnectionSettings missing;
        // A file in a folder that does not exist makes every load of this rotation fail.
        missing.programFile = QStringLiteral("/nonexistent-folder/siparis.db");
        BannerRotation rotation(BannerPosition::Right, missing);
        startAndLoad(rotation);
        QCOMPARE(m_log.size(), 1);
        // The single log entry starts with the rotation's timer name for the right position.
        QVERIFY2(m_log.first().startsWith("tmrBannerRight"), qPrintable(m_log.first()));
        QVERIFY(rotation.timer().isActive());
        // A failed load leaves no current row, yet the timer keeps running.
        QVERIFY(!rotation.current());
        // The next failed load of the same run writes nothing more.
        QSignalSpy loaded(&rotation, &BannerRotation::loaded);
        // Ticks by hand until the next reload starts, whatever the reload count is.
        while (!rotation.isLoading())
            rotation.tick();
        QVERIFY(loaded.wait(10000));
        QCOMPARE(m_log.size(), 1);
        QVERIFY(rotation.timer().isActive());
    }

    void closingDuringALoadStopsItCleanly() {
        BannerServer s;
        // Many pages of large pictures, so the load is surely running when the loader goes.
        const QByteArray big(100 * 1024, 'x');
        for (int i = 0; i < 150; ++i)
            s.banner("L", QString::number(i), {}, {}, {}, big);
        bool finished = false;
        {
            content::BannerLoader loader(s.settings(), BannerPosition::Left);
            connect(&loader, &content::BannerLoader::finished, this, [&finished] { finished = true; });
            loader.start();
            QVERIFY(loader.isRunning());
        }
        QCoreApplication::processEvents();
        // The destroyed loader's finished signal must never reach the lambda, even after pending
        // events are processed.
        QVERIFY(!finished);
        QVERIFY(!QSqlDatabase::connectionNames().join(',').contains("banner"));

        // The same for the whole banner place: destroyed while all its loaders run.
        {
            content::ui::TBannerArea area;
            content::ui::TFooterPanel footer;
            content::ui::BannerSet set(area, footer, {});
            core::TProperties properties;
            properties.BannerSure = 1;
            set.start(s.settings(), properties, true, true);
            // Every loader of the set is still running when the set goes out of scope at the end
            // of this block.
            QVERIFY(set.rotation(BannerPosition::Left)->isLoading());
        }
        QCoreApplication::processEvents();
        QVERIFY(!QSqlDatabase::connectionNames().join(',').contains("banner"));
    }
};

QTEST_MAIN(tst_Banners)
#include "tst_Banners.moc"
