/*
 * Holds the export formats in one shared list and turns them into a save dialog's filter text.
 */
#include "printer/export_filters.h"

#include "printer/pdf_export_filter.h"

namespace printer {

namespace {
const char* const ReportFileText = "Report file";
const char* const ReportFileExtension = "QRP";
} // namespace

TQRExportFilterLibrary::TQRExportFilterLibrary() : m_entries{PdfExportFilterEntry()} {}

QString TQRExportFilterLibrary::BuildSaveFilter() const {
    QString filter = QString::fromLatin1("%1(*.%2)|*.%2")
                         .arg(QLatin1String(ReportFileText), QLatin1String(ReportFileExtension));
    // Each entry adds a description and pattern pair, so a PDF entry appends "|PDF file
    // (*.PDF)|*.PDF" when its description is untranslated.
    for (const ExportFilterEntry& entry : m_entries)
        filter += QStringLiteral("|%1 (*.%2)|*.%2").arg(entry.Description, entry.Extension);
    return filter;
}

TQRExportFilterLibrary& ExportFilters() {
    // Built on the first call, then shared by all callers.
    static TQRExportFilterLibrary library;
    return library;
}

} // namespace printer
