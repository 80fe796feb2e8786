// Bitmap records: BITBLT, STRETCHBLT, STRETCHDIBITS, SETDIBITSTODEVICE,
// ALPHABLEND, TRANSPARENTBLT, MASKBLT and PLGBLT. Sources are decoded through the DIB
// decoder; raster operations use QPainter's raster modes where the device has
// them and fall back to a copy elsewhere (PDF, printers).
#include "emf/dib/dib.h"
#include "emf/player/emf_playback.h"
#include "emf/player/gdi_painting.h"
#include "emf/player/play_handlers.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

using namespace platform;

namespace emf {

namespace {

using gdi::RopIndex;
using enum gdi::TernaryRop;

// Operations without a source are fills of the destination with the brush
// (or black, white, inversion), done through the binary raster operations.
Status PlayPatternBlit(EmfPlayback& pb, const BlitRecord& blit) {
    using gdi::Rop2;
    const uint8_t op = RopIndex(blit.rop);
    const Rop2 rop2 = op == RopIndex(Blackness)   ? Rop2::Black
                      : op == RopIndex(Whiteness) ? Rop2::White
                      : op == RopIndex(DstInvert) ? Rop2::Not
                      : op == RopIndex(PatInvert) ? Rop2::XorPen
                                                  : Rop2::CopyPen;
    if (op == RopIndex(Dest))
        return Ok();
    QPainterPath area;
    area.addRect(QRectF(blit.xDest, blit.yDest, blit.cxDest, blit.cyDest).normalized());
    const Rop2 saved = pb.dc.rop2;
    pb.dc.rop2 = rop2;
    const bool patCopy = op == RopIndex(PatCopy);
    LogicalBrush brush = patCopy || op == RopIndex(PatInvert) ? pb.dc.brush : LogicalBrush{};
    if (brush.style == gdi::BrushStyle::Null && !patCopy)
        brush = LogicalBrush{};
    FillShape(pb, area, brush);
    pb.dc.rop2 = saved;
    return Ok();
}

// The page's decoded image of a DIB: from the page's cache, or decoded once
// its header, read by the DIB module's checked reader, has passed the page's
// pixel budget. Only ALPHABLEND reads the fourth byte of 32-bit pixels as
// alpha; for every raster operation it is reserved, whatever it holds.
Result<QImage> Decode(EmfPlayback& pb, const DibRef& dib, DibAlpha alpha, uint32_t scanCount = 0) {
    if (std::optional<QImage> cached = pb.Bitmaps().Find(dib, scanCount, alpha))
        return *cached;
    const DibInfo info = TRY(ReadDibInfo(dib.bmi));
    if (!pb.SpendPixels(int64_t(info.width) * info.height))
        return MakeError(ErrorKind::Unsupported, "bitmap pixel budget of the page exhausted");
    DibDecodeOptions options;
    options.usage = static_cast<DibColorUsage>(dib.usage);
    options.scanCount = scanCount;
    options.alpha = alpha;
    QImage image = TRY(DecodeDib(dib.bmi, dib.bits, options));
    pb.Bitmaps().Add(dib, scanCount, alpha, image);
    return image;
}

// The part of a bitmap a record draws, and where it goes.
struct SourcePart {
    QImage image;
    QRectF target; // in logical units
};

// Where [first, last) of a source span of the given length lands in the
// destination span, as fractions of it; mirrored spans run the other way.
std::pair<double, double> SpanFractions(int64_t first, int64_t last, int64_t length, bool mirrored) {
    double from = double(first) / double(length), to = double(last) / double(length);
    return mirrored ? std::pair(1 - to, 1 - from) : std::pair(from, to);
}

// The part of the image the record names, mirrored when source and
// destination extents differ in sign, and where it goes.
// STRETCHDIBITS and SETDIBITSTODEVICE name their source in the DIB's own
// pixels, y counted from the bottom of a bottom-up DIB; the image of a band
// of scan lines starts at the band's first line. Whatever of the source
// rectangle lies outside the image is not drawn; the rest keeps its scale.
// The BLT records name it in the source device's logical units, which their
// bitmap (the source area as that device held it) need not share: the
// source rectangle only crops the bitmap where the two overlap, and what is
// left fills the destination.
SourcePart CutSource(const QImage& image, const BlitRecord& blit, bool fromBottom) {
    // Counted in 64 bits: the record's origin and extent may be anything.
    int64_t w = std::abs(int64_t(blit.cxSrc)), h = std::abs(int64_t(blit.cySrc));
    int64_t left = blit.cxSrc < 0 ? int64_t(blit.xSrc) - w : blit.xSrc;
    int64_t top = (blit.cySrc < 0 ? int64_t(blit.ySrc) - h : blit.ySrc) - blit.startScan;
    if (fromBottom)
        top = image.height() - top - h;
    const int64_t right = std::min<int64_t>(left + w, image.width());
    const int64_t bottom = std::min<int64_t>(top + h, image.height());
    const int64_t cutLeft = std::max<int64_t>(left, 0), cutTop = std::max<int64_t>(top, 0);
    const bool overlaps = w != 0 && h != 0 && cutLeft < right && cutTop < bottom;
    const bool inDibPixels = blit.fromBottom;
    if (!overlaps && inDibPixels)
        return {};
    QRect cut = overlaps ? QRect(int(cutLeft), int(cutTop), int(right - cutLeft), int(bottom - cutTop))
                         : image.rect();
    bool flipX = (blit.cxSrc < 0) != (blit.cxDest < 0), flipY = (blit.cySrc < 0) != (blit.cyDest < 0);
    SourcePart part;
    part.image = cut == image.rect() ? image : image.copy(cut);
    if (flipX || flipY)
        part.image = part.image.mirrored(flipX, flipY);
    part.target = QRectF(blit.xDest, blit.yDest, blit.cxDest, blit.cyDest).normalized();
    if (inDibPixels) {
        auto [x0, x1] = SpanFractions(cutLeft - left, right - left, w, flipX);
        auto [y0, y1] = SpanFractions(cutTop - top, bottom - top, h, flipY);
        const QRectF dest = part.target;
        part.target = QRectF(dest.left() + x0 * dest.width(), dest.top() + y0 * dest.height(),
                             (x1 - x0) * dest.width(), (y1 - y0) * dest.height());
    }
    return part;
}

QPainter::CompositionMode SourceMode(EmfPlayback& pb, uint8_t op) {
    if (!pb.RasterDevice())
        return op == RopIndex(SrcAnd)     ? QPainter::CompositionMode_Multiply
               : op == RopIndex(SrcPaint) ? QPainter::CompositionMode_Screen
                                          : QPainter::CompositionMode_SourceOver;
    switch (op) {
    case RopIndex(SrcAnd):
        return QPainter::RasterOp_SourceAndDestination;
    case RopIndex(SrcPaint):
        return QPainter::RasterOp_SourceOrDestination;
    case RopIndex(SrcInvert):
        return QPainter::RasterOp_SourceXorDestination;
    case RopIndex(SrcErase):
        return QPainter::RasterOp_SourceAndNotDestination;
    case RopIndex(NotSrcErase):
        return QPainter::RasterOp_NotSourceAndNotDestination;
    case RopIndex(MergePaint):
        return QPainter::RasterOp_NotSourceOrDestination;
    case RopIndex(NotSrcCopy):
        return QPainter::RasterOp_NotSource;
    default:
        return QPainter::CompositionMode_SourceOver;
    }
}

// A plain copy of an RLE bitmap leaves the pixels its data skips undrawn, as
// GDI does; the decoder gives them as transparent.
bool CopiesRleSkips(const BlitRecord& blit, const DibInfo& source, BlitKind kind) {
    return kind == BlitKind::Raster && RopIndex(blit.rop) == RopIndex(SrcCopy) &&
           (source.compression == DibCompression::Rle8 || source.compression == DibCompression::Rle4);
}

// Prepares the image for the blit kind: alpha from the blend function, the
// colour key or the mask, or RLE skips; opaque pixels for raster operations.
Result<QImage> Prepare(EmfPlayback& pb, QImage part, const BlitRecord& blit, const DibInfo& source,
                       BlitKind kind) {
    if (CopiesRleSkips(blit, source, kind))
        return part.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (kind == BlitKind::Alpha) {
        bool perPixel = (blit.rop >> 24) & 1; // AC_SRC_ALPHA
        return perPixel ? part.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                        : part.convertToFormat(QImage::Format_RGB32);
    }
    if (kind == BlitKind::Transparent) {
        QImage keyed = part.convertToFormat(QImage::Format_ARGB32);
        QRgb key = ColorFromRef(blit.rop).rgb() & 0xFFFFFF;
        for (int y = 0; y < keyed.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
            for (int x = 0; x < keyed.width(); ++x)
                if ((line[x] & 0xFFFFFF) == key)
                    line[x] = 0;
        }
        return keyed;
    }
    QImage opaque = part.convertToFormat(QImage::Format_RGB32);
    if (RopIndex(blit.rop) == RopIndex(MergeCopy)) { // source AND brush colour
        QPainter tint(&opaque);
        tint.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        tint.fillRect(opaque.rect(), pb.dc.brush.color);
    } else if (RopIndex(blit.rop) == RopIndex(NotSrcCopy) && !pb.RasterDevice()) {
        opaque.invertPixels();
    }
    const bool masked = kind == BlitKind::Mask || kind == BlitKind::Parallelogram;
    if (masked && blit.mask.present() && ((blit.rop >> 24) & 0xFF) == RopIndex(Dest)) {
        QImage mask = TRY(Decode(pb, blit.mask, DibAlpha::Ignore));
        QImage masked = opaque.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < masked.height(); ++y)
            for (int x = 0; x < masked.width(); ++x) {
                int64_t mx = int64_t(x) + blit.xMask, my = int64_t(y) + blit.yMask;
                bool inside = mx >= 0 && my >= 0 && mx < mask.width() && my < mask.height();
                if (!inside || qGray(mask.pixel(int(mx), int(my))) < 128)
                    masked.setPixel(x, y, 0);
            }
        return masked;
    }
    return opaque;
}

// PLGBLT: the source's own rectangle onto the parallelogram of the corners.
QTransform ParallelogramTransform(const BlitRecord& blit) {
    const PointL* p = blit.corners;
    const double cx = blit.cxSrc, cy = blit.cySrc;
    return QTransform((p[1].x - double(p[0].x)) / cx, (p[1].y - double(p[0].y)) / cx,
                      (p[2].x - double(p[0].x)) / cy, (p[2].y - double(p[0].y)) / cy, p[0].x, p[0].y);
}

// A large source far larger than the pixels it covers on the device (a scan
// of a page drawn as a thumbnail) is scaled down before it is prepared and
// drawn, so that the work of a record follows what it shows. Smaller ones
// are drawn from their own pixels, as are sources the mask of a MASKBLT or
// PLGBLT must line up with.
QImage FitToDevice(EmfPlayback& pb, QImage image, const QRectF& target, BlitKind kind) {
    constexpr int64_t LargeSource = 2'000'000; // pixels
    if (kind == BlitKind::Mask || kind == BlitKind::Parallelogram ||
        int64_t(image.width()) * image.height() <= LargeSource)
        return image;
    const QSizeF covered = pb.LogicalToOutput().mapRect(target).size();
    const int width = std::max(1, int(std::ceil(covered.width())));
    const int height = std::max(1, int(std::ceil(covered.height())));
    if (image.width() < 2 * width && image.height() < 2 * height)
        return image;
    const bool smooth = pb.dc.stretchMode == gdi::StretchMode::Halftone && kind != BlitKind::Transparent;
    return image.scaled(std::min(width, image.width()), std::min(height, image.height()),
                        Qt::IgnoreAspectRatio, smooth ? Qt::SmoothTransformation : Qt::FastTransformation);
}

} // namespace

