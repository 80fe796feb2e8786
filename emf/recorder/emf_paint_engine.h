#pragma once

#include "emf/recorder/emf_document.h"
#include "emf/recorder/gdi_object_selector.h"
#include "emf/recorder/text_decorations.h"

#include <QPaintEngine>
#include <QPainterPath>

#include <memory>
#include <vector>

namespace emf {

// The paint engine of the recording device: turns QPainter's calls into EMF
// records. Drawing state (transform, clip, pen, brush, font, colours, modes)
// is brought up to date lazily, right before the record that needs it, by
// comparing what the page wants with what has been recorded, so a run of
// drawing with one pen writes one pen.
//
// What GDI cannot draw (gradients, transparency, opacity, perspective) Qt
// paints into an image for us (those features are not declared), and Qt
// draws opaque backgrounds behind dashes, hatches and text itself. Fills
// that pass through but still have no GDI brush (masked textures, Qt's dense
// patterns) are painted into an image here.
class EmfPaintEngine : public QPaintEngine {
public:
    explicit EmfPaintEngine(const EmfPageGeometry& geometry);
    ~EmfPaintEngine() override;

    bool begin(QPaintDevice* device) override;
    bool end() override;
    void updateState(const QPaintEngineState& state) override;
    Type type() const override { return QPaintEngine::User; }

    void drawRects(const QRectF* rects, int rectCount) override;
    void drawLines(const QLineF* lines, int lineCount) override;
    void drawPath(const QPainterPath& path) override;
    void drawPolygon(const QPointF* points, int pointCount, PolygonDrawMode mode) override;
    void drawPixmap(const QRectF& rect, const QPixmap& pixmap, const QRectF& source) override;
    void drawImage(const QRectF& rect, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags flags = Qt::AutoColor) override;
    void drawTextItem(const QPointF& origin, const QTextItem& item) override;

    // The finished metafile after end(); empty before.
    std::vector<uint8_t> TakeEmf() { return std::move(m_finished); }

private:
    // What the recorded device context holds now, starting from GDI's defaults.
    struct RecordedDc {
        QTransform world;
        uint32_t textColor = 0;
        uint32_t polyFillMode = 1; // ALTERNATE
        float miterLimit = 10;
        QPoint brushOrigin;
        bool clipped = false;
        QPainterPath clip; // device pixels
    };
    enum class Fill { None, Brush };

    void Append(std::vector<uint8_t> record) { m_document->Append(std::move(record)); }
    bool BeginShape(const QPainterPath& userShape, Fill fill);
    void AddShapeInk(const QPainterPath& userShape, const QPen& pen, const QTransform& transform);
    void AddInk(const QRectF& deviceRect);
    void RasterFill(const QPainterPath& userShape, const QBrush& brush);
    void WriteImage(const QRectF& target, const QImage& image, const QTransform& transform);
    void WritePathBracket(const QPainterPath& path);
    void FillAndStrokePath(const QPainterPath& path, bool fill, bool stroke);
    void WriteText(const QPointF& origin, const QTextItem& item);

    void UpdateClip(const QPaintEngineState& state);
    void SyncClip();
    void SyncTransform(const QTransform& transform);
    void SyncPen(const QPen& pen, const QTransform& transform);
    void SyncTextColor(const QColor& color);
    void SyncPolyFillMode(Qt::FillRule rule);
    void SyncBrushOrigin(const QTransform& transform);
    void SyncValue(uint32_t& recorded, uint32_t wanted, EmfRecordType type);

    EmfPageGeometry m_geometry;
    QPaintDevice* m_device = nullptr;
    std::unique_ptr<EmfDocument> m_document;
    std::unique_ptr<GdiObjectSelector> m_objects;
    RecordedDc m_recorded;
    TextDecorations m_decorations;
    std::vector<uint8_t> m_finished;

    // The clip the page asks for, in device pixels.
    QPainterPath m_clipPath;
    bool m_clipSet = false;
    bool m_clipEnabled = true;
};

} // namespace emf
