#pragma once

#include "printer/export_filters.h"

namespace printer {

// The PDF export format: the held document written as a vector PDF, every
// page at its own size and its text searchable, made as qrptool render makes
// one (PdfBook).
class TQRPdfExportFilter : public TQRExportFilter {
public:
    using TQRExportFilter::TQRExportFilter;

    // Writes every page of a Complete document to FileName, which is replaced
    // only once the whole PDF is written. Raises EQRError naming the file when
    // a page cannot be read or drawn or the file cannot be written; a
    // document that is not Complete writes nothing.
    void Export(TQRPrinter& printer) override;
};

// The library's entry for the PDF format.
ExportFilterEntry PdfExportFilterEntry();

} // namespace printer
