// Text: EXTTEXTOUTA/W, POLYTEXTOUTA/W and SMALLTEXTOUT. Every glyph is put
// where the record's advance (Dx) array says, so that the page keeps its
// layout whatever the metrics of the substitute font; only strings without
// advances are laid out by the font.
#include "emf/player/emf_playback.h"
#include "emf/player/font_cache.h"
#include "emf/player/play_handlers.h"

#include <QGlyphRun>
#include <QPainter>

#include <cmath>
#include <numbers>

using namespace platform;

namespace emf {

namespace {

using gdi::TextAlignFlag;
using gdi::TextOutFlag;

// Text space: x along the baseline and y towards the glyphs' feet, in logical
// units, with the reference point at the origin.
struct TextFrame {
    QTransform toOutput;
    double scale = 0;        // output pixels per text unit, across the baseline
    double logicalYSign = 1; // +1 when text-space y is logical +y
};

// In the compatible graphics mode the escapement turns the baseline in
// logical space, counter-clockwise as on a page whose y axis points down,
// and the mapping then carries that direction to the device: on a y-up page
// a title at 270 degrees reads upwards. The glyphs stay upright on the
// device. Returns the device angle in degrees, counter-clockwise on screen.
double DeviceEscapement(QPointF along, QPointF down, int32_t escapement) {
    const double angle = double(escapement) / 10 * std::numbers::pi / 180;
    const double sx = along.x() < 0 ? -1 : 1, sy = down.y() < 0 ? -1 : 1;
    return std::atan2(sy * std::sin(angle), sx * std::cos(angle)) * 180 / std::numbers::pi;
}

TextFrame MakeFrame(EmfPlayback& pb, QPointF reference, gdi::GraphicsMode graphicsMode, int32_t escapement) {
    const QTransform& toOutput = pb.LogicalToOutput();
    QPointF origin = toOutput.map(reference);
    QPointF along = toOutput.map(reference + QPointF(1, 0)) - origin;
    QPointF down = toOutput.map(reference + QPointF(0, 1)) - origin;
    TextFrame frame;
    double turn = double(escapement) / 10;
    if (graphicsMode != gdi::GraphicsMode::Advanced) { // compatible: upright, only the scales apply
        frame.logicalYSign = down.y() >= 0 ? 1 : -1;
        turn = DeviceEscapement(along, down, escapement);
        along = QPointF(std::hypot(along.x(), along.y()), 0);
        down = QPointF(0, std::hypot(down.x(), down.y()));
    } else if (along.x() * down.y() - along.y() * down.x() < 0) {
        down = -down; // keep glyphs readable on pages whose y axis points up
        frame.logicalYSign = -1;
    }
    frame.scale = std::hypot(down.x(), down.y());
    QTransform axes(along.x(), along.y(), down.x(), down.y(), origin.x(), origin.y());
    frame.toOutput = QTransform().rotate(-turn) * axes;
    return frame;
}

struct Glyphs {
    std::vector<DecodedChar> chars;
    QList<quint32> ids;             // glyph per character; 0 when the face lacks it
    std::vector<QPointF> positions; // text units, from the first glyph's origin
    double width = 0;
    double rise = 0; // text units down the glyphs the advances move, ETO_PDY's sum
};

QList<quint32> GlyphIds(const std::vector<DecodedChar>& chars, const QRawFont& raw, bool glyphIds) {
    QList<quint32> ids(qsizetype(chars.size()), 0);
    if (glyphIds) {
        for (size_t i = 0; i < chars.size(); ++i)
            ids[i] = chars[i].code;
        return ids;
    }
    std::u16string text; // UTF-16 for the font's character map, without a QString per string
    text.reserve(chars.size());
    for (const DecodedChar& c : chars) {
        if (c.code > 0xFFFF) {
            text.push_back(QChar::highSurrogate(c.code));
            text.push_back(QChar::lowSurrogate(c.code));
        } else {
            text.push_back(char16_t(c.code));
        }
    }
    int count = int(ids.size());
    if (!raw.glyphIndexesForChars(reinterpret_cast<const QChar*>(text.data()), int(text.size()), ids.data(),
                                  &count) ||
        count != ids.size())
        for (size_t i = 0; i < chars.size(); ++i)
            ids[i] = raw.glyphIndexesForString(QString::fromUcs4(&chars[i].code, 1)).value(0);
    return ids;
}

// Positions from the Dx array (summed over the code units of a character),
// or from the font's advances when there is none.
Glyphs Layout(const TextItem& item, const TextFrame& frame, const QRawFont& raw, double stretch,
              gdi::CharSet charSet) {
    Glyphs glyphs;
    bool glyphIds = item.options.Has(TextOutFlag::GlyphIndex);
    glyphs.chars = item.ansi && !glyphIds ? DecodeAnsi(item.chars, charSet) : DecodeWide(item.chars);
    if (glyphIds)
        for (auto& c : glyphs.chars)
            c = {c.code, 1};
    glyphs.ids = GlyphIds(glyphs.chars, raw, glyphIds);
    QList<QPointF> fontAdvances;
    if (item.dx.empty())
        fontAdvances = raw.advancesForGlyphIndexes(glyphs.ids);
    bool pairs = item.options.Has(TextOutFlag::Pdy);
    size_t units = item.dx.size() / (pairs ? 2 : 1);
    size_t unit = 0;
    QPointF pen;
    glyphs.positions.reserve(glyphs.chars.size());
    for (size_t i = 0; i < glyphs.chars.size(); ++i) {
        glyphs.positions.push_back(pen);
        QPointF advance;
        if (item.dx.empty())
            advance.rx() = fontAdvances.value(qsizetype(i)).x() * stretch / frame.scale;
        for (int k = 0; k < glyphs.chars[i].units && unit < units; ++k, ++unit) {
            advance.rx() += item.dx[pairs ? 2 * unit : unit];
            if (pairs)
                advance.ry() -= item.dx[2 * unit + 1] * frame.logicalYSign;
        }
        pen += advance;
    }
    glyphs.width = pen.x();
    glyphs.rise = pen.y();
    return glyphs;
}

// Where the first glyph's origin goes, from the alignment.
QPointF AlignedStart(gdi::TextAlign align, double width, const QRawFont& raw, double scale) {
    QPointF start;
    if (align.Has(TextAlignFlag::Center))
        start.rx() = -width / 2;
    else if (align.Has(TextAlignFlag::Right))
        start.rx() = -width;
    if (align.Has(TextAlignFlag::Baseline))
        return start;
    if (align.Has(TextAlignFlag::Bottom))
        start.ry() = -raw.descent() / scale;
    else
        start.ry() = raw.ascent() / scale;
    return start;
}

QGlyphRun MakeGlyphRun(const QRawFont& raw, const QList<quint32>& ids, const QList<QPointF>& positions) {
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(ids);
    run.setPositions(positions);
    return run;
}

// A character the face lacks: Qt finds a fallback font for it.
bool DrawnByFallback(const Glyphs& glyphs, size_t i, bool glyphIds) {
    return glyphs.ids[i] == 0 && !glyphIds && glyphs.chars[i].code > 0x20;
}

void DrawFallback(QPainter& painter, QPointF at, char32_t code, const QRawFont& raw, const LogFontW& font) {
    painter.setFont(FontCache::Instance().QFontFor(font, raw.pixelSize()));
    painter.drawText(at, QString::fromUcs4(&code, 1));
}

// Draws the glyphs from `start` as one run.
void DrawGlyphs(QPainter& painter, const Glyphs& glyphs, QPointF start, const QRawFont& raw, bool glyphIds,
                const LogFontW& font) {
    QList<quint32> ids;
    QList<QPointF> positions;
    ids.reserve(glyphs.ids.size());
    positions.reserve(glyphs.ids.size());
    for (size_t i = 0; i < glyphs.chars.size(); ++i) {
        QPointF at = start + glyphs.positions[i];
        if (DrawnByFallback(glyphs, i, glyphIds)) {
            DrawFallback(painter, at, glyphs.chars[i].code, raw, font);
            continue;
        }
        ids.push_back(glyphs.ids[i]);
        positions.push_back(at);
    }
    painter.drawGlyphRun(QPointF(), MakeGlyphRun(raw, ids, positions));
}

// Draws the glyphs from `start`, each turned by `turn` degrees about its
// own origin (the orientation of the advanced graphics mode).
void DrawTurnedGlyphs(QPainter& painter, const Glyphs& glyphs, QPointF start, const QRawFont& raw,
                      bool glyphIds, const LogFontW& font, double turn) {
    const QTransform base = painter.worldTransform();
    for (size_t i = 0; i < glyphs.chars.size(); ++i) {
        QPointF at = start + glyphs.positions[i];
        painter.setWorldTransform(QTransform::fromTranslate(at.x(), at.y()).rotate(-turn) * base);
        if (DrawnByFallback(glyphs, i, glyphIds))
            DrawFallback(painter, QPointF(), glyphs.chars[i].code, raw, font);
        else
            painter.drawGlyphRun(QPointF(), MakeGlyphRun(raw, {glyphs.ids[i]}, {QPointF()}));
    }
    painter.setWorldTransform(base);
}

// Hands the string to the caller's drawString in place of its glyphs.
void HandOverString(EmfPlayback& pb, const Glyphs& glyphs, QPointF start, const QRawFont& raw,
                    const LogFontW& font, double turn, bool glyphIds) {
    QPainter& painter = pb.Painter();
    PlacedString placed{{}, {}, font.faceName, &raw, uint32_t(painter.pen().color().rgba()), glyphIds};
    if (turn == 0) {
        for (size_t i = 0; i < glyphs.chars.size(); ++i) {
            placed.text.push_back(glyphs.chars[i].code);
            placed.positions.push_back(start + glyphs.positions[i]);
        }
        pb.Options().drawString(placed);
        return;
    }
    const QTransform base = painter.worldTransform();
    placed.positions = {QPointF()};
    for (size_t i = 0; i < glyphs.chars.size(); ++i) {
        QPointF at = start + glyphs.positions[i];
        painter.setWorldTransform(QTransform::fromTranslate(at.x(), at.y()).rotate(-turn) * base);
        placed.text.assign(1, glyphs.chars[i].code);
        pb.Options().drawString(placed);
    }
    painter.setWorldTransform(base);
}

void DrawDecorations(QPainter& painter, const LogFontW& font, const QRawFont& raw, QPointF start,
                     double width) {
    double thickness = std::max(1.0, raw.lineThickness());
    if (font.underline)
        painter.fillRect(QRectF(start.x(), start.y() + raw.underlinePosition(), width, thickness),
                         painter.pen().color());
    if (font.strikeOut)
        painter.fillRect(QRectF(start.x(), start.y() - raw.xHeight() / 2, width, thickness),
                         painter.pen().color());
}

// Whether glyphs of `pixelSize` drawn through `toOutput` stay within what
// the font engine can render: no axis stretched far beyond the other, the
// axes not sheared nearly onto one line, and no glyph larger than a big
// poster.
bool GlyphTransformSane(const QTransform& toOutput, double pixelSize) {
    double sx = std::hypot(toOutput.m11(), toOutput.m12()), sy = std::hypot(toOutput.m21(), toOutput.m22());
    double larger = std::max(sx, sy), smaller = std::min(sx, sy);
    double sineBetweenAxes =
        std::abs(toOutput.m11() * toOutput.m22() - toOutput.m12() * toOutput.m21()) / (sx * sy);
    return std::isfinite(larger) && smaller > 0 && larger / smaller < 100 && sineBetweenAxes > 0.01 &&
           larger * pixelSize < 16384;
}

// Hands the string, placed on the page, to the caller's text-run observer.
void ReportTextRun(EmfPlayback& pb, const Glyphs& glyphs, const TextFrame& frame, QPointF start, double em) {
    PlayedText run;
    run.text.reserve(glyphs.chars.size());
    run.charOrigins.reserve(glyphs.chars.size());
    for (size_t i = 0; i < glyphs.chars.size(); ++i) {
        run.text.push_back(glyphs.chars[i].code);
        run.charOrigins.push_back(frame.toOutput.map(start + glyphs.positions[i]));
    }
    run.origin = frame.toOutput.map(start);
    run.end = frame.toOutput.map(start + QPointF(glyphs.width, 0));
    run.emHeight = em * frame.scale;
    pb.Options().textRun(run);
}

void FillLogicalRect(EmfPlayback& pb, const RectL& r, const QColor& color) {
    pb.Painter().setWorldTransform(pb.LogicalToOutput());
    pb.Painter().fillRect(QRectF(QPointF(r.left, r.top), QPointF(r.right, r.bottom)).normalized(), color);
}

Status PlayItem(EmfPlayback& pb, const TextRecord& record, const TextItem& item) {
    const LogFontW& font = pb.dc.font.font;
    const gdi::TextAlign align = pb.dc.textAlign;
    QPointF reference = align.Has(TextAlignFlag::UpdateCp) ? pb.dc.currentPosition
                                                           : QPointF(item.reference.x, item.reference.y);
    TextFrame frame = MakeFrame(pb, reference, record.graphicsMode, font.escapement);
    if (!(frame.scale > 1e-6) || !std::isfinite(frame.scale) || frame.scale > 1e6)
        return Ok(); // text too small to see
    FontCache& cache = FontCache::Instance();
    double em = cache.EmSize(font, font.height);
    const QRawFont& raw = cache.RawFont(font, em * frame.scale);
    double stretch = 1;
    if (font.width > 0 && raw.averageCharWidth() > 0)
        stretch = std::clamp(font.width * frame.scale / raw.averageCharWidth(), 0.05, 20.0);
    Glyphs glyphs = Layout(item, frame, raw, stretch, font.charSet);
    QPointF start = AlignedStart(align, glyphs.width, raw, frame.scale);
    const bool glyphIds = item.options.Has(TextOutFlag::GlyphIndex);
    if (pb.Options().textRun && !glyphIds)
        ReportTextRun(pb, glyphs, frame, start, em);

    // Glyphs are drawn at their own pixel size, so text space is scaled to pixels.
    QTransform textToOutput = QTransform::fromScale(1 / frame.scale, 1 / frame.scale) * frame.toOutput;
    QTransform glyphsToOutput = QTransform::fromScale(stretch, 1) * textToOutput;
    if (!GlyphTransformSane(glyphsToOutput, raw.pixelSize()))
        return MakeError(ErrorKind::Unsupported, "text transform out of range");
    QPainter& painter = pb.Painter();
    bool clipped = item.hasRect && item.options.Has(TextOutFlag::Clipped);
    if (item.hasRect && item.options.Has(TextOutFlag::Opaque))
        FillLogicalRect(pb, item.rect, pb.dc.bkColor);
    if (clipped) { // the painter's clip is the page's: keep it for after the string
        const RectL& r = item.rect;
        painter.save();
        painter.setWorldTransform(pb.LogicalToOutput());
        painter.setClipRect(QRectF(QPointF(r.left, r.top), QPointF(r.right, r.bottom)).normalized(),
                            Qt::IntersectClip);
    }
    QPointF pixelStart = start * frame.scale;
    const QPen& pen = painter.pen(); // setting a pen is not free; a page uses few text colours
    if (pen.color() != pb.dc.textColor || pen.style() != Qt::SolidLine)
        painter.setPen(pb.dc.textColor);
    const bool opaque = pb.dc.bkMode == gdi::BkMode::Opaque;
    if (opaque || font.underline || font.strikeOut) {
        painter.setWorldTransform(textToOutput);
        if (opaque)
            painter.fillRect(QRectF(pixelStart.x(), pixelStart.y() - raw.ascent(), glyphs.width * frame.scale,
                                    raw.ascent() + raw.descent()),
                             pb.dc.bkColor);
        DrawDecorations(painter, font, raw, pixelStart, glyphs.width * frame.scale);
    }
    QPointF glyphStart(pixelStart.x() / stretch, pixelStart.y());
    for (auto& p : glyphs.positions)
        p = QPointF(p.x() * frame.scale / stretch, p.y() * frame.scale);
    if (glyphsToOutput.type() <= QTransform::TxTranslate) {
        // The usual case: fold the offset into the positions, so that the
        // painter's transform stays the same from string to string.
        glyphStart = glyphsToOutput.map(glyphStart);
        glyphsToOutput = QTransform();
    }
    if (painter.worldTransform() != glyphsToOutput)
        painter.setWorldTransform(glyphsToOutput);
    // In the advanced mode the glyphs keep their own orientation along a
    // string turned by the escapement.
    double turn = record.graphicsMode == gdi::GraphicsMode::Advanced
                      ? std::fmod((double(font.orientation) - font.escapement) / 10, 360)
                      : 0;
    if (pb.Options().drawString)
        HandOverString(pb, glyphs, glyphStart, raw, font, turn, glyphIds);
    else if (turn != 0)
        DrawTurnedGlyphs(painter, glyphs, glyphStart, raw, glyphIds, font, turn);
    else
        DrawGlyphs(painter, glyphs, glyphStart, raw, glyphIds, font);
    if (clipped)
        painter.restore();
    // The current position moves by the whole advance, across and up.
    if (align.Has(TextAlignFlag::UpdateCp)) {
        const double way = align.Has(TextAlignFlag::Center) ? 0 : align.Has(TextAlignFlag::Right) ? -1 : 1;
        pb.dc.currentPosition += way * QPointF(glyphs.width, glyphs.rise * frame.logicalYSign);
    }
    return Ok();
}

} // namespace

Status PlayText(EmfPlayback& pb, const TextRecord& record) {
    for (const TextItem& item : record.items)
        TRY(PlayItem(pb, record, item));
    return Ok();
}

} // namespace emf
