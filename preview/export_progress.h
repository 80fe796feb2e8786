#pragma once

class QWidget;

namespace printer {
class ExportFilter;
class TQRPrinter;
} // namespace printer

namespace preview {

// Runs an export from the preview window. A format that can write on a
// worker thread (the PDF) does so while a progress window over `window`
// counts the pages and offers to cancel; the window goes on painting.
// Cancelled, the export leaves no file. Errors reach the caller once the
// worker has ended. Any other format exports on the spot.
void ExportWithProgress(QWidget* window, printer::TQRPrinter& printer, printer::ExportFilter& filter);

} // namespace preview
