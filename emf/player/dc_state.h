#pragma once

#include "emf/format/emf_record_structs.h"
#include "emf/format/gdi.h"

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRegion>
#include <QSizeF>
#include <QTransform>

#include <optional>
#include <vector>

namespace emf {

// Selected objects are held by value, so SaveDC copies them with the rest.
struct LogicalBrush {
    gdi::BrushStyle style = gdi::BrushStyle::Solid;
    QColor color = Qt::white;
    gdi::HatchStyle hatch = gdi::HatchStyle::Horizontal;
    QImage pattern; // decoded DIB for pattern brushes
    // The pattern is a mask of a monochrome bitmap: clear bits are drawn in
    // the text colour, set bits in the background colour.
    bool monochrome = false;
};

struct LogicalPen {
    gdi::PenStyle style; // style | end cap | join | type, as stored
    double width = 0;    // logical units; 0 = one device pixel
    QColor color = Qt::black;
    std::vector<double> dashes; // PS_USERSTYLE entries
    // A geometric pen drawn with a hatch or a pattern instead of its colour.
    std::optional<LogicalBrush> brush;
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
    gdi::BkMode bkMode = gdi::BkMode::Opaque;
    gdi::TextAlign textAlign;
    gdi::PolyFillMode polyFillMode = gdi::PolyFillMode::Alternate;
    gdi::Rop2 rop2 = gdi::Rop2::CopyPen;
    gdi::StretchMode stretchMode = gdi::StretchMode::BlackOnWhite;
    gdi::ArcDirection arcDirection = gdi::ArcDirection::CounterClockwise;
    double miterLimit = 10;

    gdi::MapMode mapMode = gdi::MapMode::Text;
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

} // namespace emf
