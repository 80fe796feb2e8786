#include "document/page_size.h"

#include "emf/format/metafile.h"
#include "platform/exceptions.h"

#include <QCoreApplication>

using namespace emf;
using namespace platform;

namespace document {

namespace {

constexpr double MaxPageMm = 10000; // ten metres: anything larger is a broken frame

bool Usable(QSizeF mm) {
    return mm.width() > 0 && mm.height() > 0 && mm.width() <= MaxPageMm && mm.height() <= MaxPageMm;
}

} // namespace

QSizeF PageSizeMm(const TMetafile& page) {
    const EmfHeader& header = page.Header();
    const RectL& frame = header.frame;
    QSizeF mm((double(frame.right) - frame.left) / 100.0, (double(frame.bottom) - frame.top) / 100.0);
    if (Usable(mm))
        return mm;
    // A broken frame: measure the ink bounds, in reference-device pixels.
    const RectL& bounds = header.bounds;
    const SizeL &pixels = header.devicePixels, &millimetres = header.deviceMillimeters;
    if (pixels.cx > 0 && pixels.cy > 0 && millimetres.cx > 0 && millimetres.cy > 0)
        mm = QSizeF((double(bounds.right) - bounds.left + 1) * millimetres.cx / pixels.cx,
                    (double(bounds.bottom) - bounds.top + 1) * millimetres.cy / pixels.cy);
    if (Usable(mm))
        return mm;
    // Neither holds a size: take the reference device's screen.
    mm = QSizeF(millimetres.cx, millimetres.cy);
    if (Usable(mm))
        return mm;
    throw EQRError(QCoreApplication::translate(
                       "document::PageSize",
                       "page has no size (its frame, bounds and reference device are empty or too large)")
                       .toStdString());
}

} // namespace document
