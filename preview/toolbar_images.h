#pragma once

#include <QIcon>
#include <QList>

namespace preview {

// The preview window's image list: eleven 16 x 16 toolbar images, in this
// order: 0 whole page, 1 real size, 2 page width, 3 first page, 4 previous
// page, 5 next page, 6 last page, 7 printer setup, 8 print, 9 open, 10 save.
// Each icon carries the picture drawn at 1x, 2x and 3x, so it stays sharp on
// HiDPI screens; what lies outside the drawing is transparent.
inline constexpr int PreviewImageCount = 11;
inline constexpr int PreviewImageSize = 16;

const QList<QIcon>& PreviewImages();

} // namespace preview
