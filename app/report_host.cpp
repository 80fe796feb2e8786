#include "app/report_host.h"

#include "platform/window_messages.h"

using namespace printer;
using namespace platform;

namespace app {

namespace {
// Ends a printer on the way out, also when a handler run before fails.
struct ReleaseOnExit {
    TQRPrinter* printer;
    ~ReleaseOnExit() { printer->Release(); }
};
} // namespace

TQRReport::TQRReport(QObject* owner) : QObject(owner) {
    setObjectName(QStringLiteral("QRReport1"));
}

TQRReport::~TQRReport() {
    ReleasePrinter();
}

void TQRReport::ReleasePrinter() {
    if (TQRPrinter* printer = m_printer.data()) {
        m_printer.clear();
        printer->Release();
    }
}

void TQRReport::PrepareReportPrinter() {
    ReleasePrinter();
    // Creation lets pending messages through when printers are installed.
    auto* printer = new TQRPrinter();
    m_printer = printer;
    // A printer whose end waits for its own operation may outlive the host.
    const QPointer<TQRReport> host(this);
    printer->PrintFinished = [host](TQRPrinter* sender) {
        if (host && host->AfterPrint)
            host->AfterPrint(sender);
    };
    printer->PreviewClosed = [host](TQRPrinter* sender) {
        if (host && host->AfterPreview)
            host->AfterPreview(sender);
    };
    printer->OutputTarget = OutputTarget::ToMetafile;
    printer->HostReport = this;
    printer->DocumentTitle = ReportTitle;
    m_producing = true;
    try {
        RunEmptyReport(*printer);
    } catch (...) {
        m_producing = false;
        throw;
    }
    m_producing = false;
    // Messages processed during the run may have ended the printer.
    if (m_printer)
        m_printer->FromFile = true;
}

// What a generation run over a report without bands or data does to its
// printer: the design settings go in through the setters, and one empty page
// is produced (an empty report still prints) into a document in memory.
void TQRReport::RunEmptyReport(TQRPrinter& printer) {
    const QPointer<TQRPrinter> alive(&printer);
    printer.SelectPrinter(PrinterSettings.SelectedPrinter);
    if (!alive)
        return;
    printer.SetPaperSize(PrinterSettings.PaperSize);
    printer.SetOrientation(PrinterSettings.Orientation);
    printer.SetCopies(PrinterSettings.Copies);
    printer.SetOutputBin(PrinterSettings.OutputBin);
    printer.FirstPage = PrinterSettings.FirstPage;
    printer.LastPage = PrinterSettings.LastPage;
    printer.DocumentTitle = ReportTitle;
    printer.SetCompression(Compression);
    printer.StartDocument();
    printer.NewPage();
    printer.FinishDocument();
}

bool TQRReport::event(QEvent* event) {
    if (event->type() == MessageEvent::EventType()) {
        const auto* message = static_cast<const MessageEvent*>(event);
        if (message->Msg == WM_QR_PREVIEWCLOSING) {
            PreviewClosing(reinterpret_cast<TQRPrinter*>(message->LParam));
            return true;
        }
    }
    return QObject::event(event);
}

// The preview of the host's printer is closing: the host lets the printer go,
// which closes the saved-report file. While the host is still producing, the
// document is cancelled instead. A message about another printer is ignored.
void TQRReport::PreviewClosing(TQRPrinter* printer) {
    if (printer == nullptr || printer != m_printer.data())
        return;
    if (m_producing) {
        printer->CancelJob();
        return;
    }
    m_printer.clear();
    {
        const ReleaseOnExit release{printer};
        if (printer->PreviewOpen())
            printer->SetPreviewOpen(false);
    }
    emit PrinterReleased();
}

TQRMForm::TQRMForm(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("QRMForm"));
    setWindowTitle(QStringLiteral("QRMForm"));
    QRReport1 = new TQRReport(this);
    // Nothing uses a host again once its preview has closed.
    connect(QRReport1, &TQRReport::PrinterReleased, this, &QObject::deleteLater);
}

} // namespace app
