#include "preview/page_navigator.h"

#include "preview/preview_control.h"
#include "preview/preview_image.h"
#include "preview/zoom_steps.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

using namespace printer;
using namespace emf;
using namespace platform;

namespace preview {

namespace {
// One notch of a common mouse wheel.
constexpr int WheelNotch = 120;
} // namespace

PageNavigator::PageNavigator(TQRPreview* preview) : QObject(preview), m_preview(preview) {
    preview->viewport()->installEventFilter(this);
    preview->PageImage()->installEventFilter(this);
}

QPoint PageNavigator::ViewCentre() const {
    return m_preview->viewport()->rect().center();
}

void PageNavigator::ZoomBySteps(int steps, QPoint anchor) {
    int zoom = m_preview->Zoom();
    for (int i = 0; i < std::abs(steps); ++i)
        zoom = NextZoomStep(zoom, steps);
    ZoomTo(zoom, anchor);
}

// The zoom lays the page out anew (at the top left, or in the continuous view
// at the page's top); the scroll bars then move the page so that the point that was under the anchor is there
// again.
void PageNavigator::ZoomTo(int zoom, QPoint anchor) {
    const TQRPreviewImage* image = m_preview->PageImage();
    const QSizeF before = image->size();
    const QPointF fraction((anchor.x() - image->x()) / before.width(),
                           (anchor.y() - image->y()) / before.height());
    if (zoom == m_preview->Zoom() && m_preview->ZoomMode() == TQRPreview::zmFixed)
        return;
    m_preview->SetZoom(zoom);
    const QPoint scroll(m_preview->horizontalScrollBar()->value(), m_preview->verticalScrollBar()->value());
    m_preview->horizontalScrollBar()->setValue(
        scroll.x() + qRound(image->x() + fraction.x() * image->width() - anchor.x()));
    m_preview->verticalScrollBar()->setValue(
        scroll.y() + qRound(image->y() + fraction.y() * image->height() - anchor.y()));
    emit Zoomed();
}

// Events on the page reach the image first and go on to the viewport when
// left alone; a wheel turn it does not take may so come by twice, and finds
// the same state both times.
bool PageNavigator::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Wheel: {
        const auto& wheel = static_cast<const QWheelEvent&>(*event);
        const QPointF inView = static_cast<QWidget*>(watched)->mapTo(m_preview->viewport(), wheel.position());
        return Wheel(wheel, inView.toPoint());
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return Pan(event);
    default:
        return false;
    }
}

bool PageNavigator::Wheel(const QWheelEvent& event, QPoint inView) {
    const int delta = event.angleDelta().y();
    if (!(event.modifiers() & Qt::ControlModifier))
        return TurnPageAtEdge(delta);
    m_wheelZoomRest += delta;
    const int steps = m_wheelZoomRest / WheelNotch;
    m_wheelZoomRest -= steps * WheelNotch;
    if (steps != 0)
        ZoomBySteps(steps, inView);
    return true;
}

// Only a wheel turn that finds the page already scrolled to its edge turns
// the page; the turn that brings it there just scrolls.
bool PageNavigator::TurnPageAtEdge(int delta) {
    QScrollBar* bar = m_preview->verticalScrollBar();
    const int page = m_preview->PageNumber();
    if (delta < 0 && bar->value() == bar->maximum()) {
        m_preview->SetPageNumber(page + 1);
    } else if (delta > 0 && bar->value() == bar->minimum()) {
        m_preview->SetPageNumber(page - 1);
        if (m_preview->PageNumber() != page)
            bar->setValue(bar->maximum());
    }
    if (m_preview->PageNumber() == page)
        return false;
    emit PageTurned();
    return true;
}

bool PageNavigator::Pan(QEvent* event) {
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    QScrollBar* across = m_preview->horizontalScrollBar();
    QScrollBar* down = m_preview->verticalScrollBar();
    const QPoint at = mouse->globalPosition().toPoint();
    if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::MiddleButton) {
        m_panning = true;
        m_panStart = at;
        m_scrollAtPanStart = QPoint(across->value(), down->value());
        m_preview->viewport()->setCursor(Qt::ClosedHandCursor);
        return true;
    }
    if (!m_panning)
        return false;
    if (event->type() == QEvent::MouseMove) {
        const QPoint scroll = m_scrollAtPanStart - (at - m_panStart);
        across->setValue(scroll.x());
        down->setValue(scroll.y());
    } else if (event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::MiddleButton) {
        m_panning = false;
        m_preview->viewport()->unsetCursor();
    }
    return true;
}

} // namespace preview
