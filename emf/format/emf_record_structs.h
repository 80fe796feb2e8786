#pragma once

#include "emf/format/emf_header.h"
#include "emf/format/gdi.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace emf {

// Plain structs for the records the player understands, as parsed from the
// bytes (no Qt). Spans point into the page and live as long as it does.

struct PointL {
    int32_t x = 0, y = 0;
};

struct XForm {
    float m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
};

// Records that carry nothing (SAVEDC, BEGINPATH, ...).
struct NoFields {};

struct ValueRecord { // one u32 (modes, colours, indexes)
    uint32_t value = 0;
};

struct PointRecord { // a PointL or a SizeL
    PointL point;
};

struct RectRecord {
    RectL rect;
};

struct RoundRectRecord {
    RectL rect;
    PointL corner;
};

struct ArcRecord { // ARC, ARCTO, CHORD, PIE
    RectL box;
    PointL start, end;
};

struct AngleArcRecord {
    PointL center;
    uint32_t radius = 0;
    float startAngle = 0, sweepAngle = 0;
};

struct PixelRecord {
    PointL point;
    uint32_t color = 0;
};

struct ScaleExtRecord {
    int32_t xNum = 1, xDenom = 1, yNum = 1, yDenom = 1;
};

struct TransformRecord {
    XForm xform;
    gdi::WorldTransformMode mode{}; // MODIFYWORLDTRANSFORM only
};

struct PolyRecord { // POLYGON, POLYLINE, POLYBEZIER(TO), POLYLINETO (16 and 32 bit)
    std::vector<PointL> points;
};

struct PolyPolyRecord {
    std::vector<uint32_t> counts;
    std::vector<PointL> points;
};

struct PolyDrawRecord {
    std::vector<PointL> points;
    std::vector<uint8_t> types;
};

struct GradientVertex { // TRIVERTEX: a point and its colour, 16 bits a channel
    PointL point;
    uint16_t red = 0, green = 0, blue = 0;
};

struct GradientRecord { // GRADIENTFILL
    enum Mode : uint32_t { RectHorizontal = 0, RectVertical = 1, Triangle = 2 };
    Mode mode = RectHorizontal;
    std::vector<GradientVertex> vertices;
    // Vertex indexes, each checked against the vertices: two a rectangle
    // (upper left, lower right), three a triangle.
    std::vector<uint32_t> indexes;
};

// A device-independent bitmap as stored in a record; empty spans mean none.
struct DibRef {
    std::span<const uint8_t> bmi, bits;
    uint32_t usage = 0;
    bool present() const { return !bmi.empty(); }
};

struct PenRecord { // CREATEPEN and EXTCREATEPEN
    uint32_t index = 0;
    gdi::PenStyle style;
    uint32_t width = 0;
    uint32_t color = 0;
    gdi::BrushStyle brushStyle = gdi::BrushStyle::Solid;
    gdi::HatchStyle hatch = gdi::HatchStyle::Horizontal;
    bool extended = false;
    std::vector<uint32_t> dashes;
    DibRef pattern;
};

struct BrushRecord { // CREATEBRUSHINDIRECT, CREATEDIBPATTERNBRUSHPT, CREATEMONOBRUSH
    uint32_t index = 0;
    gdi::BrushStyle style = gdi::BrushStyle::Solid;
    uint32_t color = 0;
    gdi::HatchStyle hatch = gdi::HatchStyle::Horizontal;
    DibRef pattern;
};

struct LogFontW {
    int32_t height = 0, width = 0, escapement = 0, orientation = 0, weight = 0;
    uint8_t italic = 0, underline = 0, strikeOut = 0;
    gdi::CharSet charSet = gdi::CharSet::Ansi;
    uint8_t pitchAndFamily = 0;
    std::u16string faceName;
    bool operator==(const LogFontW&) const = default;
};

struct FontRecord {
    uint32_t index = 0;
    LogFontW font;
};

// One string to draw: an EXTTEXTOUT has one, a POLYTEXTOUT several.
struct TextItem {
    PointL reference;
    gdi::TextOutOptions options;
    RectL rect;
    bool hasRect = false;
    bool ansi = false;           // 8-bit characters, decoded by the font's charset
    std::vector<uint16_t> chars; // UTF-16 code units, or bytes when ansi
    std::vector<int32_t> dx;     // empty, chars.size() or 2 * chars.size() (ETO_PDY)
};

struct TextRecord {
    gdi::GraphicsMode graphicsMode = gdi::GraphicsMode::Compatible;
    float exScale = 0, eyScale = 0;
    std::vector<TextItem> items;
};

struct RegionRecord { // FILLRGN, FRAMERGN, INVERTRGN, PAINTRGN, EXTSELECTCLIPRGN
    uint32_t brushIndex = 0;
    PointL frameSize;
    gdi::RegionMode mode{};
    bool empty = true; // EXTSELECTCLIPRGN with no region data
    std::vector<RectL> rects;
};

// BITBLT, STRETCHBLT, MASKBLT, STRETCHDIBITS, SETDIBITSTODEVICE, ALPHABLEND,
// TRANSPARENTBLT share this shape: a destination, a source rectangle in the
// bitmap and an operation.
struct BlitRecord {
    int32_t xDest = 0, yDest = 0, cxDest = 0, cyDest = 0;
    int32_t xSrc = 0, ySrc = 0, cxSrc = 0, cySrc = 0;
    uint32_t rop = 0; // ternary ROP; the BLENDFUNCTION for ALPHABLEND; the colour key for TRANSPARENTBLT
    XForm sourceXForm;
    uint32_t sourceBkColor = 0;
    DibRef source;
    DibRef mask; // MASKBLT
    int32_t xMask = 0, yMask = 0;
    bool fromBottom = false; // source y counts from the bottom of a bottom-up DIB (the *DIBITS records)
    // PLGBLT: where the source's upper-left, upper-right and lower-left
    // corners go; the destination rectangle is then the source's own.
    PointL corners[3];
    // SETDIBITSTODEVICE: the bits hold scanCount scan lines (0: all of them),
    // the first of which is line startScan of the bitmap.
    uint32_t startScan = 0, scanCount = 0;
};

} // namespace emf
