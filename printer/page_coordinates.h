#pragma once

#include <cstdint>

namespace platform {
class TPrinter;
}

namespace printer {

// Converts tenths of a millimetre to output pixels: the scales (pixels per
// tenth) of the screen or the printer, and the unprintable strip at the left
// and top paper edge that positions are measured from. Results round to the
// nearest integer, halves to even.
class PageCoordinates {
public:
    int32_t OriginLeft() const { return m_originLeft; }
    int32_t OriginTop() const { return m_originTop; }
    long double XScale() const { return m_xScale; }
    long double YScale() const { return m_yScale; }

    void SetOrigin(int32_t left, int32_t top);
    void UseScreenScale();
    void UsePrinterScale(const platform::TPrinter& device);

    int32_t XPositionPixels(long double x) const;
    int32_t YPositionPixels(long double y) const;
    int32_t XPixels(long double x) const;
    int32_t YPixels(long double y) const;

private:
    int32_t m_originLeft = 0;
    int32_t m_originTop = 0;
    long double m_xScale = 1.0L;
    long double m_yScale = 1.0L;
};

} // namespace printer
