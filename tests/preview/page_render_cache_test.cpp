// The render cache: the drawing a paint needs, repaints and scrolls that copy
// pixels, and a buffer that follows the screen's pixel ratio.
#include "preview/page_render_cache.h"

#include <QPainter>
#include <QTest>

using namespace preview;

Q_DECLARE_METATYPE(ImageLook)

namespace {
const ImageLook Page{QSize(400, 600), 1, Qt::gray};

// Draws a page-sized pattern.
void DrawPattern(QPainter& painter) {
    painter.fillRect(QRect(0, 0, 400, 600), Qt::white);
    painter.setPen(QPen(Qt::black, 0));
    painter.drawLine(QPointF(10.25, 10.25), QPointF(390.25, 590.25));
}

QImage Target(QSize size, qreal ratio) {
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::gray);
    return image;
}

ImageLook WithRatio(qreal ratio) {
    ImageLook look = Page;
    look.pixelRatio = ratio;
    return look;
}

// A cache holding the drawing a paint of `exposed` asks for.
void DrawInto(PageRenderCache& cache, const ImageLook& look, const QRect& exposed) {
    const PageRaster raster = PageRenderCache::RasterFor(look, exposed);
    cache.Store(raster, PageRenderCache::Render(raster, DrawPattern));
}
} // namespace

class PageRenderCacheTest : public QObject {
    Q_OBJECT

private slots:
    void RepaintsCopyWhatWasDrawn();
    void ClearForgetsThePage();
    void SizeRatioOrGroundChangeNeedsANewDrawing_data();
    void SizeRatioOrGroundChangeNeedsANewDrawing();
    void HighRatioRendersAtDeviceResolution_data();
    void HighRatioRendersAtDeviceResolution();
    void HugeImagesKeepOnlyAWindow();
};

// A drawing covers the whole image, so any part of it is copied afterwards.
void PageRenderCacheTest::RepaintsCopyWhatWasDrawn() {
    PageRenderCache cache;
    QVERIFY(!cache.Holds(Page, QRect(0, 0, 400, 300)));
    DrawInto(cache, Page, QRect(0, 0, 400, 300));
    for (const QRect& exposed : {QRect(0, 0, 400, 300), QRect(50, 50, 100, 100), QRect(0, 250, 400, 350)})
        QVERIFY(cache.Holds(Page, exposed));
    QImage target = Target(QSize(400, 600), 1);
    QPainter painter(&target);
    cache.Paint(painter, Page, QRect(0, 500, 400, 100));
    QCOMPARE(target.pixelColor(200, 590), QColor(Qt::white));
    QCOMPARE(target.pixelColor(200, 100), QColor(Qt::gray));
}

void PageRenderCacheTest::ClearForgetsThePage() {
    PageRenderCache cache;
    DrawInto(cache, Page, QRect(0, 0, 400, 600));
    cache.Clear();
    QVERIFY(!cache.Holds(Page, QRect(0, 0, 400, 600)));
    QImage target = Target(QSize(400, 600), 1);
    QPainter painter(&target);
    cache.Paint(painter, Page, QRect(0, 0, 400, 600));
    QCOMPARE(target.pixelColor(200, 590), QColor(Qt::gray));
}

void PageRenderCacheTest::SizeRatioOrGroundChangeNeedsANewDrawing_data() {
    QTest::addColumn<ImageLook>("look");
    QTest::newRow("ratio") << WithRatio(2);
    QTest::newRow("size") << ImageLook{QSize(401, 600), 1, Qt::gray};
    QTest::newRow("ground") << ImageLook{Page.size, 1, Qt::darkGray};
}

void PageRenderCacheTest::SizeRatioOrGroundChangeNeedsANewDrawing() {
    QFETCH(ImageLook, look);
    PageRenderCache cache;
    DrawInto(cache, Page, QRect(0, 0, 400, 600));
    QVERIFY(!cache.Holds(look, QRect(0, 0, 400, 600)));
    QImage target = Target(QSize(400, 600), look.pixelRatio);
    QPainter painter(&target);
    cache.Paint(painter, look, QRect(0, 0, 400, 600));
    QCOMPARE(target.pixelColor(200, 590), QColor(Qt::gray));
}

// What the cache puts on a screen of any pixel ratio is exactly what drawing
// the page straight onto it gives: the page is rendered at the device's
// resolution, never scaled up from a coarser one.
void PageRenderCacheTest::HighRatioRendersAtDeviceResolution_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("1x") << qreal(1);
    QTest::newRow("2x") << qreal(2);
    QTest::newRow("3x") << qreal(3);
}

void PageRenderCacheTest::HighRatioRendersAtDeviceResolution() {
    QFETCH(qreal, ratio);
    QImage direct = Target(QSize(400, 600), ratio);
    {
        QPainter painter(&direct);
        DrawPattern(painter);
    }
    PageRenderCache cache;
    DrawInto(cache, WithRatio(ratio), QRect(0, 0, 400, 300));
    QImage cached = Target(QSize(400, 600), ratio);
    {
        QPainter painter(&cached);
        cache.Paint(painter, WithRatio(ratio), QRect(0, 0, 400, 300));
        cache.Paint(painter, WithRatio(ratio), QRect(0, 300, 400, 300));
    }
    QCOMPARE(cached, direct);
}

// Beyond the budget a drawing covers the exposed part and a margin of its
// size; a paint within it copies, one beyond it needs a new drawing.
void PageRenderCacheTest::HugeImagesKeepOnlyAWindow() {
    const ImageLook huge{QSize(15000, 21000), 1, Qt::gray};
    PageRenderCache cache;
    DrawInto(cache, huge, QRect(5000, 8000, 800, 600));
    QCOMPARE(cache.Window(), QRect(4200, 7400, 2400, 1800));
    QVERIFY(cache.Holds(huge, QRect(5100, 8100, 800, 600)));
    QVERIFY(!cache.Holds(huge, QRect(6000, 8100, 800, 600)));
    QCOMPARE(PageRenderCache::RasterFor(huge, QRect(6000, 8100, 800, 600)).window,
             QRect(5200, 7500, 2400, 1800));
}

QTEST_MAIN(PageRenderCacheTest)

#include "page_render_cache_test.moc"
