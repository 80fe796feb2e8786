/*
 * Answers QPainter's questions about size and resolution from the same clamped geometry that the
 * paint engine records with, so layout and records agree.
 */
#include "emf/recorder/emf_paint_device.h"

#include <cmath>

using namespace platform;

namespace emf {

// m_geometry is declared before m_engine and so is initialised first; the engine is built from the
// finished geometry.
EmfPaintDevice::EmfPaintDevice(int widthPixels, int heightPixels, int pixelsPerInch)
    : m_geometry(MakePageGeometry(widthPixels, heightPixels, pixelsPerInch)),
      m_engine(std::make_unique<EmfPaintEngine>(m_geometry)) {}

EmfPaintDevice::~EmfPaintDevice() = default;

int EmfPaintDevice::metric(PaintDeviceMetric metric) const {
    // At 96 pixels per inch, 816 pixels are 215.9 mm and are reported as 216.
    const double millimetresPerPixel = 25.4 / m_geometry.pixelsPerInch;
    switch (metric) {
    case PdmWidth:
        return m_geometry.widthPixels;
    case PdmHeight:
        return m_geometry.heightPixels;
    case PdmWidthMM:
        return int(std::lround(m_geometry.widthPixels * millimetresPerPixel));
    case PdmHeightMM:
        return int(std::lround(m_geometry.heightPixels * millimetresPerPixel));
    case PdmNumColors:
        return 0x7FFFFFFF;
    case PdmDepth:
        return 24;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return m_geometry.pixelsPerInch;
    case PdmDevicePixelRatio:
        return 1;
    // Qt reads this ratio as fixed point, so a ratio of 1 is the scale factor itself.
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    }
    return 0;
}

} // namespace emf