template <BlitKind Kind> Status PlayBlit(EmfPlayback& pb, const BlitRecord& blit) {
    if (!blit.source.present())
        return PlayPatternBlit(pb, blit);
    if (blit.cxDest == 0 || blit.cyDest == 0 || blit.cxSrc == 0 || blit.cySrc == 0)
        return Ok();
    const DibInfo info = TRY(ReadDibInfo(blit.source.bmi));
    QImage image = TRY(
        Decode(pb, blit.source, Kind == BlitKind::Alpha ? DibAlpha::Auto : DibAlpha::Ignore, blit.scanCount));
    SourcePart part = CutSource(image, blit, blit.fromBottom && !info.topDown);
    if (part.image.isNull())
        return Ok();
    part.image =
        TRY(Prepare(pb, FitToDevice(pb, std::move(part.image), part.target, Kind), blit, info, Kind));
    QPainter& painter = pb.Painter();
    if constexpr (Kind == BlitKind::Parallelogram)
        painter.setWorldTransform(ParallelogramTransform(blit) * pb.LogicalToOutput());
    else
        painter.setWorldTransform(pb.LogicalToOutput());
    painter.setRenderHint(QPainter::SmoothPixmapTransform, pb.dc.stretchMode == gdi::StretchMode::Halftone);
    uint8_t op = Kind == BlitKind::Raster || Kind == BlitKind::Mask ? RopIndex(blit.rop) : RopIndex(SrcCopy);
    painter.setCompositionMode(SourceMode(pb, op));
    if (Kind == BlitKind::Alpha)
        painter.setOpacity(((blit.rop >> 16) & 0xFF) / 255.0);
    painter.drawImage(part.target, part.image);
    painter.setOpacity(1);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    return Ok();
}
template Status PlayBlit<BlitKind::Raster>(EmfPlayback&, const BlitRecord&);
template Status PlayBlit<BlitKind::Alpha>(EmfPlayback&, const BlitRecord&);
template Status PlayBlit<BlitKind::Transparent>(EmfPlayback&, const BlitRecord&);
template Status PlayBlit<BlitKind::Mask>(EmfPlayback&, const BlitRecord&);
template Status PlayBlit<BlitKind::Parallelogram>(EmfPlayback&, const BlitRecord&);

} // namespace emf
