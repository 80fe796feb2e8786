#include "printer/pdf_export_filter.h"

#include "emf/format/metafile.h"
#include "platform/exceptions.h"
#include "printer/pdf_book.h"
#include "printer/report_printer.h"

#include <QFile>
#include <QSaveFile>

using namespace emf;
using namespace platform;

namespace printer {

namespace {
std::string FileNameText(const QString& fileName) {
    return QFile::encodeName(fileName).toStdString();
}

// Writes every page of the printer's document into book; an error names the
// page and the file.
void AddPages(TQRPrinter& printer, PdfBook& book, const QString& fileName) {
    for (int32_t page = 1; page <= printer.TotalPages(); ++page) {
        try {
            const std::unique_ptr<TMetafile> metafile = printer.GetPageMetafile(page);
            if (metafile)
                book.AddPage(*metafile);
        } catch (const std::exception& error) {
            throw EQRError("Cannot export page " + std::to_string(page) + " to " + FileNameText(fileName) +
                           ": " + error.what());
        }
    }
}

[[noreturn]] void CannotWrite(const QString& fileName, const QSaveFile& file) {
    throw EQRError("Cannot write file " + FileNameText(fileName) + " (" + file.errorString().toStdString() +
                   ")");
}
} // namespace

void TQRPdfExportFilter::Export(TQRPrinter& printer) {
    if (printer.State() != PrinterState::Complete)
        return;
    // The PDF goes to a hidden file that replaces the old one only once it is
    // whole; an error leaves the old file as it was.
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly))
        CannotWrite(FileName, file);
    PdfBook book(file);
    AddPages(printer, book, FileName);
    book.Finish();
    if (!file.commit())
        CannotWrite(FileName, file);
}

ExportFilterEntry PdfExportFilterEntry() {
    return {[](const QString& fileName) { return std::make_unique<TQRPdfExportFilter>(fileName); },
            QStringLiteral("PDF file"), QStringLiteral("PDF")};
}

} // namespace printer
