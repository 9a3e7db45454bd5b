/*
 * Checks how stored product pictures are decoded and shown. decodePicture picks a decoder from the
 * file extension and yields a still image, an animation, or a placeholder that carries a message.
 * PictureSteps moves a current row within a count without passing either end. TfrmResim reads an
 * item's pictures from erp.TBLEVRAK into one tab per picture, and steps to the next or previous
 * item through PictureSteps. The test pictures are drawn and encoded in memory, so no files are
 * needed.
 */
#include "catalog/productpictures.h"
#include "catalog/ui/resim.h"
#include "server/demodata/pictures.h"
#include "testsupport/screenshot.h"
#include "testsupport/testserver.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QTabWidget>
#include <QTest>

using catalog::DecodedPicture;
using testsupport::screenshot;

namespace {

// Draws a filled ellipse inset 4 pixels on a white background, giving a non-blank image of exactly
// the requested size.
QImage drawn(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setBrush(colour);
    p.drawEllipse(QRect(QPoint(0, 0), size).adjusted(4, 4, -4, -4));
    return image;
}

// Encodes the image in the given Qt image format into a byte array through a buffer; this is the
// form the pictures take in the database.
QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

// Each frame raises the red component by 40, so the frames differ from one another; all frames are
// 60 by 40.
QByteArray gif(int frames) {
    std::vector<QImage> images;
    for (int f = 0; f < frames; ++f)
        images.push_back(drawn(QSize(60, 40), QColor(40 * f, 120, 200)));
    return server::demodata::animatedGif(images, 10);
}

} // namespace

