#pragma once

#include <QSizeF>

namespace emf {
class TMetafile;
}

namespace document {

// The page's size in millimetres, from its header's frame; when that is empty
// or absurd (over ten metres), from the ink bounds, then from the reference
// device. Raises EQRError ("page has no size") when none will do.
QSizeF PageSizeMm(const emf::TMetafile& page);

} // namespace document
