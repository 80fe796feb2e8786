#pragma once

#include "emf/recorder/emf_page_geometry.h"
#include "emf/recorder/emf_paint_engine.h"

#include <QPaintDevice>

#include <memory>

namespace emf {

// A page to paint on with QPainter that records EMF: its size is the page in
// pixels and its resolution the reference device's, so fonts given in points
// come out at the size they have on that screen.
class EmfPaintDevice : public QPaintDevice {
public:
    EmfPaintDevice(int widthPixels, int heightPixels, int pixelsPerInch);
    ~EmfPaintDevice() override;

    QPaintEngine* paintEngine() const override { return m_engine.get(); }

    // The recorded metafile once the painter has ended; empty before.
    std::vector<uint8_t> TakeEmf() { return m_engine->TakeEmf(); }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    EmfPageGeometry m_geometry;
    std::unique_ptr<EmfPaintEngine> m_engine;
};

} // namespace emf
