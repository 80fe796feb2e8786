// The pages drawn kept for a return: per page and look, the most recently
// used within a budget, and nothing of another document.
#include "preview/drawn_pages.h"

#include <QPainter>
#include <QTest>

using namespace preview;

namespace {
// Only the size varies; the other fields are fixed, so two looks made here are equal exactly when
// their sizes are.
ImageLook Look(int width, int height) {
    return {QSize(width, height), 1, Qt::gray, 0};
}

// Keeps page `page` drawn whole at `look`, filled with `colour`.
void Keep(DrawnPages& pages, int page, const ImageLook& look, Qt::GlobalColor colour) {
    const PageRaster raster{look, QRect(QPoint(0, 0), look.size)};
    pages.Store(page, raster, PageRenderCache::Render(raster, [&](QPainter& painter) {
                    painter.fillRect(raster.window, colour);
                }));
}

QRgb PaintedAt(DrawnPages& pages, int page, const ImageLook& look, QPoint at, bool scaled = false) {
    // The target starts white, a colour no test stores, so a page that was not painted cannot pass
    // for one that was.
    QImage target(look.size, QImage::Format_RGB32);
    target.fill(Qt::white);
    QPainter painter(&target);
    if (scaled)
        pages.PaintScaled(page, painter, look);
    else
        pages.Paint(page, painter, look, QRect(QPoint(0, 0), look.size));
    // Painting must be finished before the image is read.
    painter.end();
    return target.pixel(at);
}
} // namespace

class DrawnPagesTest : public QObject {
    Q_OBJECT

private slots:
    void KeepsEachPageAtEachLook() {
        DrawnPages pages;
        Keep(pages, 1, Look(100, 140), Qt::red);
        Keep(pages, 2, Look(100, 140), Qt::blue);
        Keep(pages, 1, Look(200, 280), Qt::green);
        QVERIFY(pages.Holds(1, Look(100, 140), QRect(0, 0, 100, 140)));
        QVERIFY(pages.Holds(2, Look(100, 140), QRect(0, 0, 100, 140)));
        QVERIFY(pages.Holds(1, Look(200, 280), QRect(0, 0, 200, 280)));
        // Page 2 was stored at the smaller look only; page 1 being held at this size must not
        // count for it.
        QVERIFY(!pages.Holds(2, Look(200, 280), QRect(0, 0, 10, 10)));
        QCOMPARE(PaintedAt(pages, 1, Look(100, 140), QPoint(50, 50)), QColor(Qt::red).rgb());
        QCOMPARE(PaintedAt(pages, 2, Look(100, 140), QPoint(50, 50)), QColor(Qt::blue).rgb());
    }

    // At a look not drawn yet, the page drawn at another size stands in.
    void AnotherLookStandsInScaled() {
        DrawnPages pages;
        Keep(pages, 3, Look(100, 140), Qt::red);
        // The point lies outside the 100 by 140 original, so red there proves that the page was
        // stretched and not just copied to the corner.
        QCOMPARE(PaintedAt(pages, 3, Look(150, 210), QPoint(140, 200), true), QColor(Qt::red).rgb());
        QImage target(10, 10, QImage::Format_RGB32);
        QPainter painter(&target);
        QVERIFY(!pages.PaintScaled(4, painter, Look(150, 210)));
    }

    // The least recently used go first; the newest stays however large.
    void StaysWithinItsBudget() {
        DrawnPages pages;
        const ImageLook big = Look(4000, 3000); // 12 M pixels each
        Keep(pages, 1, big, Qt::red);
        Keep(pages, 2, big, Qt::red);
        // Painting counts as use. It makes page 2 the oldest, so storing page 3 drops page 2 and
        // not page 1: two pages of 12 M pixels fit the budget, three do not.
        PaintedAt(pages, 1, big, QPoint(0, 0)); // page 1 used again
        Keep(pages, 3, big, Qt::red);
        QVERIFY(pages.DevicePixels() <= DrawnPages::MaxDevicePixels);
        QVERIFY(pages.Holds(1, big, QRect(0, 0, 10, 10)));
        QVERIFY(!pages.Holds(2, big, QRect(0, 0, 10, 10)));
        QVERIFY(pages.Holds(3, big, QRect(0, 0, 10, 10)));
        // These pages are tiny, 100 pixels each, so it is the limit on their number that is
        // reached and not the one on pixels.
        for (int page = 1; page <= DrawnPages::MaxPages + 5; ++page)
            Keep(pages, page, Look(10, 10), Qt::red);
        QCOMPARE(pages.Count(), DrawnPages::MaxPages);
        // At 48 M pixels this page alone takes more than the three big ones together, yet it is
        // held because it is the newest.
        const ImageLook huge = Look(8000, 6000);
        Keep(pages, 9, huge, Qt::red);
        QVERIFY(pages.Holds(9, huge, QRect(0, 0, 10, 10)));
    }

    void AnotherDocumentForgetsThePages() {
        DrawnPages pages;
        auto first = std::make_shared<int>(1);
        pages.UseDocument(first);
        Keep(pages, 1, Look(100, 140), Qt::red);
        // Naming the same document again must keep its pages; only a different object clears them.
        pages.UseDocument(first);
        QVERIFY(pages.Holds(1, Look(100, 140), QRect(0, 0, 100, 140)));
        pages.UseDocument(std::make_shared<int>(2));
        QCOMPARE(pages.Count(), 0);
    }
};

QTEST_MAIN(DrawnPagesTest)
#include "drawn_pages_test.moc"
