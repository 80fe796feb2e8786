/*
 * Turns tenths of a millimetre into pixels with one scale per axis, taken from the screen or a
 * printer; a scale must be chosen first, or one tenth counts as one pixel.
 */
#include "printer/page_coordinates.h"

#include "platform/app_services.h"
#include "platform/device/printer_device.h"
#include "printer/paper_tables.h"

using namespace platform;

namespace printer {

void PageCoordinates::SetOrigin(int32_t left, int32_t top) {
    m_originLeft = left;
    m_originTop = top;
}

void PageCoordinates::UseScreenScale() {
    // An inch is 254 tenths: at 96 pixels per inch, 100 tenths give 37.8, rounded to 38.
    m_yScale = ScreenPixelsPerInch() / 254.0L;
    m_xScale = m_yScale;
}

void PageCoordinates::UsePrinterScale(const TPrinter& device) {
    m_xScale = device.GetDeviceCaps(LOGPIXELSX) / 254.0L;
    m_yScale = device.GetDeviceCaps(LOGPIXELSY) / 254.0L;
}

int32_t PageCoordinates::XPositionPixels(long double x) const {
    // The origin is in tenths too, so it comes off before scaling.
    return RoundHalfEven((x - m_originLeft) * m_xScale);
}

int32_t PageCoordinates::YPositionPixels(long double y) const {
    return RoundHalfEven((y - m_originTop) * m_yScale);
}

int32_t PageCoordinates::XPixels(long double x) const {
    return RoundHalfEven(x * m_xScale);
}

int32_t PageCoordinates::YPixels(long double y) const {
    return RoundHalfEven(y * m_yScale);
}

} // namespace printer
