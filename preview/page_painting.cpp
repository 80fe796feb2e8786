#include "preview/page_painting.h"

#include "emf/format/metafile.h"

#include <QPainter>
#include <QSize>

using namespace emf;
using namespace platform;

namespace preview {

namespace {
// The rectangles below are the pixel areas that the Windows rectangle and line
// calls cover: a rectangle from (l, t) to (r, b) fills columns l..r-1 and rows
// t..b-1, and a closed outline through (0, 0) and (W-3, H-3) covers both of
// its corner columns and rows.
void PaintPaper(QPainter& painter, int w, int h) {
    painter.fillRect(QRect(1, 1, w - 4, h - 4), Qt::white);
}

void PaintFrameAndShadow(QPainter& painter, int w, int h) {
    painter.fillRect(QRect(0, 0, w - 2, 1), Qt::black);
    painter.fillRect(QRect(0, h - 3, w - 2, 1), Qt::black);
    painter.fillRect(QRect(0, 0, 1, h - 2), Qt::black);
    painter.fillRect(QRect(w - 3, 0, 1, h - 2), Qt::black);

    painter.fillRect(QRect(w - 2, 2, 2, h - 2), Qt::black);
    painter.fillRect(QRect(2, h - 2, w - 2, 2), Qt::black);
}
} // namespace

PlaybackReport PaintPreviewPage(QPainter& painter, const QSize& size, const TMetafile& page,
                                const std::atomic<bool>* cancel, int quarterTurns) {
    const int w = size.width();
    const int h = size.height();
    PaintPaper(painter, w, h);

    painter.save();
    painter.setClipRect(QRect(0, 0, w, h), Qt::IntersectClip);
    const int turns = ((quarterTurns % 4) + 4) % 4;
    const QPointF corners[4] = {{0, 0}, {double(w), 0}, {double(w), double(h)}, {0, double(h)}};
    painter.translate(corners[turns]);
    painter.rotate(90.0 * turns);
    const QRectF upright = turns % 2 == 0 ? QRectF(0, 0, w, h) : QRectF(0, 0, h, w);
    PlaybackOptions options;
    options.cancel = cancel;
    const PlaybackReport report = PlayMetafile(painter, upright, page, options);
    painter.restore();

    PaintFrameAndShadow(painter, w, h);
    return report;
}

void PaintBlankPage(QPainter& painter, const QSize& size) {
    PaintPaper(painter, size.width(), size.height());
    PaintFrameAndShadow(painter, size.width(), size.height());
}

} // namespace preview
