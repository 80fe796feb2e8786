#pragma once

#include "emf/format/emf_record_structs.h"

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRegion>
#include <QSizeF>
#include <QTransform>

#include <optional>
#include <vector>

// GDI constants the player uses by name.
namespace gdi {
enum : uint32_t {
    MmText = 1,
    MmLoMetric,
    MmHiMetric,
    MmLoEnglish,
    MmHiEnglish,
    MmTwips,
    MmIsotropic,
    MmAnisotropic
};
enum : uint32_t { Transparent = 1, Opaque = 2 };
enum : uint32_t { Alternate = 1, Winding = 2 };
enum : uint32_t { GmCompatible = 1, GmAdvanced = 2 };
enum : uint32_t { CounterClockwise = 1, Clockwise = 2 };
enum : uint32_t { R2CopyPen = 13 };
enum : uint32_t { BlackOnWhite = 1, Halftone = 4 };
enum : uint32_t {
    PsSolid = 0,
    PsDash,
    PsDot,
    PsDashDot,
    PsDashDotDot,
    PsNull,
    PsInsideFrame,
    PsUserStyle,
    PsAlternate
};
enum : uint32_t {
    BsSolid = 0,
    BsNull = 1,
    BsHatched = 2,
    BsPattern = 3,
    BsDibPattern = 5,
    BsDibPatternPt = 6
};
inline constexpr uint32_t PsGeometric = 0x10000;
} // namespace gdi

// Selected objects are held by value, so SaveDC copies them with the rest.
struct LogicalPen {
    uint32_t style = gdi::PsSolid; // style | end cap | join | type, as stored
    double width = 0;              // logical units; 0 = one device pixel
    QColor color = Qt::black;
    std::vector<double> dashes; // PS_USERSTYLE entries
};

struct LogicalBrush {
    uint32_t style = gdi::BsSolid;
    QColor color = Qt::white;
    uint32_t hatch = 0;
    QImage pattern; // decoded DIB for pattern brushes
    // The pattern is a mask of a monochrome bitmap: clear bits are drawn in
    // the text colour, set bits in the background colour.
    bool monochrome = false;
};

struct LogicalFont {
    LogFontW font = DefaultFont();
    static LogFontW DefaultFont() {
        LogFontW font;
        font.height = 16;
        font.weight = 400;
        font.faceName = u"System";
        return font;
    }
};

// The path bracket: open between BEGINPATH and ENDPATH, then held (`closed`)
// until a path operation uses it up. Points are in reference-device pixels,
// as GDI keeps them, so that transform changes inside the bracket apply only
// to what follows them.
struct PathState {
    bool open = false;
    bool closed = false;
    QPainterPath path;
};

// The whole device context. SaveDC pushes a copy and RestoreDC pops; adding an
// attribute means adding one line here.
struct DcState {
    LogicalPen pen;
    LogicalBrush brush;
    LogicalFont font;
    QColor textColor = Qt::black;
    QColor bkColor = Qt::white;
    uint32_t bkMode = gdi::Opaque;
    uint32_t textAlign = 0;
    uint32_t polyFillMode = gdi::Alternate;
    uint32_t rop2 = gdi::R2CopyPen;
    uint32_t stretchMode = gdi::BlackOnWhite;
    uint32_t arcDirection = gdi::CounterClockwise;
    double miterLimit = 10;

    uint32_t mapMode = gdi::MmText;
    QPointF windowOrg, viewportOrg;
    QSizeF windowExt{1, 1}, viewportExt{1, 1};
    QTransform world;

    QPointF currentPosition; // logical
    QPointF brushOrigin;
    PathState path;

    // Clip and meta-region in output device pixels; nullopt = not clipped.
    std::optional<QRegion> clip;
    std::optional<QRegion> metaRegion;
};
