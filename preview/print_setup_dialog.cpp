/*
 * Lets the user change a report printer's settings through Qt's print dialog. The current choices
 * are copied into a temporary QPrinter, the dialog edits that, and the result is copied back only
 * on acceptance, so cancelling leaves the report printer untouched. Nothing is printed here.
 */
#include "preview/print_setup_dialog.h"

#include "platform/device/printer_device.h"
#include "printer/report_printer.h"

#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

using namespace printer;
using namespace platform;

namespace preview {

namespace {
// An index outside the list, such as -1, yields an empty name, which makes RunPrintSetupDialog
// start from the system's default printer.
QString SelectedPrinterName(const TPrinter& device) {
    const QStringList names = device.Printers();
    const int index = device.PrinterIndex();
    return index >= 0 && index < names.size() ? names.at(index) : QString();
}

void ShowChoices(TQRPrinter& printer, QPrinter& shown) {
    const TPrinter& device = printer.DevicePrinter();
    if (!device.OutputFileName().isEmpty()) {
        shown.setOutputFormat(QPrinter::PdfFormat);
        shown.setOutputFileName(device.OutputFileName());
    }
    shown.setCopyCount(std::max(1, printer.DeviceSettings().Copies()));
    shown.setDuplex(printer.DeviceSettings().Duplex() ? QPrinter::DuplexAuto : QPrinter::DuplexNone);
    shown.setPageOrientation(printer.Orientation() == poLandscape ? QPageLayout::Landscape
                                                                  : QPageLayout::Portrait);
    // Zero marks an open end. In a report of 12 pages, first 3 and last 0 show as 3 to 12, and
    // first 0 and last 5 as 1 to 5; with both zero no range is set.
    if (printer.FirstPage != 0 || printer.LastPage != 0) {
        shown.setPrintRange(QPrinter::PageRange);
        shown.setFromTo(std::max(1, printer.FirstPage),
                        printer.LastPage != 0 ? printer.LastPage : printer.TotalPages());
    }
}

// A printer chosen anew starts from its own device defaults; the paper the
// report was recognised on stays.
void SelectPrinter(TQRPrinter& printer, const QString& name) {
    const int index = printer.DevicePrinter().Printers().indexOf(name);
    // An unknown name changes nothing, and picking the current printer again returns early so that
    // its settings are not reset to defaults.
    if (index < 0 || index == printer.DevicePrinter().PrinterIndex())
        return;
    // The paper must be read before SelectPrinter and written back after it; the measures go last,
    // so the saved width and length have the final say over SetPaperSize.
    const TQRPaperSize paper = printer.PaperSize();
    const int32_t width = printer.SheetWidth();
    const int32_t length = printer.SheetLength();
    printer.SelectPrinter(index);
    printer.SetPaperSize(paper);
    printer.SetSheetWidth(width);
    printer.SetSheetLength(length);
}

void StoreChoices(const QPrinter& chosen, TQRPrinter& printer) {
    // A PDF format without a file name does not count as printing to a file. When it does count,
    // the selected device is left alone.
    const bool toFile = chosen.outputFormat() == QPrinter::PdfFormat && !chosen.outputFileName().isEmpty();
    if (!toFile)
        SelectPrinter(printer, chosen.printerName());
    printer.DevicePrinter().SetOutputFileName(toFile ? chosen.outputFileName() : QString());
    printer.SetCopies(chosen.copyCount());
    // Both long-edge and short-edge duplex are stored as plain true, so the next dialog shows them
    // as automatic.
    printer.DeviceSettings().SetDuplex(chosen.duplex() != QPrinter::DuplexNone);
    printer.SetOrientation(chosen.pageLayout().orientation() == QPageLayout::Landscape ? poLandscape
                                                                                       : poPortrait);
    const bool range = chosen.printRange() == QPrinter::PageRange;
    // Two zeros are what ShowChoices reads as no range, so leaving the range option clears an
    // earlier one.
    printer.FirstPage = range ? chosen.fromPage() : 0;
    printer.LastPage = range ? chosen.toPage() : 0;
}
} // namespace

void RunPrintSetupDialog(TQRPrinter& printer, QWidget* parent) {
    const QString current = SelectedPrinterName(printer.DevicePrinter());
    QPrinter shown(current.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(current));
    ShowChoices(printer, shown);
    QPrintDialog dialog(&shown, parent);
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                      QAbstractPrintDialog::PrintShowPageSize);
    // A report without pages still gets the range 1 to 1.
    dialog.setMinMax(1, std::max(1, printer.TotalPages()));
    // The dialog runs its own event loop, during which the report printer may be destroyed; the
    // QPointer then turns null and the choices are dropped.
    const QPointer<TQRPrinter> alive(&printer);
    if (dialog.exec() == QDialog::Accepted && alive)
        StoreChoices(shown, printer);
}

} // namespace preview
