/*
 * Keeps the selection, the device mode and the printing flag in step around the hooks a subclass
 * supplies. A new selection goes through Select, which settles the mode before telling the
 * subclass. Job calls check the flag first and then pass to the matching Do hook, so selecting and
 * BeginDoc need an idle device, while NewPage, StartPage, EndDoc and Abort need a running job.
 */
#include "platform/device/printer_device.h"

#include "platform/exceptions.h"

#include <QCoreApplication>

namespace platform {

namespace {
// These texts are only marked here; Refuse looks them up when it throws, so its context string
// must match the one in the marks.
const char* const IndexError = QT_TRANSLATE_NOOP("platform::TPrinter", "Printer index out of range");
const char* const InvalidPrinter = QT_TRANSLATE_NOOP("platform::TPrinter", "Printer selected is not valid");
const char* const NoDefaultPrinter =
    QT_TRANSLATE_NOOP("platform::TPrinter", "There is no default printer currently selected");
const char* const PrintingInProgress = QT_TRANSLATE_NOOP("platform::TPrinter", "Printing in progress");
const char* const NotPrinting = QT_TRANSLATE_NOOP("platform::TPrinter", "Printer is not currently printing");

// In the language of the catalogue the program installed, if any.
[[noreturn]] void Refuse(const char* message) {
    throw EPrinter(QCoreApplication::translate("platform::TPrinter", message).toStdString());
}
} // namespace

QString TPrinter::NoPrinterReason() const {
    return QCoreApplication::translate("platform::TPrinter", "no printer is installed");
}

void TPrinter::SetPrinterIndex(int index) {
    CheckPrinting(false);
    const int count = static_cast<int>(Printers().size());
    if (index == -1) {
        index = DefaultPrinterIndex();
        // With two printers, a default index of 5 becomes 0; with no printers the result is -1 and
        // Select loads a blank DEVMODE.
        if (index < 0 || index >= count)
            index = count > 0 ? 0 : -1;
    } else if (index < 0 || index >= count) {
        Refuse(IndexError);
    }
    Select(index, nullptr);
}

void TPrinter::ReloadPrinters() {
    CheckPrinting(false);
    // The name is kept because an index may point at another printer once the list is read again.
    const QString selected = m_index >= 0 ? Printers().value(m_index) : QString();
    DoReloadPrinters();
    const int index = selected.isEmpty() ? -1 : static_cast<int>(Printers().indexOf(selected));
    // A printer that is still listed keeps its current mode, and DeviceModeChanged is not called.
    if (index < 0)
        SetPrinterIndex(-1);
    else
        m_index = index;
}

void TPrinter::GetPrinter(QString& device, QString& driver, QString& port, DEVMODE*& mode) {
    if (m_index < 0)
        Refuse(NoDefaultPrinter);
    device = Printers().at(m_index);
    DescribePrinter(m_index, driver, port);
    mode = &m_mode;
}

void TPrinter::SetPrinter(const QString& device, const QString&, const QString&, const DEVMODE* mode) {
    CheckPrinting(false);
    const int index = static_cast<int>(Printers().indexOf(device));
    if (index < 0)
        Refuse(InvalidPrinter);
    Select(index, mode);
}

void TPrinter::Select(int index, const DEVMODE* mode) {
    m_index = index;
    if (mode != nullptr)
        m_mode = *mode;
    else
        m_mode = index >= 0 ? DriverDefaultMode(index) : DEVMODE{};
    DeviceModeChanged();
}

void TPrinter::BeginDoc() {
    CheckPrinting(false);
    if (m_index < 0)
        Refuse(NoDefaultPrinter);
    m_aborted = false;
    DoBeginDoc();
    // Set only after the hook returns, so a throwing DoBeginDoc leaves the device idle.
    m_printing = true;
}

void TPrinter::NewPage() {
    CheckPrinting(true);
    DoNewPage();
}

void TPrinter::EndDoc() {
    CheckPrinting(true);
    // Cleared before the hook, so a failed DoEndDoc still leaves the device ready for another job;
    // the page paper is reset on both paths.
    m_printing = false;
    try {
        DoEndDoc();
    } catch (...) {
        DoSetPagePaper({});
        throw;
    }
    DoSetPagePaper({});
}

void TPrinter::Abort() {
    CheckPrinting(true);
    m_printing = false;
    m_aborted = true;
    DoAbort();
    DoSetPagePaper({});
}

void TPrinter::SetPagePaper(const QSizeF& millimetres) {
    DoSetPagePaper(millimetres);
}

void TPrinter::StartPage() {
    CheckPrinting(true);
    DoStartPage();
}

QPainter* TPrinter::Canvas() {
    return m_printing ? DoCanvas() : nullptr;
}

void TPrinter::CheckPrinting(bool expected) const {
    if (m_printing != expected)
        Refuse(expected ? NotPrinting : PrintingInProgress);
}

} // namespace platform
