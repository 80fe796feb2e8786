// Recording a drawing and playing it back gives the picture QPainter draws
// directly, within what antialiasing and rounding account for.
#include "emf/player/emf_player.h"
#include "tests/emf/recorder/image_compare.h"
#include "tests/emf/recorder/recorder_test_support.h"
#include "tests/support/row_name.h"

#include <QLinearGradient>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace platform;
using namespace emf;

namespace {

// The direct picture, the recorded page and the playback target share this size, so playback
// neither stretches nor shrinks the drawing.
constexpr int PageWidth = 240, PageHeight = 160;

struct PlayCase {
    // Serves as test name and as part of the picture file names, so it must be unique and made of
    // letters and digits.
    std::string name;
    // Runs twice per test, once on an image and once on the recording painter. It must therefore
    // set up its own pens, brushes and fonts and draw the same thing both times.
    std::function<void(QPainter&)> draw;
};
QRV_ROW_PRINTS_NAME(PlayCase)

QImage Blank() {
    QImage image(PageWidth, PageHeight, QImage::Format_RGB32);
    // A new QImage has undefined pixels; without the fill the two pictures could differ where
    // nothing was drawn.
    image.fill(Qt::white);
    return image;
}

QImage DrawDirectly(const PlayCase& c) {
    QImage image = Blank();
    QPainter painter(&image);
    c.draw(painter);
    return image;
}

// Records the drawing at the default 96 pixels per inch and plays the page into a rectangle of its
// own size on a fresh white image. The result can be compared with DrawDirectly pixel for pixel.
QImage RecordAndPlay(const PlayCase& c) {
    const TMetafile page = RecordPage(PageWidth, PageHeight, c.draw);
    QImage image = Blank();
    QPainter painter(&image);
    const PlaybackReport report = PlayMetafile(painter, QRectF(0, 0, PageWidth, PageHeight), page);
    // EXPECT rather than ASSERT, since ASSERT returns without a value and this function must
    // return an image. The empty check keeps the message from indexing a list without problems.
    EXPECT_TRUE(report.Clean()) << (report.problems.empty() ? "" : report.problems[0].what);
    return image;
}

class RecordThenPlay : public ::testing::TestWithParam<PlayCase> {};

// The pictures go to /tmp when they differ, to be looked at.
TEST_P(RecordThenPlay, ReproducesTheDrawing) {
    const PlayCase& c = GetParam();
    const QImage direct = DrawDirectly(c);
    const QImage played = RecordAndPlay(c);
    const ImageDifference difference = CompareImages(direct, played, 64);
    // Both limits are needed: a small area that is quite wrong hardly moves the mean, while a
    // slight shift over the whole page may leave few bad places.
    EXPECT_LT(difference.meanDifference, 2.0);
    EXPECT_LT(difference.badFraction, 0.01);
    // Also true when RecordAndPlay reported playback problems, so the pictures are saved then even
    // if they match.
    if (HasFailure()) {
        direct.save(QString("/tmp/record_play_%1_direct.png").arg(c.name.c_str()));
        played.save(QString("/tmp/record_play_%1_played.png").arg(c.name.c_str()));
    }
}

// Red grows to the right up to 31 * 8 = 248 and green downwards up to 23 * 10 = 230, both within a
// byte. As no two pixels are alike, a flipped, shifted or wrongly cropped image shows up in the
// comparison.
QImage Photo() {
    QImage image(32, 24, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 8, y * 10, 128));
    return image;
}

// The curve ends where it began, at (20, 80), so the outline meets without closeSubpath.
// QPainterPath stores the quadratic piece as a cubic one.
QPainterPath Blob() {
    QPainterPath path;
    path.moveTo(20, 80);
    path.cubicTo(40, 10, 120, 10, 140, 80);
    path.quadTo(80, 150, 20, 80);
    return path;
}

// Two figures, the second with a hole: each figure starts afresh.
QPainterPath BlobAndRing() {
    // The second ellipse (x 170 to 200, y 45 to 65) lies inside the first (x 150 to 220, y 30 to
    // 80). Under the path's default odd-even rule it becomes the hole.
    QPainterPath path = Blob();
    path.addEllipse(150, 30, 70, 50);
    path.addEllipse(170, 45, 30, 20);
    return path;
}

// Sizes the font in pixels, so the text does not depend on the resolution of the device painted
// on. y is the baseline, not the top, and the literal is decoded as UTF-8 because several texts
// hold non-ASCII characters. The font stays set on the painter.
void Text(QPainter& p, const char* family, int pixels, const char* text, int y, bool bold = false) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    p.setFont(font);
    p.drawText(10, y, QString::fromUtf8(text));
}

