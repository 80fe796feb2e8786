// The render cache: a paint renders only what the buffer lacks, repaints and
// scrolls copy pixels, and the buffer follows the screen's pixel ratio.
#include "preview/page_render_cache.h"

#include <QPainter>
#include <QTest>

namespace {
// Draws a page-sized pattern and counts how often it was asked to.
struct CountingRenderer {
    int calls = 0;
    TPageRenderCache::Renderer Function() {
        return [this](QPainter& painter) {
            ++calls;
            painter.fillRect(QRect(0, 0, 400, 600), Qt::white);
            painter.setPen(QPen(Qt::black, 0));
            painter.drawLine(QPointF(10.25, 10.25), QPointF(390.25, 590.25));
        };
    }
};

QImage Target(QSize size, qreal ratio) {
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::gray);
    return image;
}
} // namespace

class PageRenderCacheTest : public QObject {
    Q_OBJECT

private slots:
    void RepaintsCopyWhatWasRendered();
    void RestIsRenderedOnceThenNothing();
    void ClearForgetsThePage();
    void SizeRatioOrGroundChangeRendersAgain();
    void HighRatioRendersAtDeviceResolution_data();
    void HighRatioRendersAtDeviceResolution();
    void HugeImagesKeepOnlyAWindow();
};

void PageRenderCacheTest::RepaintsCopyWhatWasRendered() {
    TPageRenderCache cache;
    CountingRenderer renderer;
    QImage target = Target(QSize(400, 600), 1);
    QPainter painter(&target);
    cache.Paint(painter, QRect(0, 0, 400, 300), QSize(400, 600), 1, Qt::gray, renderer.Function());
    cache.Paint(painter, QRect(0, 0, 400, 300), QSize(400, 600), 1, Qt::gray, renderer.Function());
    cache.Paint(painter, QRect(50, 50, 100, 100), QSize(400, 600), 1, Qt::gray, renderer.Function());
    QCOMPARE(renderer.calls, 1);
    QVERIFY(!cache.Complete());
    cache.Paint(painter, QRect(0, 250, 400, 100), QSize(400, 600), 1, Qt::gray, renderer.Function());
    QCOMPARE(renderer.calls, 2);
}

void PageRenderCacheTest::RestIsRenderedOnceThenNothing() {
    TPageRenderCache cache;
    CountingRenderer renderer;
    QImage target = Target(QSize(400, 600), 1);
    QPainter painter(&target);
    cache.Paint(painter, QRect(0, 0, 400, 300), QSize(400, 600), 1, Qt::gray, renderer.Function());
    QVERIFY(cache.RenderRest(renderer.Function()));
    QVERIFY(cache.Complete());
    QVERIFY(!cache.RenderRest(renderer.Function()));
    cache.Paint(painter, QRect(0, 0, 400, 600), QSize(400, 600), 1, Qt::gray, renderer.Function());
    QCOMPARE(renderer.calls, 2);
    QCOMPARE(target.pixelColor(200, 590), QColor(Qt::white));
}

void PageRenderCacheTest::ClearForgetsThePage() {
    TPageRenderCache cache;
    CountingRenderer renderer;
    QImage target = Target(QSize(400, 600), 1);
    QPainter painter(&target);
    cache.Paint(painter, QRect(0, 0, 400, 600), QSize(400, 600), 1, Qt::gray, renderer.Function());
    cache.Clear();
    cache.Paint(painter, QRect(0, 0, 400, 600), QSize(400, 600), 1, Qt::gray, renderer.Function());
    QCOMPARE(renderer.calls, 2);
}

void PageRenderCacheTest::SizeRatioOrGroundChangeRendersAgain() {
    TPageRenderCache cache;
    CountingRenderer renderer;
    QImage target = Target(QSize(400, 600), 2);
    QPainter painter(&target);
    cache.Paint(painter, QRect(0, 0, 400, 600), QSize(400, 600), 1, Qt::gray, renderer.Function());
    cache.Paint(painter, QRect(0, 0, 400, 600), QSize(400, 600), 2, Qt::gray, renderer.Function());
    cache.Paint(painter, QRect(0, 0, 400, 600), QSize(401, 600), 2, Qt::gray, renderer.Function());
    cache.Paint(painter, QRect(0, 0, 400, 600), QSize(401, 600), 2, Qt::darkGray, renderer.Function());
    QCOMPARE(renderer.calls, 4);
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
    CountingRenderer renderer;
    QImage direct = Target(QSize(400, 600), ratio);
    {
        QPainter painter(&direct);
        renderer.Function()(painter);
    }
    TPageRenderCache cache;
    QImage cached = Target(QSize(400, 600), ratio);
    {
        QPainter painter(&cached);
        cache.Paint(painter, QRect(0, 0, 400, 300), QSize(400, 600), ratio, Qt::gray, renderer.Function());
        cache.RenderRest(renderer.Function());
        cache.Paint(painter, QRect(0, 300, 400, 300), QSize(400, 600), ratio, Qt::gray, renderer.Function());
    }
    QCOMPARE(cached, direct);
}

void PageRenderCacheTest::HugeImagesKeepOnlyAWindow() {
    TPageRenderCache cache;
    CountingRenderer renderer;
    const QSize huge(15000, 21000);
    QImage target = Target(QSize(800, 600), 1);
    QPainter painter(&target);
    painter.translate(-5000, -8000);
    cache.Paint(painter, QRect(5000, 8000, 800, 600), huge, 1, Qt::gray, renderer.Function());
    QCOMPARE(cache.Window(), QRect(4200, 7400, 2400, 1800));
    cache.Paint(painter, QRect(5100, 8100, 800, 600), huge, 1, Qt::gray, renderer.Function());
    QCOMPARE(renderer.calls, 2);
    QCOMPARE(cache.Window(), QRect(4200, 7400, 2400, 1800));
}

QTEST_MAIN(PageRenderCacheTest)
#include "page_render_cache_test.moc"
