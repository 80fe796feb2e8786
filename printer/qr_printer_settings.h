#pragma once

#include "printer/paper_tables.h"

#include <cstdint>

namespace printer {

// The printer choices a host report carries and copies into its report
// printer before it produces a document.
struct TQRPrinterSettings {
    int32_t Copies = 1;
    bool Duplex = false;
    TPrinterOrientation Orientation = poPortrait;
    TQRBin OutputBin = TQRBin::Auto;
    TQRPaperSize PaperSize = TQRPaperSize::Letter;
    // -1: the system's default printer.
    int32_t SelectedPrinter = -1;
    // 0: unbounded (from the first page, to the last page).
    int32_t FirstPage = 0;
    int32_t LastPage = 0;
};

} // namespace printer
