#pragma once

#include <QObject>
#include <QPoint>

class QMouseEvent;
class QWheelEvent;

namespace preview {

class TQRPreview;

// Mouse navigation on a preview control's page: Ctrl+wheel zooms in steps
// around the pointer; the wheel at the bottom of a page goes on to the top of
// the next one and at the top back to the bottom of the previous one; a drag
// with the middle button pans a page larger than the view. It watches the
// control's viewport and the page image on it.
class PageNavigator : public QObject {
    Q_OBJECT

public:
    explicit PageNavigator(TQRPreview* preview);

    // One zoom step up (steps > 0) or down, keeping the page point under
    // `anchor` (viewport coordinates) where it is.
    void ZoomBySteps(int steps, QPoint anchor);
    void ZoomTo(int zoom, QPoint anchor);
    // The centre of the viewport, the anchor of the zoom keys.
    QPoint ViewCentre() const;

signals:
    // A zoom of its own was applied.
    void Zoomed();
    // The page shown changed.
    void PageTurned();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Wheel(const QWheelEvent& event, QPoint inView);
    bool TurnPageAtEdge(int delta);
    bool Pan(QEvent* event);

    TQRPreview* m_preview;
    int m_wheelZoomRest = 0;
    bool m_panning = false;
    QPoint m_panStart;
    QPoint m_scrollAtPanStart;
};

} // namespace preview
