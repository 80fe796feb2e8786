/*
 * Keeps marks in page millimetres and turns them into pixels only when painting, so a resized
 * image needs no stored box changed. The setters store boxes and ask for a repaint; paintEvent
 * then maps each box through MmToPixels, and ToMm runs the same transform backwards for a pointer
 * position. Hits and selection share one visibility: the widget shows while either list holds a
 * box.
 */
#include "preview/page_overlay.h"

#include "preview/preview_image.h"

#include <QEvent>
#include <QPainter>
#include <QTransform>

namespace preview {

namespace {
const QColor HitColour(255, 200, 0, 110);
const QColor CurrentHitColour(255, 110, 0, 150);
const QColor CurrentHitEdge(200, 60, 0);
const QColor SelectionColour(40, 110, 230, 90);
} // namespace

PageOverlay::PageOverlay(QWidget* pageImage) : QWidget(pageImage) {
    setObjectName(QStringLiteral("PageOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(pageImage->rect());
    // A child widget does not follow its parent's size by itself; the filter sees the parent's
    // resizes.
    pageImage->installEventFilter(this);
    hide();
}

void PageOverlay::SetPageSizeMm(QSizeF sizeMm) {
    m_pageSizeMm = sizeMm;
    update();
}

void PageOverlay::SetHits(std::vector<QRectF> boxes, int current) {
    m_hits = std::move(boxes);
    m_currentHit = current;
    setVisible(!m_hits.empty() || !m_selection.empty());
    update();
}

void PageOverlay::SetSelection(std::vector<QRectF> boxes) {
    m_selection = std::move(boxes);
    setVisible(!m_hits.empty() || !m_selection.empty());
    update();
}

// The page's metafile is stretched over the whole image, frame included,
// and turned as the image turns it (see PaintPreviewPage).
QTransform PageOverlay::MmToPixels() const {
    const auto* image = qobject_cast<const TQRPreviewImage*>(parentWidget());
    // Indexes corners below, so it has to be 0 to 3.
    const int turns = image != nullptr ? image->QuarterTurns() : 0;
    const QSizeF upright = turns % 2 == 0 ? QSizeF(size()) : QSizeF(height(), width());
    const QPointF corners[4] = {
        {0, 0}, {double(width()), 0}, {double(width()), double(height())}, {0, double(height())}};
    QTransform transform;
    // Qt applies these to a point last call first: scale, rotate, then shift. For a 100 x 200 mm
    // page turned once in a 400 x 200 pixel image the scale is 2, and the point (100, 200) goes to
    // (200, 400), then (-400, 200), then (0, 200), the bottom left corner.
    transform.translate(corners[turns].x(), corners[turns].y());
    transform.rotate(90.0 * turns);
    transform.scale(upright.width() / m_pageSizeMm.width(), upright.height() / m_pageSizeMm.height());
    return transform;
}

QPointF PageOverlay::ToMm(QPointF pixel) const {
    // A zero side would give a scale that cannot be inverted.
    if (m_pageSizeMm.isEmpty() || width() == 0 || height() == 0)
        return {};
    return MmToPixels().inverted().map(pixel);
}

QRectF PageOverlay::ToPixels(const QRectF& boxMm) const {
    if (m_pageSizeMm.isEmpty())
        return {};
    return MmToPixels().mapRect(boxMm);
}

void PageOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(SelectionColour);
    for (const QRectF& box : m_selection)
        painter.drawRect(ToPixels(box));
    for (size_t i = 0; i < m_hits.size(); ++i) {
        const bool current = int(i) == m_currentHit;
        painter.setPen(current ? QPen(CurrentHitEdge, 1) : Qt::NoPen);
        painter.setBrush(current ? CurrentHitColour : HitColour);
        painter.drawRect(ToPixels(m_hits[i]).adjusted(-1, -1, 1, 1));
    }
}

bool PageOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize)
        setGeometry(static_cast<QWidget*>(watched)->rect());
    return false;
}

} // namespace preview