INSTANTIATE_TEST_SUITE_P(
    Drawings, RecordThenPlay,
    ::testing::Values(PlayCase{"Lines",
                               [](QPainter& p) {
                                   p.drawLine(10, 10, 230, 10);
                                   p.setPen(QPen(Qt::red, 3));
                                   p.drawLine(10, 30, 200, 120);
                                   // Qt measures dashes in pen widths: at width 4 a dash of 4
                                   // units is 16 pixels and a gap of 2 is 8. Flat caps keep the
                                   // dashes from growing into the gaps.
                                   p.setPen(QPen(Qt::blue, 4, Qt::DashLine, Qt::FlatCap));
                                   p.drawLine(10, 140, 230, 140);
                                   // Width 0 is a cosmetic pen, one pixel wide whatever the
                                   // transform.
                                   p.setPen(QPen(Qt::darkGreen, 0, Qt::DotLine));
                                   p.drawLine(220, 20, 220, 150);
                               }},
                      PlayCase{"Rectangles",
                               [](QPainter& p) {
                                   p.fillRect(10, 10, 100, 60, QColor(200, 220, 255));
                                   p.setPen(QPen(Qt::black, 2));
                                   p.setBrush(Qt::yellow);
                                   p.drawRect(130, 20, 90, 50);
                                   // The hatch leaves gaps, and in the default transparent mode
                                   // the white page must show through them.
                                   p.setBrush(QBrush(Qt::darkRed, Qt::DiagCrossPattern));
                                   p.drawRect(20, 90, 200, 50);
                               }},
                      PlayCase{"Ellipse",
                               [](QPainter& p) {
                                   p.setPen(QPen(Qt::darkBlue, 3));
                                   p.setBrush(QColor(255, 200, 0));
                                   p.drawEllipse(QRectF(20, 20, 200, 120));
                               }},
                      PlayCase{
                          "Polygon",
                          [](QPainter& p) {
                              const QPointF star[] = {{120, 10}, {160, 150}, {40, 60}, {200, 60}, {80, 150}};
                              p.setBrush(Qt::green);
                              // Winding fill covers the pentagon in the middle of the star; a fill
                              // mode lost on the way would leave it white.
                              p.drawPolygon(star, 5, Qt::WindingFill);
                          }},
                      PlayCase{"Path",
                               [](QPainter& p) {
                                   p.setPen(QPen(Qt::black, 2));
                                   p.setBrush(QColor(120, 180, 90));
                                   p.drawPath(Blob());
                               }},

                      PlayCase{"Text",
                               [](QPainter& p) {
                                   // The lines vary family, weight, size and colour, and include
                                   // accented letters, a dash and digits.
                                   Text(p, "Liberation Sans", 14, "Relatório de clientes", 25, true);
                                   Text(p, "Liberation Serif", 12, "Rua das Flores, 123 — São Paulo", 55);
                                   Text(p, "DejaVu Sans", 10, "joao.silva@example.com", 85);
                                   p.setPen(Qt::darkRed);
                                   Text(p, "Liberation Mono", 16, "R$ 1.234,56", 125);
                               }},
                      PlayCase{"TranslucentAndRightToLeftText",
                               [](QPainter& p) {
                                   // Alpha 110 of 255 is about 43 percent. A GDI text colour has
                                   // no alpha, so a plain text record cannot carry this colour by
                                   // itself.
                                   p.setPen(QColor(200, 0, 0, 110));
                                   Text(p, "DejaVu Sans", 40, "RASCUNHO", 70, true);
                                   p.setPen(Qt::black);
                                   // Hebrew runs from right to left, so the order of glyphs on the
                                   // page is the reverse of the characters in memory.
                                   Text(p, "DejaVu Sans", 16, "שלום עולם", 130);
                               }},
                      PlayCase{"UnderlinedText",
                               [](QPainter& p) {
                                   // Builds its font here because Text has no underline option.
                                   QFont font("Liberation Sans");
                                   font.setPixelSize(18);
                                   font.setUnderline(true);
                                   p.setFont(font);
                                   p.drawText(10, 60, "Total geral");
                               }},
                      PlayCase{"Image",
                               [](QPainter& p) {
                                   // Enlarges 32 × 24 four times in both directions; the next call
                                   // draws the same image at its own size.
                                   p.drawImage(QRectF(20, 20, 128, 96), Photo());
                                   p.drawImage(QPointF(170, 30), Photo());
                               }},
                      PlayCase{"ImagePartAndPixmap",
                               [](QPainter& p) {
                                   // Takes the 16 × 12 pixels from (8, 6) and scales them by 6.25
                                   // both ways. If the source rectangle were ignored, the whole
                                   // colour range would appear instead of its middle.
                                   p.drawImage(QRectF(10, 10, 100, 75), Photo(), QRectF(8, 6, 16, 12));
                                   p.drawPixmap(QRectF(130, 20, 96, 72), QPixmap::fromImage(Photo()),
                                                QRectF(0, 0, 32, 24));
                               }},
                      PlayCase{"ScaledTextAndHairlines",
                               [](QPainter& p) {
                                   // The factors differ, so swapping the axes would show. The
                                   // rectangle lands at x 10 to 210 and y 7.5 to 127.5, while its
                                   // pen of width 0 stays one pixel thick.
                                   p.scale(2, 1.5);
                                   p.setPen(QPen(Qt::black, 0));
                                   p.drawRect(5, 5, 100, 80);
                                   Text(p, "Liberation Sans", 12, "Escala 2 × 1,5", 40);
                               }},
                      PlayCase{"Clip",
                               [](QPainter& p) {
                                   p.setClipRect(30, 30, 100, 80);
                                   p.fillRect(0, 0, PageWidth, PageHeight, Qt::darkCyan);
                                   QPainterPath circle;
                                   circle.addEllipse(140, 20, 90, 90);
                                   // Replaces the rectangular clip rather than narrowing it. The
                                   // circle spans x 140 to 230 and the rectangle ends at 130, so
                                   // intersecting the two would leave no magenta at all.
                                   p.setClipPath(circle);
                                   p.fillRect(0, 0, PageWidth, PageHeight, Qt::magenta);
                               }},
                      PlayCase{"Transform",
                               [](QPainter& p) {
                                   // The calls apply to a point in reverse: it is scaled, then
                                   // rotated, then moved. The rectangle is centred on the origin
                                   // and so turns about (120, 80), the middle of the page.
                                   p.translate(120, 80);
                                   p.rotate(30);
                                   p.scale(1.5, 1);
                                   p.setBrush(Qt::red);
                                   p.drawRect(-40, -20, 80, 40);
                                   p.setPen(Qt::white);
                                   p.drawText(-30, 5, "Rotated");
                               }},
                      PlayCase{"GradientAndTranslucency",
                               [](QPainter& p) {
                                   QLinearGradient gradient(0, 0, PageWidth, 0);
                                   gradient.setColorAt(0, Qt::red);
                                   gradient.setColorAt(1, Qt::blue);
                                   p.fillRect(10, 10, 220, 60, gradient);
                                   // Covers y 40 to 140, so it blends with the gradient down to y
                                   // 70 and with white below; alpha 120 is about 47 percent.
                                   p.fillRect(50, 40, 100, 100, QColor(0, 128, 0, 120));
                               }},
                      PlayCase{"OpaqueBackground",
                               [](QPainter& p) {
                                   // In opaque mode the gaps between dashes and the holes of
                                   // pattern brushes are painted in the background colour, here
                                   // yellow, instead of being left alone.
                                   p.setBackgroundMode(Qt::OpaqueMode);
                                   p.setBackground(Qt::yellow);
                                   p.setPen(QPen(Qt::black, 3, Qt::DashLine, Qt::FlatCap));
                                   p.drawLine(10, 20, 230, 20);
                                   p.fillRect(10, 40, 100, 100, QBrush(Qt::blue, Qt::BDiagPattern));
                                   p.fillRect(130, 40, 100, 100, QBrush(Qt::black, Qt::Dense5Pattern));
                               }},
                      // Figures opened by a move stay apart.
                      PlayCase{"PathWithSeveralFigures",
                               [](QPainter& p) {
                                   p.setPen(QPen(Qt::black, 2));
                                   p.setBrush(QColor(120, 180, 90));
                                   p.drawPath(BlobAndRing());
                               }},
                      // The pattern keeps its pixel size whatever the mapping.
                      PlayCase{"TextureBrush",
                               [](QPainter& p) {
                                   // Tiles of 32 × 24 start at (5, 3), so the corner of the
                                   // rectangle at (10, 10) shows column 5, row 7 of the image. A
                                   // lost origin would shift the whole pattern.
                                   p.setBrushOrigin(5, 3);
                                   p.fillRect(QRectF(10, 10, 200, 120), QBrush(Photo()));
                               }}),
    [](const auto& info) { return info.param.name; });

} // namespace
