#pragma once

#include "platform/device/device_mode.h"

#include <QSizeF>
#include <QString>
#include <QStringList>

#include <cstdint>

class QPainter;

namespace platform {

// The printer-device object: the installed printers, the one selected with its
// device mode, and one print job at a time on it. This base keeps the
// selection, the device mode and the job state; a subclass supplies the
// printing system (the CUPS one, or the recording double of the tests).
//
// Errors are raised as EPrinter: an index outside the printer list, a device
// name the list does not hold, a job call in the wrong state.
class TPrinter {
public:
    TPrinter() = default;
    virtual ~TPrinter() = default;
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    // The installed printers, by name.
    virtual QStringList Printers() const = 0;
    // Reads the installed printers again (the print system may have come
    // back, or gone, since); without a valid selection the default printer
    // is selected.
    void ReloadPrinters();
    // Why Printers() is empty: the print system's own failure when it has
    // one, else that no printer is installed.
    virtual QString NoPrinterReason() const;

    // The selected printer's place in Printers(); -1 only when none is
    // installed. Setting -1 selects the system's default printer; any other
    // index outside the list raises EPrinter. A new selection loads the
    // driver's default device mode.
    int PrinterIndex() const { return m_index; }
    void SetPrinterIndex(int index);

    // The current device's names and its device mode. The mode pointer stays
    // valid for the life of this object; changes made through it are the
    // caller's business until handed back with SetPrinter.
    void GetPrinter(QString& device, QString& driver, QString& port, DEVMODE*& mode);
    // Selects the named device and makes `mode` current for the next job; with
    // no mode the driver's default device mode is loaded again.
    void SetPrinter(const QString& device, const QString& driver, const QString& port, const DEVMODE* mode);
    const DEVMODE& DeviceMode() const { return m_mode; }

    // A file that receives the next jobs as a PDF instead of the printer;
    // empty for the printer. A new selection keeps it.
    const QString& OutputFileName() const { return m_outputFileName; }
    void SetOutputFileName(const QString& fileName) { m_outputFileName = fileName; }

    // Print job.
    const QString& Title() const { return m_title; }
    void SetTitle(const QString& title) { m_title = title; }
    void BeginDoc();
    // Ends the current page and starts the next one.
    void NewPage();
    void EndDoc();
    // Discards the running job.
    void Abort();
    bool Printing() const { return m_printing; }
    bool Aborted() const { return m_aborted; }
    // The paper of the pages from the next one on (of the job's first page
    // when called before BeginDoc): a size in millimetres as the page stands,
    // laid landscape when wider than long. An empty size, and the end of each
    // job, go back to the device mode's paper.
    void SetPagePaper(const QSizeF& millimetres);
    // Starts a page on the device when none is open (the job's first page and
    // every NewPage open one already).
    void StartPage();

    // The current page's drawing surface, in printer pixels with (0, 0) at the
    // printable area's top left; none while no job runs.
    QPainter* Canvas();
    // The printable area in printer pixels.
    virtual int PageWidth() const = 0;
    virtual int PageHeight() const = 0;
    // LOGPIXELSX/Y, PHYSICALWIDTH/HEIGHT, PHYSICALOFFSETX/Y of the current
    // device and mode; 0 for any other index.
    virtual int GetDeviceCaps(int index) const = 0;

    // Spooler queries by device name. GetPrinterDriver gives the driver's
    // path and returns false when the printer cannot be opened or reports no
    // driver. DeviceCapabilities with DC_PAPERS returns the number of paper
    // codes and, when `output` is given, stores them there; -1 on failure.
    virtual bool GetPrinterDriver(const QString& device, QString& driverPath) const = 0;
    virtual int DeviceCapabilities(const QString& device, const QString& port, int capability,
                                   uint16_t* output, const DEVMODE* mode) const = 0;

protected:
    // Subclasses call SetPrinterIndex(-1) at the end of their constructor so
    // that a new object starts on the default printer.
    virtual int DefaultPrinterIndex() const = 0;
    virtual void DescribePrinter(int index, QString& driver, QString& port) const = 0;
    virtual DEVMODE DriverDefaultMode(int index) const = 0;
    virtual void DoReloadPrinters() {}
    // The selection or the device mode changed; no job is running.
    virtual void DeviceModeChanged() {}

    virtual void DoBeginDoc() = 0;
    virtual void DoNewPage() = 0;
    virtual void DoEndDoc() = 0;
    virtual void DoAbort() = 0;
    virtual void DoStartPage() = 0;
    virtual void DoSetPagePaper(const QSizeF& millimetres) = 0;
    virtual QPainter* DoCanvas() = 0;

private:
    void CheckPrinting(bool expected) const;
    void Select(int index, const DEVMODE* mode);

    int m_index = -1;
    DEVMODE m_mode;
    QString m_title;
    QString m_outputFileName;
    bool m_printing = false;
    bool m_aborted = false;
};

} // namespace platform
