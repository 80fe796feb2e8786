#pragma once

class QPainter;
class QSize;
class TMetafile;

// Paints one preview page into a rectangle of `size` at the painter's origin,
// in this order: the white page, the page's metafile stretched over the whole
// rectangle, a black frame, and the drop shadow along the right and bottom
// edges. The frame and shadow take the last 3 columns and rows, which is why
// the preview lays its image out 4 pixels larger than the page. Without a page
// nothing is painted at all, so the background shows through.
void PaintPreviewPage(QPainter& painter, const QSize& size, const TMetafile* page);
