/*
 * Snaps a page's measured size to the report's paper, trying the paper upright before turned, so
 * that small differences in the frame do not change the size shown.
 */
#include "preview/page_geometry.h"

#include "document/page_size.h"
#include "platform/exceptions.h"

#include <cmath>

namespace preview {

namespace {
// The units in which the report's paper is guessed from its first page.
long long FourMillimetreUnits(double millimetres) {
    // Cuts rather than rounds: 208 mm up to just under 212 mm all give 52, so 210 and 211.9 match,
    // while 207.9 gives 51.
    return static_cast<long long>(std::trunc(millimetres / 4));
}

bool SameInFourMillimetreUnits(double widthMm, double lengthMm, const PaperTenths& paper) {
    return FourMillimetreUnits(widthMm) == FourMillimetreUnits(paper.width / 10) &&
           FourMillimetreUnits(lengthMm) == FourMillimetreUnits(paper.length / 10);
}
} // namespace

PaperTenths ShownPageTenths(const emf::TMetafile* page, const PaperTenths& paper) {
    if (page == nullptr)
        return paper;
    QSizeF mm;
    try {
        mm = document::PageSizeMm(*page);
    } catch (const platform::EQRError&) {
        return paper;
    }
    // Written as negations so that a NaN side also falls back to the paper.
    if (!(mm.width() > 0) || !(mm.height() > 0))
        return paper;
    if (SameInFourMillimetreUnits(mm.width(), mm.height(), paper))
        return paper;
    if (SameInFourMillimetreUnits(mm.height(), mm.width(), paper))
        return {paper.length, paper.width};
    return {mm.width() * 10, mm.height() * 10};
}

} // namespace preview