// The pictures of an item: decoding by extension with its limits, and the window that shows them one
// tab each and steps through a result.
class tst_ProductPictures : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void decodesByExtension_data() {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QSize>("size");
        const QImage image = drawn(QSize(120, 80), Qt::red);
        const int still = int(DecodedPicture::Kind::Still);
        const int placeholder = int(DecodedPicture::Kind::Placeholder);
        QTest::newRow("BMP") << "BMP" << encoded(image, "bmp") << still << QSize(120, 80);
        QTest::newRow("JPG") << "JPG" << encoded(image, "jpeg") << still << QSize(120, 80);
        QTest::newRow("PNG") << "PNG" << encoded(image, "png") << still << QSize(120, 80);
        QTest::newRow("GIF of one frame") << "GIF" << gif(1) << still << QSize(60, 40);
        QTest::newRow("animated GIF")
            << "GIF" << gif(3) << int(DecodedPicture::Kind::Animation) << QSize(60, 40);
        QTest::newRow("animated GIF, Turkish upper case")
            << "GİF" << gif(3) << int(DecodedPicture::Kind::Animation) << QSize(60, 40);
        // A 4000 by 500 picture comes back as 1600 by 200, keeping the same 8 to 1 proportion.
        QTest::newRow("very large: scaled on decoding")
            << "PNG" << encoded(drawn(QSize(4000, 500), Qt::blue), "png") << still << QSize(1600, 200);
        // A .jpeg file name gives PEG as its extension, as the row name states. No decoder is
        // chosen for PEG, so a placeholder comes back.
        QTest::newRow(".jpeg file (PEG)") << "PEG" << encoded(image, "jpeg") << placeholder << QSize();
        QTest::newRow("damaged bytes")
            << "PNG" << QByteArray("\x89PNG\r\n\x1a\n broken", 16) << placeholder << QSize();
        QTest::newRow("empty file") << "JPG" << QByteArray() << placeholder << QSize();
        QByteArray huge = encoded(image, "png");
        // Appending kMaxPictureBytes zero bytes to a valid PNG pushes it over the limit, so only
        // the size can make this a placeholder.
        huge.append(QByteArray(catalog::kMaxPictureBytes, '\0'));
        QTest::newRow("more bytes than allowed") << "PNG" << huge << placeholder << QSize();
    }
    void decodesByExtension() {
        QFETCH(QString, extension);
        QFETCH(QByteArray, bytes);
        QFETCH(int, kind);
        QFETCH(QSize, size);
        const DecodedPicture picture = catalog::decodePicture({extension, bytes});
        QCOMPARE(int(picture.kind), kind);
        // A placeholder carries a message to show and no image. The other kinds carry an image
        // whose size matches the reported size.
        if (picture.kind == DecodedPicture::Kind::Placeholder) {
            QVERIFY(!picture.message.isEmpty());
            QVERIFY(picture.image.isNull());
        } else {
            QCOMPARE(picture.size, size);
            QCOMPARE(picture.image.size(), size);
        }
    }

    // With three rows, stepping stays between 0 and 2. From row 1, a step forward reaches 2 and
    // stays there, and steps back reach 0 and stay there. With no rows, a step returns -1.
    void stepsStayAtTheEnds() {
        int current = 1;
        catalog::PictureSteps steps;
        steps.count = [] { return 3; };
        steps.current = [&] { return current; };
        steps.setCurrent = [&](int row) { current = row; };
        QCOMPARE(steps.step(1), 2);
        QCOMPARE(steps.step(1), 2);
        QCOMPARE(steps.step(-1), 1);
        QCOMPARE(steps.step(-1), 0);
        QCOMPARE(steps.step(-1), 0);
        QCOMPARE(current, 0);
        steps.count = [] { return 0; };
        QCOMPARE(steps.step(1), -1);
    }

    // Three items of a result: one with a picture of each kind and one it cannot show, one with a
    // single picture, one without.
    void windowStepsThroughTheResult() {
        testsupport::TestServer server;
        // SIRA numbers an item's pictures. Here it follows the order the tabs are expected in: the
        // still at 1, the animation at 2 and the undecodable .jpeg at 3.
        const auto add = [&](const QString& code, const QString& file, const QByteArray& bytes, int sira) {
            server.exec("INSERT INTO erp.TBLEVRAK (KOD, DOSYAADI, BILGI, SIRA) VALUES (:K, :D, :B, :S)",
                        {{"K", code}, {"D", file}, {"B", bytes}, {"S", sira}});
        };
        add("A-1", "a-1.jpg", encoded(drawn(QSize(300, 200), QColor(200, 60, 40)), "jpeg"), 1);
        add("A-1", "a-1_360.gif", gif(4), 2);
        add("A-1", "a-1.jpeg", encoded(drawn(QSize(40, 40), Qt::green), "jpeg"), 3);
        add("B-2", "b-2.png", encoded(drawn(QSize(200, 120), Qt::blue), "png"), 1);
        // C-3 has no pictures, so its window shows no tabs.
        const QStringList codes{"A-1", "B-2", "C-3"};
        int current = 0;
        catalog::PictureSteps steps;
        steps.count = [&] { return int(codes.size()); };
        steps.current = [&] { return current; };
        steps.setCurrent = [&](int row) { current = row; };
        steps.code = [&](int row) { return codes[row]; };
        steps.name = [&](int row) { return QStringLiteral("PARÇA ") + codes[row]; };

        // The window opens on A-1 with the steps, so Ileri and Geri move through the three codes
        // and write the row back through setCurrent.
        catalog::ui::TfrmResim window(server.db(), "A-1", "PARÇA A-1", steps);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTabWidget* pages = window.pages();
        QCOMPARE(pages->count(), 3);
        QCOMPARE(pages->tabText(2), QStringLiteral("Resim 3"));
        QCOMPARE(pages->currentIndex(), 0);
        QVERIFY(pages->widget(1)->findChild<catalog::ui::PictureView*>("Image2")->isAnimation());
        QVERIFY(pages->widget(2)->findChild<catalog::ui::PictureView*>("Image3")->isPlaceholder());
        screenshot(window, "tst_ProductPictures-resim");
        // Switches to the placeholder tab for the second screenshot.
        pages->setCurrentIndex(2);
        screenshot(window, "tst_ProductPictures-resim-gosterilemiyor");

        auto* image = pages->widget(0)->findChild<catalog::ui::PictureView*>("Image1");
        const bool first = image->stretched();
        // A click on a picture toggles between stretched and not stretched, so two clicks restore
        // the first state.
        QTest::mouseClick(image, Qt::LeftButton);
        QCOMPARE(image->stretched(), !first);
        QTest::mouseClick(image, Qt::LeftButton);
        QCOMPARE(image->stretched(), first);

        window.btnIleriClick();
        QCOMPARE(window.stockCode(), QStringLiteral("B-2"));
        QCOMPARE(window.stockName(), QStringLiteral("PARÇA B-2"));
        QCOMPARE(pages->count(), 1);
        window.btnIleriClick();
        window.btnIleriClick(); // the last row stays
        QCOMPARE(window.stockCode(), QStringLiteral("C-3"));
        QCOMPARE(pages->count(), 0);
        QCOMPARE(current, 2);
        // Three steps back from row 2 reach row 0 after two and stay there on the third.
        window.btnGeriClick();
        window.btnGeriClick();
        window.btnGeriClick();
        QCOMPARE(window.stockCode(), QStringLiteral("A-1"));
        QCOMPARE(pages->count(), 3);
        QCOMPARE(current, 0);

        // Without steps the window holds a single item, so Ileri leaves it on B-2 with its one
        // picture.
        catalog::ui::TfrmResim single(server.db(), "B-2", "PARÇA B-2");
        single.show();
        QVERIFY(QTest::qWaitForWindowExposed(&single));
        single.btnIleriClick();
        QCOMPARE(single.stockCode(), QStringLiteral("B-2"));
        QCOMPARE(single.pages()->count(), 1);
    }
};

QTEST_MAIN(tst_ProductPictures)
#include "tst_ProductPictures.moc"
