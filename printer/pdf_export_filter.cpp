#include "printer/pdf_export_filter.h"

#include "emf/format/metafile.h"
#include "platform/exceptions.h"
#include "printer/pdf_book.h"
#include "printer/report_printer.h"
#include "storage/page_list.h"

#include <QFile>
#include <QSaveFile>

namespace {
std::string FileNameText(const QString& fileName) {
    return QFile::encodeName(fileName).toStdString();
}

QByteArray DocumentPdf(TQRPrinter& printer, const QString& fileName) {
    PdfBook book(printer.Pages().FileHeader().CreatedAt);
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
    return book.Finish();
}
} // namespace

void TQRPdfExportFilter::Export(TQRPrinter& printer) {
    if (printer.State() != PrinterState::Complete)
        return;
    const QByteArray pdf = DocumentPdf(printer, FileName);
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit())
        throw EQRError("Cannot write file " + FileNameText(FileName) + " (" +
                       file.errorString().toStdString() + ")");
}

ExportFilterEntry PdfExportFilterEntry() {
    return {[](const QString& fileName) { return std::make_unique<TQRPdfExportFilter>(fileName); },
            QStringLiteral("PDF file"), QStringLiteral("PDF")};
}
