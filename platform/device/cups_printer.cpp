/*
 * Presents CUPS queues, as Qt describes them, through the Windows-style device interface of
 * TPrinter. Choosing a printer or changing its mode rebuilds a QPrinter, which then serves as the
 * one source for measurements and page layout. It does not print itself: starting a document
 * copies its settings into a CupsJob, which takes the drawing until the document ends or is
 * aborted. Calls that can wait on the spooler are preceded by a bounded CupsServer query when the
 * list or the mode changes.
 */
#include "platform/device/cups_printer.h"

#include "platform/device/cups_job.h"
#include "platform/device/cups_server.h"
#include "platform/exceptions.h"

#include <QCoreApplication>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <array>
#include <cmath>
#include <utility>

namespace platform {

namespace {
// Windows paper-source codes and the print system's sources.
const std::array<std::pair<int16_t, QPrinter::PaperSource>, 13> SourceCodes = {{
    {1, QPrinter::OnlyOne},
    {2, QPrinter::Lower},
    {3, QPrinter::Middle},
    {4, QPrinter::Manual},
    {5, QPrinter::Envelope},
    {6, QPrinter::EnvelopeManual},
    {7, QPrinter::Auto},
    {8, QPrinter::Tractor},
    {9, QPrinter::SmallFormat},
    {10, QPrinter::LargeFormat},
    {11, QPrinter::LargeCapacity},
    {14, QPrinter::Cassette},
    {15, QPrinter::FormSource},
}};

QPrinter::PaperSource SourceFor(int16_t code) {
    for (const auto& [windowsCode, source] : SourceCodes)
        if (windowsCode == code)
            return source;
    // Codes missing from the table fall back to automatic choice instead of failing.
    return QPrinter::Auto;
}

// Vertical duplex turns the sheet on its long edge, horizontal on its short edge. Any other code
// prints one side; DuplexCode is the way back.
QPrinter::DuplexMode DuplexFor(int16_t code) {
    switch (code) {
    case DMDUP_VERTICAL:
        return QPrinter::DuplexLongSide;
    case DMDUP_HORIZONTAL:
        return QPrinter::DuplexShortSide;
    default:
        return QPrinter::DuplexNone;
    }
}

int16_t DuplexCode(QPrinter::DuplexMode mode) {
    switch (mode) {
    case QPrinter::DuplexLongSide:
        return DMDUP_VERTICAL;
    case QPrinter::DuplexShortSide:
        return DMDUP_HORIZONTAL;
    default:
        return DMDUP_SIMPLEX;
    }
}

// Device modes count in tenths of a millimetre: 215.9 mm becomes 2159. The 16-bit result can hold
// at most 3276.7 mm.
int16_t Tenths(qreal millimetres) {
    return static_cast<int16_t>(std::lround(millimetres * 10));
}

// The paper a device mode asks for; invalid when it names none.
QPageSize PageSizeFor(const DEVMODE& mode) {
    // A standard paper code wins if Qt knows it. An unknown code comes back as Custom and drops
    // through to the size test, which accepts only DMPAPER_USER, so it ends as an invalid size.
    if ((mode.dmFields & DM_PAPERSIZE) != 0 && mode.dmPaperSize != DMPAPER_USER) {
        const QPageSize::PageSizeId id = QPageSize::id(mode.dmPaperSize);
        if (id != QPageSize::Custom)
            return QPageSize(id);
    }
    // Width 1000 and length 1500 give paper of 100 by 150 mm. ExactMatch keeps Qt from swapping it
    // for a standard size close by.
    const QSizeF custom(mode.dmPaperWidth / 10.0, mode.dmPaperLength / 10.0);
    if (mode.dmPaperSize == DMPAPER_USER && !custom.isEmpty())
        return QPageSize(custom, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageSize();
}

void ApplyMode(QPrinter& printer, const DEVMODE& mode) {
    // With an invalid size the printer keeps the paper it has. The other settings are likewise
    // touched only when their bit in dmFields is set.
    const QPageSize pageSize = PageSizeFor(mode);
    if (pageSize.isValid())
        printer.setPageSize(pageSize);
    if ((mode.dmFields & DM_ORIENTATION) != 0) {
        printer.setPageOrientation(mode.dmOrientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape
                                                                            : QPageLayout::Portrait);
    }
    if ((mode.dmFields & DM_COPIES) != 0)
        printer.setCopyCount(std::max<int>(1, mode.dmCopies));
    // Only the low byte selects the source: 0x0107 is looked up as 7 and gives Auto.
    if ((mode.dmFields & DM_DEFAULTSOURCE) != 0)
        printer.setPaperSource(SourceFor(static_cast<int16_t>(mode.dmDefaultSource & 0xFF)));
    if ((mode.dmFields & DM_DUPLEX) != 0)
        printer.setDuplex(DuplexFor(mode.dmDuplex));
}
} // namespace

CupsPrinter::CupsPrinter() {
    // During construction this virtual call runs the version in this class. It comes first because
    // the methods that take a printer index look it up in m_names.
    DoReloadPrinters();
    SetPrinterIndex(-1);
}

// The print system's own list, once the spooler has shown that it answers.
void CupsPrinter::DoReloadPrinters() {
    m_names.clear();
    m_defaultName.clear();
    m_problem.clear();
    try {
        // If the spooler does not answer, this raises before Qt is asked for its list. The names
        // then stay empty and the message becomes the text of NoPrinterReason.
        for (const platform::PrintQueue& queue : platform::CupsServer().Queues())
            if (queue.IsDefault)
                m_defaultName = queue.Name;
        m_names = QPrinterInfo::availablePrinterNames();
    } catch (const EPrinter& error) {
        m_problem = QString::fromStdString(error.what());
    }
}

QString CupsPrinter::NoPrinterReason() const {
    return m_problem.isEmpty() ? TPrinter::NoPrinterReason() : m_problem;
}

CupsPrinter::~CupsPrinter() = default;

QStringList CupsPrinter::Printers() const {
    return m_names;
}

int CupsPrinter::DefaultPrinterIndex() const {
    // The default comes from CUPS and the names from Qt, so a default that Qt does not list gives
    // -1, as does having none.
    return static_cast<int>(m_names.indexOf(m_defaultName));
}

void CupsPrinter::DescribePrinter(int index, QString& driver, QString& port) const {
    const QPrinterInfo info = QPrinterInfo::printerInfo(m_names.at(index));
    driver = info.makeAndModel();
    port = info.location();
}

DEVMODE CupsPrinter::DriverDefaultMode(int index) const {
    // The index must lie within m_names, since at() does not tolerate one outside it.
    const QPrinterInfo info = QPrinterInfo::printerInfo(m_names.at(index));
    DEVMODE mode;
    mode.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_DEFAULTSOURCE;
    if (info.supportsCustomPageSizes())
        mode.dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
    // A queue with a single duplex mode leaves no choice, so the duplex bit is set only from two
    // modes up.
    if (info.supportedDuplexModes().size() > 1)
        mode.dmFields |= DM_DUPLEX;
    QPageSize paper = info.defaultPageSize();
    if (!paper.isValid())
        paper = QPageSize(QPageSize::A4);
    // The size is filled in beside the code, so paper without a Windows code is still described.
    // A4 gives 2100 by 2970.
    mode.dmPaperSize = static_cast<int16_t>(paper.windowsId());
    mode.dmPaperWidth = Tenths(paper.size(QPageSize::Millimeter).width());
    mode.dmPaperLength = Tenths(paper.size(QPageSize::Millimeter).height());
    mode.dmDefaultSource = DMBIN_AUTO;
    mode.dmDuplex = DuplexCode(info.defaultDuplexMode());
    return mode;
}

void CupsPrinter::DeviceModeChanged() {
    // Dropped before anything can raise: if the spooler query below fails, no printer with the old
    // mode remains, measurements read 0 and DoBeginDoc refuses to start.
    m_printer.reset();
    if (PrinterIndex() < 0)
        return;
    // Reading the queue's driver waits on the spooler without a bound.
    platform::CupsServer().Queues();
    const QPrinterInfo info = QPrinterInfo::printerInfo(m_names.at(PrinterIndex()));
    // A new QPrinter starts from the queue's own defaults, so settings of the previous mode cannot
    // linger where the new mode leaves a bit unset.
    m_printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    ApplyMode(*m_printer, DeviceMode());
}

int CupsPrinter::GetDeviceCaps(int index) const {
    if (!m_printer)
        return 0;
    const QRectF paper = m_printer->paperRect(QPrinter::DevicePixel);
    const QRectF page = m_printer->pageRect(QPrinter::DevicePixel);
    switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY:
        return m_printer->resolution();
    case PHYSICALWIDTH:
        return qRound(paper.width());
    case PHYSICALHEIGHT:
        return qRound(paper.height());
    case PHYSICALOFFSETX:
        // The offset is the unprintable margin: paper starting at 0 and a printable area starting
        // at 100 give 100 pixels.
        return qRound(page.left() - paper.left());
    case PHYSICALOFFSETY:
        return qRound(page.top() - paper.top());
    default:
        return 0;
    }
}

int CupsPrinter::PageWidth() const {
    return m_printer ? qRound(m_printer->pageRect(QPrinter::DevicePixel).width()) : 0;
}

int CupsPrinter::PageHeight() const {
    return m_printer ? qRound(m_printer->pageRect(QPrinter::DevicePixel).height()) : 0;
}

bool CupsPrinter::GetPrinterDriver(const QString& device, QString& driverPath) const {
    if (!m_names.contains(device))
        return false;
    // CUPS has no driver path to offer, so the make and model stands in for it; an empty one
    // counts as failure.
    driverPath = QPrinterInfo::printerInfo(device).makeAndModel();
    return !driverPath.isEmpty();
}

// Meant to be called twice: with a null output for the count, then with a buffer of at least that
// many entries, as the copy does not check its size. Unknown devices and capabilities other than
// DC_PAPERS give -1.
int CupsPrinter::DeviceCapabilities(const QString& device, const QString&, int capability, uint16_t* output,
                                    const DEVMODE*) const {
    if (capability != DC_PAPERS || !m_names.contains(device))
        return -1;
    std::vector<uint16_t> codes;
    for (const QPageSize& size : QPrinterInfo::printerInfo(device).supportedPageSizes()) {
        const auto code = static_cast<uint16_t>(size.windowsId());
        // Sizes without a Windows code are left out, and sizes sharing a code are reported once.
        if (code != 0 && std::find(codes.begin(), codes.end(), code) == codes.end())
            codes.push_back(code);
    }
    if (output != nullptr)
        std::copy(codes.begin(), codes.end(), output);
    return static_cast<int>(codes.size());
}

void CupsPrinter::DoBeginDoc() {
    if (!m_printer)
        throw EPrinter(
            QCoreApplication::translate("platform::TPrinter", "Printer selected is not valid").toStdString());
    CupsJob::Options options;
    options.Printer = m_names.at(PrinterIndex());
    options.Title = Title();
    options.Layout = m_printer->pageLayout();
    // This is the resolution GetDeviceCaps reports, so positions computed from it fit the job's
    // painter.
    options.Resolution = m_printer->resolution();
    options.Copies = m_printer->copyCount();
    options.Duplex = m_printer->duplex();
    options.OutputFile = OutputFileName();
    m_job = std::make_unique<CupsJob>(std::move(options));
}

void CupsPrinter::DoNewPage() {
    // The layout is read at this moment, so paper set through DoSetPagePaper must be set before
    // this call to apply to the new page.
    m_job->NewPage(m_printer->pageLayout());
}

// A page of its own size keeps the printer's unprintable margins.
void CupsPrinter::DoSetPagePaper(const QSizeF& millimetres) {
    if (!m_printer)
        return;
    // An empty size ends the special paper and brings back what the device mode asks for.
    if (millimetres.isEmpty()) {
        ApplyMode(*m_printer, DeviceMode());
        return;
    }
    // Qt describes paper upright and keeps the turn separately: 297 by 210 mm becomes 210 by 297
    // in landscape. FuzzyMatch lets a size slightly off a standard one count as that standard
    // size.
    const bool landscape = millimetres.width() > millimetres.height();
    const QSizeF upright = landscape ? millimetres.transposed() : millimetres;
    m_printer->setPageSize(QPageSize(upright, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch));
    m_printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void CupsPrinter::DoEndDoc() {
    // Taken out of m_job first, so that the job is gone and its temporary file removed even when
    // Submit raises.
    const std::unique_ptr<CupsJob> job = std::move(m_job);
    job->Submit();
}

void CupsPrinter::DoAbort() {
    m_job->Discard();
    m_job.reset();
}

QPainter* CupsPrinter::DoCanvas() {
    // The painter belongs to the job: it exists only between DoBeginDoc and DoEndDoc or DoAbort,
    // and must not be kept beyond that.
    return m_job->Painter();
}

} // namespace platform
