// Object records: creating, selecting and deleting pens, brushes and fonts,
// and the stock objects a page may select without creating.
#include "emf/dib/dib.h"
#include "emf/player/emf_playback.h"
#include "emf/player/gdi_painting.h"
#include "emf/player/play_handlers.h"

using namespace platform;

namespace emf {

namespace {

// A handle with this bit set names a stock object, not a table slot: 0x80000007 is stock number 7,
// the black pen.
constexpr uint32_t StockFlag = 0x80000000;
constexpr size_t MaxObjects = 0x10000; // indexes are 16-bit in the header

GdiObject StockObject(uint32_t n) {
    auto brush = [](gdi::BrushStyle style, QColor color) { return LogicalBrush{style, color, {}, {}}; };
    auto solidBrush = [&](QColor color) { return brush(gdi::BrushStyle::Solid, color); };
    auto pen = [](gdi::PenLine line, QColor color) { return LogicalPen{line, 0, color, {}, {}}; };
    switch (n) {
    case 0:
    case 18: // DC_BRUSH, white by default
        return solidBrush(Qt::white);
    case 1:
        return solidBrush(QColor(0xC0, 0xC0, 0xC0));
    case 2:
        return solidBrush(QColor(0x80, 0x80, 0x80));
    case 3:
        return solidBrush(QColor(0x40, 0x40, 0x40));
    case 4:
        return solidBrush(Qt::black);
    case 5:
        return brush(gdi::BrushStyle::Null, Qt::white);
    case 6:
        return pen(gdi::PenLine::Solid, Qt::white);
    case 7:
    case 19: // DC_PEN, black by default
        return pen(gdi::PenLine::Solid, Qt::black);
    case 8:
        return pen(gdi::PenLine::Null, Qt::black);
    case 10:
    case 11:
    case 16: { // the fixed-pitch system fonts
        LogicalFont font;
        font.font.faceName = u"Courier New";
        return font;
    }
    case 12:
    case 13:
    case 14:
    case 17:
        return LogicalFont{};
    default:
        return std::monostate{}; // the palette and unknown stock numbers
    }
}

// Slot 0 is refused, and an occupied slot is overwritten without needing a delete record.
Status Store(EmfPlayback& pb, uint32_t index, GdiObject object) {
    if (index == 0 || index >= MaxObjects)
        return MakeError(ErrorKind::Malformed, "object index out of range");
    // The range check has to come first, since it caps this growth at 65,536 slots. Index 9 in a
    // table of 5 makes it 10 long.
    if (index >= pb.objects.size())
        pb.objects.resize(index + 1); // some writers undercount the handles
    pb.objects[index] = std::move(object);
    return Ok();
}

QImage DecodePattern(EmfPlayback& pb, const DibRef& dib, bool monochrome) {
    if (!dib.present())
        return {};
    // The fourth byte of 32-bit pixels is reserved, not alpha, for brushes.
    DibDecodeOptions options;
    options.usage = static_cast<DibColorUsage>(dib.usage);
    options.alpha = DibAlpha::Ignore;
    auto image = monochrome ? DecodeDibMask(dib.bmi, dib.bits) : DecodeDib(dib.bmi, dib.bits, options);
    if (!image) {
        pb.Problem(image.Error().kind, "brush pattern: " + image.Error().what);
        return {};
    }
    return *image;
}

// CREATEPEN's dashed and dotted styles are cosmetic at widths 0 and 1: one
// device pixel wide, with dashes counted in device pixels, whatever the
// mapping.
bool CosmeticPen(const PenRecord& record) {
    if (record.extended)
        return !record.style.Geometric();
    using gdi::PenLine;
    const PenLine line = record.style.Line();
    const bool styled = line == PenLine::Dash || line == PenLine::Dot || line == PenLine::DashDot ||
                        line == PenLine::DashDotDot;
    return styled && record.width <= 1;
}

// The hatch or pattern a geometric pen of EXTCREATEPEN is drawn with.
std::optional<LogicalBrush> PenBrush(EmfPlayback& pb, const PenRecord& record) {
    using gdi::BrushStyle;
    if (!record.extended || !record.style.Geometric())
        return std::nullopt;
    LogicalBrush brush;
    brush.style = record.brushStyle;
    brush.color = ColorFromRef(record.color);
    brush.hatch = record.hatch;
    if (brush.style == BrushStyle::Hatched)
        return brush;
    if (brush.style != BrushStyle::Pattern && brush.style != BrushStyle::DibPattern &&
        brush.style != BrushStyle::DibPatternPt)
        return std::nullopt;
    brush.monochrome = brush.style == BrushStyle::Pattern;
    brush.pattern = DecodePattern(pb, record.pattern, brush.monochrome);
    if (brush.pattern.isNull())
        return std::nullopt;
    return brush;
}

} // namespace

Status PlayCreatePen(EmfPlayback& pb, const PenRecord& record) {
    LogicalPen pen;
    pen.style = record.style;
    pen.color = ColorFromRef(record.color);
    pen.width = CosmeticPen(record) ? 0 : record.width;
    if (record.extended && record.brushStyle == gdi::BrushStyle::Null)
        pen.style = gdi::PenLine::Null;
    pen.dashes.assign(record.dashes.begin(), record.dashes.end());
    pen.brush = PenBrush(pb, record);
    return Store(pb, record.index, pen);
}

Status PlayCreateBrush(EmfPlayback& pb, const BrushRecord& record) {
    LogicalBrush brush;
    brush.style = record.style;
    brush.color = ColorFromRef(record.color);
    brush.hatch = record.hatch;
    brush.monochrome = record.style == gdi::BrushStyle::Pattern;
    brush.pattern = DecodePattern(pb, record.pattern, brush.monochrome);
    using gdi::BrushStyle;
    // Null and hatched brushes need no image; the others paint their plain colour when they have
    // none.
    if (brush.style != BrushStyle::Null && brush.style != BrushStyle::Hatched && brush.pattern.isNull())
        brush.style = BrushStyle::Solid;
    return Store(pb, record.index, brush);
}

Status PlayCreateFont(EmfPlayback& pb, const FontRecord& record) {
    return Store(pb, record.index, LogicalFont{record.font});
}

Status PlaySelectObject(EmfPlayback& pb, const ValueRecord& record) {
    uint32_t index = record.value;
    // Holds a copy, so the DC does not depend on a table slot that a later record may overwrite or
    // empty.
    GdiObject object;
    if (index & StockFlag)
        object = StockObject(index & ~StockFlag);
    else if (index < pb.objects.size())
        object = pb.objects[index];
    // The type held decides which DC member is replaced; the other two stay. An empty value is an
    // error for a table handle, whether deleted or never created, but not for a stock one.
    if (auto* pen = std::get_if<LogicalPen>(&object))
        pb.dc.pen = *pen;
    else if (auto* brush = std::get_if<LogicalBrush>(&object))
        pb.dc.brush = *brush;
    else if (auto* font = std::get_if<LogicalFont>(&object))
        pb.dc.font = *font;
    else if (!(index & StockFlag))
        return MakeError(ErrorKind::Malformed, "selecting an object that does not exist");
    return Ok();
}

// Index 0 and indexes past the table are ignored without an error.
Status PlayDeleteObject(EmfPlayback& pb, const ValueRecord& record) {
    // The selected copy in the DC stays in use, as in GDI where a selected
    // object outlives its handle until it is replaced.
    if (record.value > 0 && record.value < pb.objects.size())
        pb.objects[record.value] = std::monostate{};
    return Ok();
}

} // namespace emf
