#pragma once

#include "emf/player/emf_player.h"

#include <atomic>

class QPainter;
class QSize;
namespace emf {
class TMetafile;
}

namespace preview {

// Paints one preview page into a rectangle of `size` at the painter's origin,
// in this order: the white page, the page's metafile stretched over the whole
// rectangle, a black frame, and the drop shadow along the right and bottom
// edges. The frame and shadow take the last 3 columns and rows, which is why
// the preview lays its image out 4 pixels larger than the page. `cancel`, when
// given, stops the metafile before its next record once it is set. With
// `quarterTurns` the page is turned clockwise that many times inside the
// rectangle (the rectangle is the turned page's).
emf::PlaybackReport PaintPreviewPage(QPainter& painter, const QSize& size, const emf::TMetafile& page,
                                     const std::atomic<bool>* cancel = nullptr, int quarterTurns = 0);

// The same page without its metafile: white, framed and shadowed. It stands
// for the page while the page is being drawn.
void PaintBlankPage(QPainter& painter, const QSize& size);

} // namespace preview
