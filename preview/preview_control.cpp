#include "preview/preview_control.h"

#include "platform/window_messages.h"
#include "preview/preview_image.h"
#include "printer/report_printer.h"

#include <QEvent>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

using namespace printer;
using namespace emf;
using namespace platform;

namespace preview {

namespace {
// Without a report printer the page is laid out as the first paper size of
// the paper table (Letter, 215.9 x 279.4 mm), one pixel per millimetre at 100 %.
constexpr double UnattachedPageWidth = 215.9;
constexpr double UnattachedPageLength = 279.4;
// The image is this much wider and taller than the page: frame and shadow.
constexpr int FramePixels = 4;
constexpr int ScrollStep = 20;

int RoundHalfEven(double value) {
    return static_cast<int>(std::nearbyint(value));
}

// The zoom at which `pageSize` takes `percent` % of `controlSize`. A page
// without size or a result far beyond the range gives a value the zoom
// setter ignores (0, or one past the largest zoom).
int FitZoom(double controlSize, double pageSize, int percent) {
    if (!(pageSize > 0))
        return 0;
    const double zoom = std::nearbyint(controlSize / pageSize * percent);
    return zoom > TQRPreview::MaxZoom ? TQRPreview::MaxZoom + 1 : static_cast<int>(zoom);
}
} // namespace

TQRPreview::TQRPreview(QWidget* owner) : QAbstractScrollArea(owner) {
    setFrameShape(QFrame::NoFrame);
    viewport()->setBackgroundRole(QPalette::Window);
    m_pageImage = new TQRPreviewImage(viewport());
    horizontalScrollBar()->setTracking(true);
    verticalScrollBar()->setTracking(true);
    horizontalScrollBar()->setSingleStep(ScrollStep);
    verticalScrollBar()->setSingleStep(ScrollStep);
    resize(250, 250);
}

TQRPreview::~TQRPreview() {
    Detach();
}

void TQRPreview::SetReportPrinter(TQRPrinter* printer) {
    Detach();
    m_reportPrinter = printer;
    m_pageImage->SetReportPrinter(printer);
    if (printer != nullptr) {
        printer->PreviewClient = this;
        printer->SetPreviewOpen(true);
    }
    SetPageNumber(1);
    m_pageImage->ShowPage(1);
    viewport()->update();
}

// Lets go of the printer, clearing its link back only when it points here.
void TQRPreview::Detach() {
    TQRPrinter* printer = m_reportPrinter.data();
    m_reportPrinter.clear();
    m_pageImage->SetReportPrinter(nullptr);
    if (printer != nullptr && printer->PreviewClient.data() == static_cast<QObject*>(this)) {
        printer->SetPreviewOpen(false);
        printer->PreviewClient.clear();
    }
}

void TQRPreview::SetPageNumber(int n) {
    if (n == m_pageNumber && m_pageImage->PageReady())
        return;
    if (n <= 0 || m_reportPrinter == nullptr || n > m_reportPrinter->TotalPages())
        return;
    m_pageImage->ShowPage(n);
    m_pageNumber = n;
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
}

void TQRPreview::SetZoom(int zoom) {
    if (zoom < MinZoom || zoom > MaxZoom)
        return;
    m_zoomMode = zmFixed;
    m_zoom = zoom;
    ApplyZoom();
}

void TQRPreview::ApplyZoom() {
    int imageWidth = 0;
    int imageHeight = 0;
    if (m_reportPrinter != nullptr) {
        imageWidth =
            m_reportPrinter->XPixels(m_reportPrinter->PaperWidthTenths() / 100.0 * m_zoom) + FramePixels;
        imageHeight =
            m_reportPrinter->YPixels(m_reportPrinter->PaperLengthTenths() / 100.0 * m_zoom) + FramePixels;
    } else {
        imageWidth = RoundHalfEven(UnattachedPageWidth / 100 * m_zoom) + FramePixels;
        imageHeight = RoundHalfEven(UnattachedPageLength / 100 * m_zoom) + FramePixels;
    }
    m_imageOrigin = QPoint(imageWidth < width() ? (width() - imageWidth) / 2 : 0,
                           imageHeight < height() ? (height() - imageHeight) / 2 : 0);
    m_pageImage->resize(imageWidth, imageHeight);
    UpdateScrollRanges();
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    PlaceImage();
}

void TQRPreview::FitPage() {
    const int zx = FitZoom(width(), PaperWidthPixels(), 95);
    const int zy = FitZoom(height(), PaperLengthPixels(), 95);
    SetZoom(std::min(zx, zy));
    m_zoomMode = zmFitPage;
}

// With a printer the page takes 90 % of the width, without one 95 %.
void TQRPreview::FitWidth() {
    SetZoom(FitZoom(width(), PaperWidthPixels(), m_reportPrinter != nullptr ? 90 : 95));
    ApplyZoom();
    m_zoomMode = zmFitWidth;
}

void TQRPreview::ShowPendingPage() {
    if (m_pageImage->PageReady() || m_reportPrinter == nullptr ||
        m_pageImage->PageNumber() > m_reportPrinter->ReadyPages())
        return;
    FitWidth();
    m_pageImage->ShowPage(m_pageImage->PageNumber());
}

bool TQRPreview::event(QEvent* event) {
    if (event->type() == MessageEvent::EventType()) {
        const auto* message = static_cast<const MessageEvent*>(event);
        HandleMessage(message->Msg, static_cast<int>(message->WParam & 0xFFFF));
        return true;
    }
    const bool handled = QAbstractScrollArea::event(event);
    if (event->type() == QEvent::Resize)
        HandleResize();
    return handled;
}

// The control's own resize: refit in the fit modes, lay out in every mode.
void TQRPreview::HandleResize() {
    if (m_zoomMode == zmFitPage)
        FitPage();
    else if (m_zoomMode == zmFitWidth)
        FitWidth();
    ApplyZoom();
}

// The value of both notifications is the low 16 bits of wParam, unsigned.
void TQRPreview::HandleMessage(unsigned msg, int value) {
    if (msg == WM_QR_PAGES) {
        if (value == m_pageNumber)
            ShowPendingPage();
        if (OnPageAvailable)
            OnPageAvailable(this, value);
    } else if (msg == WM_QR_PROGRESS) {
        if (OnProgressUpdate)
            OnProgressUpdate(this, value);
    }
}

void TQRPreview::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollRanges();
}

void TQRPreview::scrollContentsBy(int dx, int dy) {
    viewport()->scroll(dx, dy);
}

void TQRPreview::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        event->ignore();
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

// The scrollable extent is the image's bounds within the scrolled area.
void TQRPreview::UpdateScrollRanges() {
    const QSize view = viewport()->size();
    const int right = m_imageOrigin.x() + m_pageImage->width();
    const int bottom = m_imageOrigin.y() + m_pageImage->height();
    horizontalScrollBar()->setRange(0, std::max(0, right - view.width()));
    verticalScrollBar()->setRange(0, std::max(0, bottom - view.height()));
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setPageStep(view.height());
}

void TQRPreview::PlaceImage() {
    m_pageImage->move(m_imageOrigin - QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()));
}

double TQRPreview::PaperWidthPixels() const {
    return m_reportPrinter != nullptr ? m_reportPrinter->XPixels(m_reportPrinter->PaperWidthTenths())
                                      : UnattachedPageWidth;
}

double TQRPreview::PaperLengthPixels() const {
    return m_reportPrinter != nullptr ? m_reportPrinter->YPixels(m_reportPrinter->PaperLengthTenths())
                                      : UnattachedPageLength;
}

} // namespace preview
