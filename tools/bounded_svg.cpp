#include "tools/bounded_svg.h"

#include "emf/player/emf_player.h"
#include "tools/svg_text.h"

#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

using namespace emf;
using namespace platform;

namespace qrptool {

namespace {

// What each kind of primitive adds to the document, about: a path point is a
// command and two numbers; a glyph's outline some thirty points; an image is
// base64 of up to four bytes a pixel.
constexpr int64_t BytesPerPoint = 24;
constexpr int64_t BytesPerGlyph = 30 * BytesPerPoint;
constexpr int64_t BytesPerPixel = 6;
constexpr int64_t BytesPerPrimitive = 200; // the element and its attributes

// The engine's painter state, which the wrapped engine reads as its own.
class StateAccess : public QPaintEngine {
public:
    static constexpr QPaintEngineState* QPaintEngine::*State = &StateAccess::state;
};

// The state's list of what changed, which a deferred update sets again.
class DirtyAccess : public QPaintEngineState {
public:
    static constexpr QPaintEngine::DirtyFlags QPaintEngineState::*Dirty = &DirtyAccess::dirtyFlags;
};

QPaintEngine::PaintEngineFeatures FeaturesOf(const QPaintEngine* engine) {
    QPaintEngine::PaintEngineFeatures features;
    for (unsigned bit = 0; bit < 32; ++bit) {
        auto feature = QPaintEngine::PaintEngineFeature(1u << bit);
        if (engine->hasFeature(feature))
            features |= feature;
    }
    return features;
}

} // namespace

// Passes what can be seen, within the budget, to the SVG generator's engine.
class BoundedSvgEngine : public QPaintEngine {
public:
    BoundedSvgEngine(QPaintEngine* svg, int64_t budget)
        : QPaintEngine(FeaturesOf(svg)), m_svg(svg), m_budget(budget) {}

    bool begin(QPaintDevice* device) override {
        m_page = QRectF(0, 0, device->width(), device->height());
        m_svg->*StateAccess::State = state;
        m_svg->setPaintDevice(device);
        bool begun = m_svg->begin(device);
        m_svg->setActive(begun);
        return begun;
    }
    bool end() override {
        bool ended = m_svg->end();
        m_svg->setActive(false);
        return ended;
    }
    // Changes of state reach the SVG (as a new group) only with something
    // drawn in them, so that what is dropped costs nothing.
    void updateState(const QPaintEngineState& changed) override { m_pendingChanges |= changed.state(); }
    Type type() const override { return m_svg->type(); }

    void drawPath(const QPainterPath& path) override {
        if (Admit(path.controlPointRect(), BytesPerPoint * path.elementCount()))
            m_svg->drawPath(path);
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        if (count > 0 && Admit(Bounds(points, count), BytesPerPoint * count))
            m_svg->drawPolygon(points, count, mode);
    }
    void drawRects(const QRectF* rects, int count) override {
        for (int i = 0; i < count; ++i)
            if (Admit(rects[i], 0))
                m_svg->drawRects(&rects[i], 1);
    }
    void drawEllipse(const QRectF& rect) override {
        if (Admit(rect, 0))
            m_svg->drawEllipse(rect);
    }
    void drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) override {
        if (Admit(target, BytesPerPixel * int64_t(pixmap.width()) * pixmap.height()))
            m_svg->drawPixmap(target, pixmap, source);
    }
    void drawImage(const QRectF& target, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags flags) override {
        if (Admit(target, BytesPerPixel * int64_t(image.width()) * image.height()))
            m_svg->drawImage(target, image, source, flags);
    }
    // The stand-in of a string of characters goes to the SVG generator,
    // which writes it as a <text> element in the current group; glyphs are
    // drawn as their outlines (this engine's own fallback, which fills them
    // as a path through drawPath), charged before they are made: by
    // DrawString, or here by a guess from the width for text that came
    // another way (no glyph is narrower than a tenth of the line).
    void drawTextItem(const QPointF& at, const QTextItem& text) override {
        if (std::exchange(m_standInDue, false)) {
            Flush();
            m_svg->drawTextItem(at, text);
            return;
        }
        if (!std::exchange(m_glyphsAdmitted, false)) {
            const double height = text.ascent() + text.descent();
            const QRectF bounds(at.x(), at.y() - text.ascent(), text.width(), height);
            const int64_t glyphs = 1 + int64_t(std::min(1e12, text.width() / std::max(height / 10, 0.01)));
            if (!Admit(bounds, BytesPerGlyph * glyphs))
                return;
        }
        m_textPathAdmitted = true;
        QPaintEngine::drawTextItem(at, text);
        m_textPathAdmitted = false;
    }

    // The string's characters (or glyphs) that show on the page, and their
    // bounds in the painter's coordinates.
    std::vector<size_t> Shown(const PlacedString& string, QRectF& bounds) const {
        const QTransform& toPage = state->transform();
        const QRawFont& font = *string.font;
        const double margin = font.pixelSize() / 4; // ink past the advance (italics, accents)
        std::vector<size_t> shown;
        for (size_t i = 0; i < string.text.size(); ++i) {
            const QPointF at = string.positions[i];
            const double advance = i + 1 < string.text.size()
                                       ? std::abs(string.positions[i + 1].x() - at.x())
                                       : std::max(font.maxCharWidth(), font.pixelSize());
            const QRectF box(at.x() - margin, at.y() - font.ascent(), advance + 2 * margin,
                             font.ascent() + font.descent());
            const QRectF onPage = toPage.mapRect(box);
            if (std::isfinite(onPage.width()) && std::isfinite(onPage.height()) &&
                onPage.adjusted(-1, -1, 1, 1).intersects(m_page)) {
                shown.push_back(i);
                bounds |= box;
            }
        }
        return shown;
    }

