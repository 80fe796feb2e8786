/*
 * Stands in for a printing system by drawing each page into an image and logging the calls. The
 * base class checks the state and then calls the hooks here: DoBeginDoc adds a job and opens its
 * first page, DoNewPage swaps pages, and DoEndDoc or DoAbort closes the last one and marks the
 * job. Page sizes come from PaperMillimetres and the selected printer's resolution and offsets,
 * read when a page is opened.
 */
#include "platform/device/recording_printer.h"

#include "platform/exceptions.h"

#include <QPageSize>

#include <cmath>

namespace platform {

namespace {
// The paper as laid out by the device mode, in millimetres.
QSizeF ModePaperMillimetres(const DEVMODE& mode) {
    QSizeF size(mode.dmPaperWidth / 10.0, mode.dmPaperLength / 10.0);
    const QPageSize::PageSizeId id = QPageSize::id(mode.dmPaperSize);
    // A recognised paper code overrides the measured size: code 9 gives A4, 210 by 297 mm,
    // whatever the width and length fields hold.
    if (mode.dmPaperSize != DMPAPER_USER && id != QPageSize::Custom)
        size = QPageSize(id).size(QPageSize::Millimeter);
    // A zero or negative side counts as empty, so a mode without usable measures falls back to A4.
    if (size.isEmpty())
        size = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
    return mode.dmOrientation == DMORIENT_LANDSCAPE ? size.transposed() : size;
}

int ToPixels(double millimetres, int pixelsPerInch) {
    // For example, 210 mm at 100 pixels per inch is 826.77, rounded to 827.
    return static_cast<int>(std::lround(millimetres / 25.4 * pixelsPerInch));
}
} // namespace

RecordingPrinter::RecordingPrinter(std::vector<RecordedPrinterInfo> printers, int defaultIndex)
    : m_printers(std::move(printers)), m_defaultIndex(defaultIndex) {
    // Called here rather than in the base constructor because it needs this class's overrides and
    // its printer list; the log is then cleared so that the initial selection does not show up as
    // a call.
    SetPrinterIndex(-1);
    m_calls.clear();
}

RecordingPrinter::~RecordingPrinter() {
    if (m_painter)
        m_painter->end();
}

QStringList RecordingPrinter::Printers() const {
    QStringList names;
    for (const auto& printer : m_printers)
        names << printer.Name;
    return names;
}

const RecordedPrinterInfo& RecordingPrinter::Current() const {
    // With no printer selected, the defaults of RecordedPrinterInfo keep the device metrics
    // defined.
    static const RecordedPrinterInfo none;
    return PrinterIndex() >= 0 ? m_printers.at(PrinterIndex()) : none;
}

const RecordedPrinterInfo* RecordingPrinter::Find(const QString& device) const {
    for (const auto& printer : m_printers)
        if (printer.Name == device)
            return &printer;
    return nullptr;
}

int RecordingPrinter::GetDeviceCaps(int index) const {
    const RecordedPrinterInfo& info = Current();
    const QSizeF paper = PaperMillimetres();
    switch (index) {
    case LOGPIXELSX:
        return info.ResolutionX;
    case LOGPIXELSY:
        return info.ResolutionY;
    case PHYSICALWIDTH:
        return ToPixels(paper.width(), info.ResolutionX);
    case PHYSICALHEIGHT:
        return ToPixels(paper.height(), info.ResolutionY);
    case PHYSICALOFFSETX:
        return info.OffsetX;
    case PHYSICALOFFSETY:
        return info.OffsetY;
    default:
        return 0;
    }
}

QSizeF RecordingPrinter::PaperMillimetres() const {
    return m_pagePaper.isEmpty() ? ModePaperMillimetres(DeviceMode()) : m_pagePaper;
}

int RecordingPrinter::PageWidth() const {
    // The offset is taken off both edges: 827 pixels with an offset of 10 leave 807.
    return GetDeviceCaps(PHYSICALWIDTH) - 2 * GetDeviceCaps(PHYSICALOFFSETX);
}

int RecordingPrinter::PageHeight() const {
    return GetDeviceCaps(PHYSICALHEIGHT) - 2 * GetDeviceCaps(PHYSICALOFFSETY);
}

bool RecordingPrinter::GetPrinterDriver(const QString& device, QString& driverPath) const {
    const RecordedPrinterInfo* info = Find(device);
    if (info == nullptr || info->DriverPath.isEmpty())
        return false;
    driverPath = info->DriverPath;
    return true;
}

int RecordingPrinter::DeviceCapabilities(const QString& device, const QString&, int capability,
                                         uint16_t* output, const DEVMODE*) const {
    const RecordedPrinterInfo* info = Find(device);
    if (info == nullptr || capability != DC_PAPERS || info->PapersFail)
        return -1;
    // The caller's buffer must hold every code; a first call with a null output gives the count to
    // allocate.
    if (output != nullptr)
        std::copy(info->Papers.begin(), info->Papers.end(), output);
    return static_cast<int>(info->Papers.size());
}

void RecordingPrinter::DescribePrinter(int index, QString& driver, QString& port) const {
    driver = m_printers.at(index).Driver;
    port = m_printers.at(index).Port;
}

DEVMODE RecordingPrinter::DriverDefaultMode(int index) const {
    return m_printers.at(index).DefaultMode;
}

void RecordingPrinter::DeviceModeChanged() {
    m_calls << QStringLiteral("SetPrinter");
}

void RecordingPrinter::DoBeginDoc() {
    m_calls << QStringLiteral("BeginDoc");
    RecordedJob job;
    job.Title = Title();
    job.Device = Current().Name;
    // A copy, so later mode changes leave the recorded job as it was printed.
    job.Mode = DeviceMode();
    m_jobs->push_back(std::move(job));
    OpenPage();
}

void RecordingPrinter::DoNewPage() {
    m_calls << QStringLiteral("NewPage");
    // The painter must end before OpenPage adds an image, since growing the vector can move the
    // one it draws on.
    ClosePage();
    OpenPage();
}

void RecordingPrinter::DoEndDoc() {
    m_calls << QStringLiteral("EndDoc");
    ClosePage();
    m_jobs->back().Ended = true;
}

void RecordingPrinter::DoAbort() {
    m_calls << QStringLiteral("Abort");
    ClosePage();
    m_jobs->back().Aborted = true;
}

void RecordingPrinter::DoStartPage() {
    // Only logged, because DoBeginDoc and DoNewPage have already opened the page.
    m_calls << QStringLiteral("StartPage");
}

QPainter* RecordingPrinter::DoCanvas() {
    return m_painter.get();
}

void RecordingPrinter::OpenPage() {
    // At least one pixel each way, so the painter has a real image even when the offsets use up
    // the paper.
    QImage page(std::max(1, PageWidth()), std::max(1, PageHeight()), QImage::Format_RGB32);
    page.fill(Qt::white);
    auto& pages = m_jobs->back().Pages;
    pages.push_back(std::move(page));
    // Draws directly into the stored image, so what is painted needs no copying when the page
    // closes.
    m_painter = std::make_unique<QPainter>(&pages.back());
}

void RecordingPrinter::ClosePage() {
    if (m_painter) {
        m_painter->end();
        m_painter.reset();
    }
}

} // namespace platform
