/*
 * A paint device and engine that accept painting calls and discard them, so a QPainter can run
 * without producing output. The device owns its engine and hands it out through paintEngine(),
 * while metric() answers Qt's questions about size and resolution from the stored size and a fixed
 * 72 dpi.
 */
#include "emf/player/null_paint_device.h"

#include <QPaintEngine>

namespace emf {

namespace {

class NullPaintEngine : public QPaintEngine {
public:
    // Claiming every feature keeps QPainter from emulating missing ones, work that would be thrown
    // away here.
    NullPaintEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawTextItem(const QPointF&, const QTextItem&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    Type type() const override { return QPaintEngine::User; }
};

constexpr int Dpi = 72;

} // namespace

NullPaintDevice::NullPaintDevice(QSize size) : m_size(size), m_engine(std::make_unique<NullPaintEngine>()) {}

// Defined here because the header only forward-declares QPaintEngine, and unique_ptr needs the
// complete type to delete it.
NullPaintDevice::~NullPaintDevice() = default;

QPaintEngine* NullPaintDevice::paintEngine() const {
    return m_engine.get();
}

int NullPaintDevice::metric(PaintDeviceMetric metric) const {
    switch (metric) {
    case PdmWidth:
        return m_size.width();
    case PdmHeight:
        return m_size.height();
    case PdmWidthMM:
        // Pixels to millimetres in integers, 25.4 being written as 254 / 10; the fraction is
        // dropped, so 100 pixels give 25400 / 720 = 35.
        return m_size.width() * 254 / (10 * Dpi);
    case PdmHeightMM:
        return m_size.height() * 254 / (10 * Dpi);
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return Dpi;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(QPaintDevice::devicePixelRatioFScale());
    }
    return 0;
}

} // namespace emf
