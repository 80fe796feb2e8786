#pragma once

class QWidget;
namespace printer {
class TQRPrinter;
}

namespace preview {

// The viewer's print setup: the platform's print dialog (Qt's, over CUPS)
// opened with the report printer's current choices (printer, page range,
// copies, two-sided printing, orientation, printing to a PDF file), which it
// stores back into the report printer for the next print when the user
// confirms. Cancel changes nothing.
void RunPrintSetupDialog(printer::TQRPrinter& printer, QWidget* parent);

} // namespace preview
