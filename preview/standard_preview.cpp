#include "preview/standard_preview.h"

#include "platform/app_services.h"
#include "preview/preview_control.h"
#include "preview/preview_image.h"
#include "preview/preview_keys.h"
#include "preview/preview_shortcuts.h"
#include "preview/report_file_dialog.h"
#include "preview/standard_preview_texts.h"
#include "preview/view_tools.h"
#include "printer/report_printer.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QToolButton>
#include <QWindow>

using namespace printer;
using namespace emf;
using namespace platform;

namespace preview {

namespace {
constexpr QSize DesignSize(652, 579);
constexpr int ProgressStep = 5;
} // namespace

TQRStandardPreview::TQRStandardPreview(QWidget* owner, TQRPrinter* reportPrinter)
    : QWidget(owner, Qt::Window), m_reportPrinter(reportPrinter) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromUtf8(PreviewTexts::Caption));
    resize(DesignSize);
    // Restored, the window sits in the middle of the screen.
    move(screen()->availableGeometry().center() - rect().center());
    CreateControls();
    new PreviewShortcuts(this);
    new ViewTools(this);
    connect(QRPreview, &TQRPreview::PageShown, this, &TQRStandardPreview::RefreshStatus);
    QRPreview->OnPageAvailable = [this](TQRPreview* sender, int pageNum) {
        QRPreviewPageAvailable(sender, pageNum);
    };
    QRPreview->OnProgressUpdate = [this](TQRPreview* sender, int progress) {
        QRPreviewProgressUpdate(sender, progress);
    };
    // As the window description sets them: the page is ignored while no
    // printer is attached, the zoom lays the blank page out.
    QRPreview->SetPageNumber(1);
    QRPreview->SetZoom(100);

    setWindowState(Qt::WindowMaximized);
    QRPreview->SetReportPrinter(reportPrinter);
    if (!reportPrinter->DocumentTitle.isEmpty())
        setWindowTitle(reportPrinter->DocumentTitle);
    m_shownProgress = 0;
    // The button of the zoom in force: the page opens at real size.
    Zoom100->setChecked(true);
    if (reportPrinter->State() == PrinterState::Complete) {
        Print->setEnabled(true);
        PrintSetup->setEnabled(true);
    }
    BindPrintSetup();
    BindExport();
}

TQRStandardPreview::~TQRStandardPreview() = default;

void TQRStandardPreview::ShowWithStatus() {
    show();
    RefreshStatus();
}

// The total comes from the printer attached to the preview control and reads 0 when there is none.
void TQRStandardPreview::RefreshStatus() {
    const TQRPrinter* printer = QRPreview->ReportPrinter();
    const int totalPages = printer != nullptr ? printer->TotalPages() : 0;
    m_panels[1]->setText(
        QString::fromUtf8(PreviewTexts::PageOf).arg(QRPreview->PageNumber()).arg(totalPages));
}

// The events run here may close and delete this window. The local QPointer is tested first, so
// m_reportPrinter is not read from a deleted object; after false the caller must not touch any
// member.
bool TQRStandardPreview::LetPendingMessagesRun() {
    const QPointer<TQRStandardPreview> self(this);
    ProcessPendingMessages();
    return self != nullptr && m_reportPrinter != nullptr;
}

void TQRStandardPreview::ZoomToFitClick() {
    if (LetPendingMessagesRun())
        QRPreview->ZoomKeepingPlace([this] { QRPreview->FitPage(); });
}

void TQRStandardPreview::ZoomTo100Click() {
    if (LetPendingMessagesRun())
        QRPreview->ZoomKeepingPlace([this] { QRPreview->SetZoom(100); });
}

void TQRStandardPreview::ZoomToWidthClick() {
    if (LetPendingMessagesRun())
        QRPreview->ZoomKeepingPlace([this] { QRPreview->FitWidth(); });
}

void TQRStandardPreview::FirstPageClick() {
    QRPreview->SetPageNumber(1);
    RefreshStatus();
}

// No bounds are checked here: from page 1 this passes 0. RefreshStatus then shows the page the
// control really holds.
void TQRStandardPreview::PrevPageClick() {
    QRPreview->SetPageNumber(QRPreview->PageNumber() - 1);
    RefreshStatus();
}

void TQRStandardPreview::NextPageClick() {
    QRPreview->SetPageNumber(QRPreview->PageNumber() + 1);
    RefreshStatus();
}

void TQRStandardPreview::LastPageClick() {
    if (m_reportPrinter != nullptr)
        QRPreview->SetPageNumber(m_reportPrinter->TotalPages());
    RefreshStatus();
}

void TQRStandardPreview::ExitClick() {
    close();
}

void TQRStandardPreview::FormKeyDown(int key, Qt::KeyboardModifiers shift) {
    switch (PreviewKeyActionFor(key, shift, QGuiApplication::mouseButtons())) {
    case PreviewKeyAction::Exit:
        ExitClick();
        break;
    case PreviewKeyAction::FirstPage:
        FirstPageClick();
        break;
    case PreviewKeyAction::PreviousPage:
        PrevPageClick();
        break;
    case PreviewKeyAction::NextPage:
        NextPageClick();
        break;
    case PreviewKeyAction::LastPage:
        LastPageClick();
        break;
    case PreviewKeyAction::None:
        break;
    }
}

void TQRStandardPreview::QRPreviewPageAvailable(TQRPreview*, int) {
    RefreshStatus();
    if (m_reportPrinter != nullptr && m_reportPrinter->State() == PrinterState::Complete) {
        PrintSetup->setEnabled(true);
        Print->setEnabled(true);
    }
}

// Shows the percentage in steps of at least 5 and empties the panel at the
// start and the end of a run.
void TQRStandardPreview::QRPreviewProgressUpdate(TQRPreview*, int progress) {
    // From 0, a progress of 4 writes nothing, 5 writes "5%", 9 writes nothing and 12 writes "12%";
    // the next text then needs at least 17.
    if (progress >= m_shownProgress + ProgressStep) {
        m_panels[0]->setText(QString::fromUtf8(PreviewTexts::Percent).arg(progress));
        m_shownProgress = progress;
    }
    if (progress == 0 || progress == 100)
        m_panels[0]->clear();
}

// The host may destroy the report printer while it hears of the close; the
// window does not touch the printer after that call (a destroyed printer
// detaches the preview control itself).
void TQRStandardPreview::FormClose() {
    TQRPrinter* printer = m_reportPrinter.data();
    // Cleared before the printer is told, so slots that run during that call find no printer, and
    // a second close does not notify it again.
    m_reportPrinter.clear();
    if (printer != nullptr)
        printer->ClosePreviewWindow(this);
    emit Closed();
}

void TQRStandardPreview::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

void TQRStandardPreview::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FitToolBar();
    QRPreview->ApplyZoom();
}

// Keys reach the native window before any control; watching it lets the
// window see each key once, whichever control has the focus.
void TQRStandardPreview::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The native window does not exist while the constructor runs, so the filter is installed
    // here. Showing the window again does not install it twice.
    if (QWindow* window = windowHandle())
        window->installEventFilter(this);
}

bool TQRStandardPreview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched == windowHandle()) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        // Esc closes the window, but WA_DeleteOnClose deletes it later through the event loop, so
        // the object is still alive for the base call below, whose false result lets the key
        // travel on.
        RunGuarded([&] { FormKeyDown(key->key(), key->modifiers()); });
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace preview
