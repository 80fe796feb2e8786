// The pictures: the product picture decoded with libjpeg (and hostile JPEG
// bytes refused), drawn unscaled and clipped; the icon sets.

#include "app/jpeg_picture.h"
#include "app/picture_box.h"
#include "app/pictures.h"
#include "app/produtos.h"
#include "tests/app/app_test_support.h"

#include <QFile>

using namespace platform;
using namespace app;

namespace {

// Checks the program's pictures from three sides: decoding the product JPEG, drawing it in its
// control, and the sizes and colour depths of the icons. ProductJpeg supplies the bytes from the
// program's resources, and WithFrameField alters the size stated in them to make the hostile rows.
// An unreadable resource gives an empty array here, which fails the size checks in the decoding
// tests.
QByteArray ProductJpeg() {
    QFile file(QStringLiteral(":/pictures/cadastro-clientes.jpg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes a big-endian 16-bit value into the frame header (SOFn) of a JPEG:
// offset 3 of the segment is the height, 5 the width.
QByteArray WithFrameField(QByteArray jpeg, int fieldOffset, quint16 value) {
    // Starts behind the two-byte start marker and takes the first 0xff followed by 0xc0 to 0xc2.
    // The bound keeps the furthest write in range: with fieldOffset 5 the low byte lands on i + 8.
    for (qsizetype i = 2; i + 9 < jpeg.size(); ++i) {
        const auto marker = quint8(jpeg[i + 1]);
        if (quint8(jpeg[i]) == 0xff && marker >= 0xc0 && marker <= 0xc2) {
            // The segment begins at i + 2, behind the marker, with two length bytes and one
            // precision byte ahead of the height. Height is thus at i + 5 and i + 6, width at i +
            // 7 and i + 8, high byte first.
            jpeg[i + 2 + fieldOffset] = char(value >> 8);
            jpeg[i + 3 + fieldOffset] = char(value & 0xff);
            return jpeg;
        }
    }
    return {};
}

} // namespace

class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    void productPictureIsProgressiveJpeg() {
        const JpegPicture picture = DecodeJpeg(ProductJpeg());
        QCOMPARE(picture.Image.size(), QSize(450, 318));
        QVERIFY(picture.Progressive);
        QCOMPARE(ProductPicture().size(), QSize(450, 318));
    }

    void hostileJpegRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = ProductJpeg();
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not a JPEG") << QByteArray("GIF89a and more bytes that are not a JPEG");
        QTest::newRow("header cut short") << good.left(40);
        QTest::newRow("width zero") << WithFrameField(good, 5, 0);
        // One more than the limit, the smallest height that has to be refused; the next row uses
        // the largest value the 16-bit field can hold.
        QTest::newRow("height beyond the limit") << WithFrameField(good, 3, MaxJpegSide + 1);
        QTest::newRow("width at 65535") << WithFrameField(good, 5, 65535);
    }

    void hostileJpegRefused() {
        QFETCH(QByteArray, bytes);
        const JpegPicture picture = DecodeJpeg(bytes);
        QVERIFY(picture.Image.isNull());
    }

    // A picture cut in the middle of its scans decodes with what is there, as
    // libjpeg fills the rest; it must not fail or crash.
    void truncatedScansStillDecode() {
        const QByteArray good = ProductJpeg();
        // The full size is expected from half the bytes because the frame header, which states it,
        // comes before the scans. Only the size is compared, not the pixels.
        QCOMPARE(DecodeJpeg(good.left(good.size() / 2)).Image.size(), QSize(450, 318));
    }

    // The product picture (450 × 318) sits unscaled in its 449 × 329 control:
    // its last column is cut off and the strip below it stays empty.
    void productPictureUnscaledAndClipped() {
        Tprodutos2 product(nullptr);
        // Both images go to the same format so that pixel() values can be compared exactly.
        const QImage picture = product.fifi->Picture().convertToFormat(QImage::Format_RGB32);
        const QImage shown = product.fifi->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), QSize(449, 329));
        // The last point is the corner of what can be seen: the control's columns end at 448, so
        // the picture's column 449 is lost, while its last row, 317, still fits.
        for (const QPoint point : {QPoint(0, 0), QPoint(200, 150), QPoint(448, 317)})
            QCOMPARE(shown.pixel(point), picture.pixel(point));
        // Row 320 lies in the empty strip, rows 318 to 328, where the window colour must show.
        QCOMPARE(shown.pixel(200, 320), product.palette().color(QPalette::Window).rgb());
    }

    void iconSets_data() {
        QTest::addColumn<QIcon>("icon");
        QTest::addColumn<QList<QSize>>("sizes");
        QTest::newRow("program") << ProgramIcon()
                                 << QList<QSize>{{48, 48}, {32, 32}, {16, 16}, {48, 48}, {32, 32}, {16, 16}};
        QTest::newRow("product window") << ProductWindowIcon() << QList<QSize>{{64, 64}};
        QTest::newRow("exit window") << ExitWindowIcon() << QList<QSize>{{48, 48}, {32, 32}, {16, 16},
                                                                         {32, 32}, {16, 16}, {32, 32}};
    }

    void iconSets() {
        QFETCH(QIcon, icon);
        QFETCH(QList<QSize>, sizes);
        // The lists are compared in order and with their repeats, so adding the same icon files in
        // another order fails too.
        QCOMPARE(icon.availableSizes(), sizes);
    }

    void pictureFiles_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("colours"); // 0: true colour
        QTest::addColumn<bool>("alpha");
        QTest::newRow("program 48") << "corvanta-48.png" << QSize(48, 48) << 0 << true;
        QTest::newRow("program 16, 256 colours") << "corvanta-16-256c.png" << QSize(16, 16) << 256 << true;
        QTest::newRow("product window, 24-bit") << "fidelidade-64.png" << QSize(64, 64) << 0 << false;
        QTest::newRow("exit 32, 16 colours") << "sair-32-16c.png" << QSize(32, 32) << 16 << true;
        QTest::newRow("exit 32, 2 colours") << "sair-32-2c.png" << QSize(32, 32) << 2 << true;
        QTest::newRow("exit 48, 256 colours") << "sair-48-256c.png" << QSize(48, 48) << 256 << true;
    }

    void pictureFiles() {
        QFETCH(QString, file);
        QFETCH(QSize, size);
        QFETCH(int, colours);
        QFETCH(bool, alpha);
        const QImage image(QStringLiteral(":/icons/") + file);
        QCOMPARE(image.size(), size);
        QCOMPARE(image.hasAlphaChannel(), alpha);
        // A palette may hold fewer entries than its depth allows, so the number is an upper bound.
        // A true-colour image has no palette and reports 0.
        if (colours > 0)
            QVERIFY(image.colorCount() > 0 && image.colorCount() <= colours);
        else
            QCOMPARE(image.colorCount(), 0);
    }
};

QRV_APP_TEST_MAIN(PicturesTest)

#include "pictures_test.moc"
