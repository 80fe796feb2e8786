#pragma once

class QWidget;
class TQRPrinter;

// The viewer's print setup: the platform's print dialog (Qt's, over CUPS)
// opened with the report printer's current choices (printer, page range,
// copies, two-sided printing, orientation, printing to a PDF file), which it
// stores back into the report printer for the next print when the user
// confirms. Cancel changes nothing.
void RunPrintSetupDialog(TQRPrinter& printer, QWidget* parent);
