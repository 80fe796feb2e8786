/*
 * Owns the printer device and its settings, and works out the paper a document is laid out on. The
 * settings are attached to the device only once a printer is listed, either at construction or
 * later through FindPrinters. Until then SelectPrinter does nothing and the settings keep their
 * initial values.
 */
#include "printer/report_paper.h"

#include "platform/app_services.h"
#include "platform/device/application_printer.h"
#include "platform/device/printer_device.h"
#include "printer/printer_settings.h"

#include <cmath>

using namespace platform;

namespace printer {

namespace {
// A length in whole units of 4 mm, truncated toward zero.
int64_t FourMillimetreUnits(long double millimetres) {
    // Truncation makes the match coarse: 210 by 297 mm becomes 52 by 74 units, and so does 209 by
    // 296.
    return static_cast<int64_t>(std::trunc(millimetres / 4));
}
} // namespace

ReportPaper::ReportPaper()
    : m_device(CreateDevicePrinter()), m_settings(std::make_unique<TPrinterSettings>()),
      m_printerAvailable(!m_device->Printers().isEmpty()) {
    if (!m_printerAvailable)
        return;
    m_settings->SetSourcePrinter(m_device.get());
    ProcessPendingMessages();
}

bool ReportPaper::FindPrinters() {
    // Once a printer has been found, the list is not loaded again.
    if (m_printerAvailable)
        return true;
    m_device->ReloadPrinters();
    m_printerAvailable = !m_device->Printers().isEmpty();
    if (m_printerAvailable)
        m_settings->SetSourcePrinter(m_device.get());
    return m_printerAvailable;
}

// Defined here because the header only declares the two owned types, and unique_ptr needs them
// complete to delete them. The settings, declared last, go before the device they point to.
ReportPaper::~ReportPaper() = default;

int32_t ReportPaper::WidthTenths() const {
    return m_settings->Orientation() == poPortrait ? m_settings->SheetWidth() : m_settings->SheetLength();
}

int32_t ReportPaper::LengthTenths() const {
    return m_settings->Orientation() == poPortrait ? m_settings->SheetLength() : m_settings->SheetWidth();
}

void ReportPaper::SelectPrinter(int index) {
    if (!m_printerAvailable)
        return;
    m_device->SetPrinterIndex(index);
    // The mode is reset after the index is set, so that it belongs to the new printer, and before
    // the read, which replaces the earlier choices.
    ResetDeviceMode(*m_device);
    m_settings->ReadFromDevice();
}

void ReportPaper::GuessFromPage(long double widthMm, long double heightMm) {
    const int64_t width = FourMillimetreUnits(widthMm);
    const int64_t height = FourMillimetreUnits(heightMm);
    for (size_t row = 0; row < PaperDimensions.size(); ++row) {
        // Size values start one above the table rows, because Default comes before them.
        const auto size = static_cast<TQRPaperSize>(row + 1);
        const int64_t tableWidth = FourMillimetreUnits(PaperDimensions[row].Width);
        const int64_t tableLength = FourMillimetreUnits(PaperDimensions[row].Length);
        if (width == tableWidth && height == tableLength) {
            m_settings->SetPaperSize(size);
            m_settings->SetOrientation(poPortrait);
        }
        if (height == tableWidth && width == tableLength) {
            m_settings->SetPaperSize(size);
            m_settings->SetOrientation(poLandscape);
        }
    }
}

} // namespace printer
