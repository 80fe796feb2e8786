#pragma once

#include "platform/device/printer_device.h"

#include <memory>

class QPrinter;

namespace platform {

class CupsJob;

// The printer-device object over the system's printing (Qt PrintSupport on
// CUPS). The printer list and default come from the print system; the device
// mode maps onto QPrinter settings: paper codes through QPageSize's Windows
// ids (DMPAPER_USER as a custom size in tenths of a millimetre), sources
// through QPrinter::PaperSource, copies, duplex and orientation. Resolution,
// physical paper size and offsets are the printer's, in its device pixels.
// A job is spooled to a PDF and queued when it ends (see CupsJob), so that an
// aborted job never reaches the printer. The paper source stays in the device
// mode only: CUPS queues name their trays freely, so it is not passed on.
// The spooler is asked first with bounded waits (platform::CupsServer), so a
// spooler that is down or silent leaves the list empty, with the reason,
// instead of holding the caller.
class CupsPrinter : public TPrinter {
public:
    CupsPrinter();
    ~CupsPrinter() override;

    QStringList Printers() const override;
    QString NoPrinterReason() const override;
    int PageWidth() const override;
    int PageHeight() const override;
    int GetDeviceCaps(int index) const override;
    bool GetPrinterDriver(const QString& device, QString& driverPath) const override;
    int DeviceCapabilities(const QString& device, const QString& port, int capability, uint16_t* output,
                           const DEVMODE* mode) const override;

protected:
    int DefaultPrinterIndex() const override;
    void DescribePrinter(int index, QString& driver, QString& port) const override;
    DEVMODE DriverDefaultMode(int index) const override;
    void DoReloadPrinters() override;
    void DeviceModeChanged() override;

    void DoBeginDoc() override;
    void DoNewPage() override;
    void DoEndDoc() override;
    void DoAbort() override;
    void DoStartPage() override {}
    QPainter* DoCanvas() override;
    void DoSetPagePaper(const QSizeF& millimetres) override;

private:
    QStringList m_names;
    QString m_defaultName;
    QString m_problem;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<CupsJob> m_job;
};

} // namespace platform
