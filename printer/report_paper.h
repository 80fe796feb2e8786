#pragma once

#include "printer/paper_tables.h"

#include <memory>

namespace platform {
class TPrinter;
}

namespace printer {

class TPrinterSettings;

// The report printer's own printer-device object with its settings: whether
// any printer is installed, which one is selected, and the paper a document
// is laid out on (as laid out: width and length exchanged in landscape).
class ReportPaper {
public:
    // Starts on the system's default printer and, when one is installed,
    // reads it and lets the application process its pending messages once.
    ReportPaper();
    ~ReportPaper();
    ReportPaper(const ReportPaper&) = delete;
    ReportPaper& operator=(const ReportPaper&) = delete;

    bool PrinterAvailable() const { return m_printerAvailable; }
    // Without a printer so far, asks the print system again (it may have
    // been down when this object was made); true once a printer is there.
    bool FindPrinters();
    platform::TPrinter& Device() { return *m_device; }
    const platform::TPrinter& Device() const { return *m_device; }
    TPrinterSettings& Settings() { return *m_settings; }
    const TPrinterSettings& Settings() const { return *m_settings; }

    int32_t WidthTenths() const;
    int32_t LengthTenths() const;

    // Selects the printer at `index` (-1: the system's default) with its
    // driver's default device mode and reads it; nothing without printers.
    void SelectPrinter(int index);

    // Walks the paper table in order for a page of this size: each row whose
    // size, in whole units of 4 mm, matches the page upright and then turned
    // assigns size and orientation through the settings, which ignore what
    // the device does not support. A later match overrides an earlier one.
    void GuessFromPage(long double widthMm, long double heightMm);

private:
    std::unique_ptr<platform::TPrinter> m_device;
    std::unique_ptr<TPrinterSettings> m_settings;
    bool m_printerAvailable = false;
};

} // namespace printer
