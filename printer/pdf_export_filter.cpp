#include "printer/pdf_export_filter.h"

#include "document/report_document.h"
#include "emf/format/metafile.h"
#include "platform/exceptions.h"
#include "printer/pdf_book.h"
#include "printer/report_printer.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

using namespace emf;
using namespace platform;

namespace printer {

namespace {
// Writes pages 1..pageCount of the document into book, reporting each; an
// error names the page and the file. False when progress stopped it.
bool AddPages(document::ReportDocument& document, int32_t pageCount, PdfBook& book, const QString& fileName,
              const PdfExportFilter::Progress& progress) {
    for (int32_t page = 1; page <= pageCount; ++page) {
        try {
            const std::unique_ptr<TMetafile> metafile = document.Page(page);
            if (metafile)
                book.AddPage(*metafile);
        } catch (const std::exception& error) {
            throw EQRError(
                QCoreApplication::translate("printer::PdfExportFilter", "Cannot export page %1 to %2: %3")
                    .arg(page)
                    .arg(fileName, QString::fromStdString(error.what()))
                    .toStdString());
        }
        if (progress && !progress(page, pageCount))
            return false;
    }
    return true;
}

[[noreturn]] void CannotWrite(const QString& fileName, const QSaveFile& file) {
    throw EQRError(QCoreApplication::translate("printer::PdfExportFilter", "Cannot write file %1 (%2)")
                       .arg(fileName, file.errorString())
                       .toStdString());
}
} // namespace

void PdfExportFilter::Export(TQRPrinter& printer) {
    if (printer.State() == PrinterState::Complete)
        ExportDocument(*printer.SharedDocument(), printer.TotalPages(), {});
}

bool PdfExportFilter::ExportDocument(document::ReportDocument& document, int32_t pageCount,
                                     const Progress& progress) {
    // The PDF goes to a hidden file that replaces the old one only once it is
    // whole; an error or a stop removes it and leaves the old file as it was.
    QSaveFile file(FileName);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        CannotWrite(FileName, file);
    PdfBook book(file);
    if (!AddPages(document, pageCount, book, FileName, progress)) {
        file.cancelWriting();
        return false;
    }
    book.Finish();
    if (!file.commit())
        CannotWrite(FileName, file);
    return true;
}

ExportFilterEntry PdfExportFilterEntry() {
    return {[](const QString& fileName) { return std::make_unique<PdfExportFilter>(fileName); },
            QCoreApplication::translate("printer::PdfExportFilter", "PDF file"), QStringLiteral("PDF")};
}

} // namespace printer
