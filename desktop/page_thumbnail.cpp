/*
 * Draws one page of a report into a new image whose longer side is the requested size, once that
 * is brought within the limits.
 */
#include "desktop/page_thumbnail.h"

#include "document/page_size.h"
#include "document/report_document.h"
#include "emf/format/metafile.h"
#include "emf/player/emf_player.h"
#include "platform/exceptions.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <string>

namespace desktop {

QImage PageThumbnail(document::ReportDocument& document, int32_t page, int size) {
    const std::unique_ptr<emf::TMetafile> metafile = document.Page(page);
    if (!metafile)
        throw platform::EQRError("the report has no page " + std::to_string(page));
    const QSizeF mm = document::PageSizeMm(*metafile);
    const int side = std::clamp(size, SmallestThumbnail, LargestThumbnail);
    const double scale = side / std::max(mm.width(), mm.height());
    // An A4 page of 210 x 297 mm at size 256 gives 181 x 256 pixels; the minimum of 1 keeps a very
    // narrow page from rounding to an empty image.
    const QSize pixels(std::max(1, int(std::lround(mm.width() * scale))),
                       std::max(1, int(std::lround(mm.height() * scale))));
    QImage image(pixels, QImage::Format_RGB32);
    if (image.isNull())
        throw platform::EQRError("out of memory");
    // A new QImage holds undefined pixels, so white is laid down before the page is played.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    emf::PlayMetafile(painter, QRectF(QPointF(0, 0), pixels), *metafile);
    return image;
}

} // namespace desktop
