#pragma once

#include "printer/export_filters.h"

#include <cstdint>
#include <functional>

namespace document {
class ReportDocument;
}

namespace printer {

// The PDF export format: the held document written as a vector PDF, every
// page at its own size and its text searchable, made as qrptool render makes
// one (PdfBook).
class PdfExportFilter : public ExportFilter {
public:
    using ExportFilter::ExportFilter;

    // Writes every page of a Complete document to FileName, which is replaced
    // only once the whole PDF is written. Raises EQRError naming the file when
    // a page cannot be read or drawn or the file cannot be written; a
    // document that is not Complete writes nothing.
    void Export(TQRPrinter& printer) override;

    // Called after each page written with the pages done and the page
    // count; false stops the export.
    using Progress = std::function<bool(int32_t done, int32_t total)>;
    // Writes every page of the document to FileName, on any thread that may
    // read the document. A temporary file beside FileName takes the pages
    // and replaces it once the PDF is whole; stopped or failed, the export
    // leaves FileName as it was and no temporary behind. Returns false when
    // stopped; raises as Export does.
    bool ExportDocument(document::ReportDocument& document, int32_t pageCount, const Progress& progress);
};

// The library's entry for the PDF format.
ExportFilterEntry PdfExportFilterEntry();

} // namespace printer
