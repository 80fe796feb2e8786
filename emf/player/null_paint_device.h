#pragma once

#include <QPaintDevice>

#include <memory>

class QPaintEngine;

namespace emf {

// A paint device that draws nothing, for playing a page only to follow it
// (its text runs) at the cost of the playback alone.
class NullPaintDevice : public QPaintDevice {
public:
    explicit NullPaintDevice(QSize size);
    ~NullPaintDevice() override;

    QPaintEngine* paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize m_size;
    std::unique_ptr<QPaintEngine> m_engine;
};

} // namespace emf
