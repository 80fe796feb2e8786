#pragma once

#include <QSizeF>

namespace emf {
class TMetafile;
}

namespace preview {

// The paper a page is laid out on, in tenths of a millimetre (as laid out:
// width and length exchanged in landscape).
struct PaperTenths {
    double width = 0;
    double length = 0;

    bool operator==(const PaperTenths&) const = default;
    PaperTenths Turned() const { return {length, width}; }
};

// The size at which a page is shown, in tenths of a millimetre: the report's
// paper where the page's own size (from its frame) is that paper in whole
// units of 4 mm, turned when the page is the paper turned, and otherwise the
// page's own size. A page without a usable size takes the paper's.
PaperTenths ShownPageTenths(const emf::TMetafile* page, const PaperTenths& paper);

} // namespace preview