    // Keeps the text element of the string's characters that show on the
    // page, when it fits the budget; its stand-in is then due. Returns the
    // stand-in's text: the element's number.
    std::optional<QString> QueueString(const PlacedString& string) {
        if (m_exhausted)
            return std::nullopt;
        QRectF bounds;
        QByteArray element = SvgTextElement(string, Shown(string, bounds));
        if (element.isEmpty() || !Admit(bounds, element.size()))
            return std::nullopt;
        m_strings.push_back(std::move(element));
        m_standInDue = true;
        return QString::number(m_strings.size() - 1);
    }
    // After the stand-in was drawn: a stand-in the painter did not pass on
    // takes its string with it.
    void StandInDrawn() {
        if (std::exchange(m_standInDue, false))
            m_strings.pop_back();
    }

    // The glyphs of a string of glyph indexes that show on the page, when
    // their outlines fit the budget; they are then to be drawn.
    std::optional<QGlyphRun> AdmitGlyphs(const PlacedString& string) {
        if (m_exhausted)
            return std::nullopt;
        QRectF bounds;
        std::vector<size_t> shown = Shown(string, bounds);
        if (shown.empty() || !Admit(bounds, BytesPerGlyph * int64_t(shown.size())))
            return std::nullopt;
        QList<quint32> ids;
        QList<QPointF> positions;
        for (size_t i : shown) {
            ids.push_back(string.text[i]);
            positions.push_back(string.positions[i]);
        }
        QGlyphRun run;
        run.setRawFont(*string.font);
        run.setGlyphIndexes(ids);
        run.setPositions(positions);
        m_glyphsAdmitted = true;
        return run;
    }
    void GlyphsDrawn() { m_glyphsAdmitted = false; }

    const std::vector<QByteArray>& Strings() const { return m_strings; }

    bool Exhausted() const { return m_exhausted; }

private:
    static QRectF Bounds(const QPointF* points, int count) {
        double left = points[0].x(), right = left, top = points[0].y(), bottom = top;
        for (int i = 1; i < count; ++i) {
            left = std::min(left, points[i].x());
            right = std::max(right, points[i].x());
            top = std::min(top, points[i].y());
            bottom = std::max(bottom, points[i].y());
        }
        return QRectF(QPointF(left, top), QPointF(right, bottom));
    }

    // Whether a primitive with these bounds (in the painter's coordinates)
    // shows on the page and its cost still fits; charges the cost when so.
    bool Admit(const QRectF& bounds, int64_t cost) {
        if (m_exhausted)
            return false;
        if (m_textPathAdmitted) {
            Flush();
            return true;
        }
        const double pen = state->pen().style() == Qt::NoPen ? 0 : std::max(1.0, state->pen().widthF());
        QRectF onPage = state->transform().mapRect(bounds.adjusted(-pen, -pen, pen, pen));
        if (!onPage.adjusted(-1, -1, 1, 1).intersects(m_page) || !std::isfinite(onPage.width()) ||
            !std::isfinite(onPage.height()))
            return false;
        m_spent += BytesPerPrimitive + cost;
        m_exhausted = m_spent > m_budget;
        if (!m_exhausted)
            Flush();
        return !m_exhausted;
    }

    // Passes the changes of state gathered since the last primitive drawn.
    void Flush() {
        if (!m_pendingChanges)
            return;
        QPaintEngine::DirtyFlags current = state->*DirtyAccess::Dirty;
        state->*DirtyAccess::Dirty = m_pendingChanges;
        m_svg->updateState(*state);
        state->*DirtyAccess::Dirty = current;
        m_pendingChanges = {};
    }

    QPaintEngine* m_svg;
    QPaintEngine::DirtyFlags m_pendingChanges;
    const int64_t m_budget;
    int64_t m_spent = 0;
    std::vector<QByteArray> m_strings; // the text elements, by number
    bool m_standInDue = false;
    bool m_glyphsAdmitted = false;
    bool m_exhausted = false;
    bool m_textPathAdmitted = false;
    QRectF m_page;
};

BoundedSvgGenerator::BoundedSvgGenerator(int64_t budget)
    : m_engine(std::make_unique<BoundedSvgEngine>(QSvgGenerator::paintEngine(), budget)) {}

BoundedSvgGenerator::~BoundedSvgGenerator() = default;

QPaintEngine* BoundedSvgGenerator::paintEngine() const {
    return m_engine.get();
}

void BoundedSvgGenerator::DrawString(QPainter& painter, const PlacedString& string) {
    if (string.glyphIndexes) {
        if (std::optional<QGlyphRun> glyphs = m_engine->AdmitGlyphs(string)) {
            painter.drawGlyphRun(QPointF(), *glyphs);
            m_engine->GlyphsDrawn();
        }
        return;
    }
    if (std::optional<QString> standIn = m_engine->QueueString(string)) {
        painter.drawText(QPointF(), *standIn);
        m_engine->StandInDrawn();
    }
}

QByteArray BoundedSvgGenerator::WithStrings(const QByteArray& document) const {
    return ReplaceTextElements(document, m_engine->Strings());
}

bool BoundedSvgGenerator::Exhausted() const {
    return m_engine->Exhausted();
}

} // namespace qrptool
