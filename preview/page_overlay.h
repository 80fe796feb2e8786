#pragma once

#include <QRectF>
#include <QSizeF>
#include <QTransform>
#include <QWidget>

#include <vector>

namespace preview {

// Marks drawn over a preview page: the search hits on it (the current one
// stronger) and the selected text. Boxes are millimetres from the page's top
// left (of the page upright: the marks turn as the page image turns it); the overlay covers the page image,
// follows its size and lets the mouse through to it.
class PageOverlay : public QWidget {
    Q_OBJECT

public:
    explicit PageOverlay(QWidget* pageImage);

    // The page's size in millimetres; an empty size draws nothing.
    void SetPageSizeMm(QSizeF sizeMm);
    // `current` is an index into `boxes`, or -1.
    void SetHits(std::vector<QRectF> boxes, int current);
    void SetSelection(std::vector<QRectF> boxes);

    QPointF ToMm(QPointF pixel) const;
    QRectF ToPixels(const QRectF& boxMm) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTransform MmToPixels() const;

    QSizeF m_pageSizeMm;
    std::vector<QRectF> m_hits;
    int m_currentHit = -1;
    std::vector<QRectF> m_selection;
};

} // namespace preview
