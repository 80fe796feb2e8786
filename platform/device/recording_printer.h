#pragma once

#include "platform/device/printer_device.h"

#include <QImage>
#include <QPainter>

#include <memory>
#include <vector>

namespace platform {

// One printer the recording double offers, with what its driver reports.
struct RecordedPrinterInfo {
    QString Name = QStringLiteral("Recorder");
    QString Driver = QStringLiteral("Recording Driver");
    QString Port = QStringLiteral("FILE:");
    // Empty: the driver information cannot be read.
    QString DriverPath = QStringLiteral("/usr/lib/printers/recorder.drv");
    // DC_PAPERS codes; PapersFail makes the query fail (-1).
    std::vector<uint16_t> Papers = {1, 5, 9, 256};
    bool PapersFail = false;
    // The driver's default device mode (A4 portrait, every field declared).
    DEVMODE DefaultMode = {DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COPIES |
                               DM_DEFAULTSOURCE | DM_DUPLEX,
                           DMORIENT_PORTRAIT,
                           9,
                           2970,
                           2100,
                           1,
                           DMBIN_AUTO,
                           DMDUP_SIMPLEX};
    int ResolutionX = 100;
    int ResolutionY = 100;
    // Unprintable strip at each paper edge, in printer pixels.
    int OffsetX = 0;
    int OffsetY = 0;
};

// A printed (or discarded) job: each page is the image it was drawn into, the
// size of the printable area, white before drawing.
struct RecordedJob {
    QString Title;
    QString Device;
    DEVMODE Mode;
    std::vector<QImage> Pages;
    bool Ended = false;
    bool Aborted = false;
};

// The printer-device double: configurable printers, resolution and paper;
// records every call and every job. Physical paper size follows the device
// mode (paper code through the Windows paper table, DMPAPER_USER or an
// unknown code through dmPaperWidth/Length, landscape exchanged), or the
// page's own paper while one is set.
class RecordingPrinter : public TPrinter {
public:
    explicit RecordingPrinter(std::vector<RecordedPrinterInfo> printers = {RecordedPrinterInfo{}},
                              int defaultIndex = 0);
    ~RecordingPrinter() override;

    QStringList Printers() const override;
    int PageWidth() const override;
    int PageHeight() const override;
    int GetDeviceCaps(int index) const override;
    bool GetPrinterDriver(const QString& device, QString& driverPath) const override;
    int DeviceCapabilities(const QString& device, const QString& port, int capability, uint16_t* output,
                           const DEVMODE* mode) const override;

    // Every call on the device, in order: "SetPrinter" (each new selection or
    // device mode), "BeginDoc", "NewPage", "StartPage", "EndDoc", "Abort".
    const QStringList& Calls() const { return m_calls; }
    const std::vector<RecordedJob>& Jobs() const { return *m_jobs; }
    // The same record, kept alive for whoever holds it after the device is
    // gone (a report printer destroys its device with itself).
    std::shared_ptr<const std::vector<RecordedJob>> SharedJobs() const { return m_jobs; }
    int CountCalls(const QString& name) const { return static_cast<int>(m_calls.count(name)); }
    // Reconfigures a printer (for instance between reads of the settings).
    RecordedPrinterInfo& Info(int index) { return m_printers.at(index); }

protected:
    int DefaultPrinterIndex() const override { return m_defaultIndex; }
    void DescribePrinter(int index, QString& driver, QString& port) const override;
    DEVMODE DriverDefaultMode(int index) const override;
    void DeviceModeChanged() override;

    void DoBeginDoc() override;
    void DoNewPage() override;
    void DoEndDoc() override;
    void DoAbort() override;
    void DoStartPage() override;
    QPainter* DoCanvas() override;
    void DoSetPagePaper(const QSizeF& millimetres) override { m_pagePaper = millimetres; }

private:
    // The paper as laid out, in millimetres: the page's own, or the device
    // mode's.
    QSizeF PaperMillimetres() const;
    const RecordedPrinterInfo& Current() const;
    const RecordedPrinterInfo* Find(const QString& device) const;
    void OpenPage();
    void ClosePage();

    std::vector<RecordedPrinterInfo> m_printers;
    int m_defaultIndex;
    QStringList m_calls;
    std::shared_ptr<std::vector<RecordedJob>> m_jobs = std::make_shared<std::vector<RecordedJob>>();
    std::unique_ptr<QPainter> m_painter;
    QSizeF m_pagePaper;
};

} // namespace platform
