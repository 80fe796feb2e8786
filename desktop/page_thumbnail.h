#pragma once

// A small picture of one page of a report, as file managers and the archive's
// search show it: the page drawn by the player on white, scaled to fit a
// square of the given side with its proportions kept.

#include <QImage>

#include <cstdint>

namespace document {
class ReportDocument;
}

namespace desktop {

// The sides a thumbnail may have; a request outside is brought inside.
inline constexpr int SmallestThumbnail = 16;
inline constexpr int LargestThumbnail = 2048;

// Page n of the document fitted into size x size pixels. Raises the
// document's errors for a page that cannot be read, and EQRError when the
// report has no such page or the page has no size.
QImage PageThumbnail(document::ReportDocument& document, int32_t page, int size);

} // namespace desktop
