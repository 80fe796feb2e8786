// The preview window's print and print-setup commands: the viewer's own
// print setup for a loaded report, and the progress of a print in the status
// bar with a button that cancels it.
#include "preview/standard_preview.h"

#include "platform/app_services.h"
#include "preview/print_setup_dialog.h"
#include "preview/standard_preview_texts.h"
#include "printer/report_printer.h"

#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

using namespace printer;
using namespace platform;

namespace preview {

void TQRStandardPreview::PrintSetupClick() {
    if (m_reportPrinter != nullptr)
        m_reportPrinter->RunPrintSetup(this);
}

// A loaded report comes without a print setup of its own; the viewer's dialog
// takes its place. A handler the printer already has is left alone.
void TQRStandardPreview::BindPrintSetup() {
    if (m_reportPrinter == nullptr || m_reportPrinter->PrintSetupRequested)
        return;
    const QPointer<TQRStandardPreview> self(this);
    m_reportPrinter->PrintSetupRequested = [self](QObject*) {
        if (self != nullptr && self->m_reportPrinter != nullptr)
            RunPrintSetupDialog(*self->m_reportPrinter, self);
    };
}

void TQRStandardPreview::PrintClick() {
    if (m_reportPrinter == nullptr)
        return;
    const QPointer<TQRPrinter> printer(m_reportPrinter.data());
    const QPointer<TQRStandardPreview> self(this);
    m_printCancelled = false;
    ResetPrintProgress();
    // A window closed meanwhile takes its print with it: the job is dropped
    // before it reaches the spooler.
    printer->PagePrinted = [self](int32_t printed, int32_t pages) {
        if (self == nullptr || self->m_reportPrinter == nullptr)
            return false;
        self->QRPreviewProgressUpdate(self->QRPreview, static_cast<int>(int64_t(printed) * 100 / pages));
        return !self->m_printCancelled;
    };
    CancelPrintButton()->show();
    struct EndOfPrint {
        QPointer<TQRPrinter> printer;
        QPointer<TQRStandardPreview> window;
        ~EndOfPrint() {
            if (printer != nullptr)
                printer->PagePrinted = nullptr;
            if (window != nullptr) {
                window->m_cancelPrint->hide();
                window->ResetPrintProgress();
            }
        }
    } endOfPrint{printer, self};
    printer->PrintPages();
}

// A print starts and ends with an empty progress panel, also one cancelled
// or failed half-way, so that the next print counts from zero again.
void TQRStandardPreview::ResetPrintProgress() {
    m_shownProgress = 0;
    m_panels[0]->clear();
}

// Made at the first print and shown only while one runs.
QPushButton* TQRStandardPreview::CancelPrintButton() {
    if (m_cancelPrint == nullptr) {
        m_cancelPrint = new QPushButton(QString::fromUtf8(PreviewTexts::CancelPrint), StatusBar);
        m_cancelPrint->setObjectName(QStringLiteral("CancelPrint"));
        m_cancelPrint->setFocusPolicy(Qt::NoFocus);
        connect(m_cancelPrint, &QPushButton::clicked, this, [this] { m_printCancelled = true; });
        StatusBar->addPermanentWidget(m_cancelPrint);
    }
    return m_cancelPrint;
}

} // namespace preview
