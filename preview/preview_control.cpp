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
    connect(m_pageImage, &TQRPreviewImage::PageFetched, this, &TQRPreview::PageFetched);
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
    const bool changed = n != m_pageNumber;
    m_pageNumber = n;
    if (m_continuous) {
        m_layingOut = true;
        m_pageImage->ShowPage(n);
        m_layingOut = false;
        ScrollToPage(n);
    } else {
        m_pageImage->ShowPage(n);
        verticalScrollBar()->setValue(0);
        horizontalScrollBar()->setValue(0);
    }
    if (changed)
        emit PageShown(n);
}

// A page of another size than the one laid out is laid out anew, refitted in
// the fit modes; the first layout after attaching stays the next resize's.
void TQRPreview::PageFetched() {
    if (m_layingOut || !m_laidOutTenths || m_reportPrinter == nullptr)
        return;
    if (m_continuous) {
        if (NoteShownSize(*m_pageImage))
            LayOutColumn();
        return;
    }
    if (ShownTenths(m_pageImage->PageNumber()) == *m_laidOutTenths)
        return;
    HandleResize();
}

void TQRPreview::SetZoom(int zoom) {
    if (zoom < MinZoom || zoom > MaxZoom)
        return;
    m_zoomMode = zmFixed;
    m_zoom = zoom;
    ApplyZoom();
}

QSize TQRPreview::ImageSizeFor(const preview::PaperTenths& tenths) const {
    return {m_reportPrinter->XPixels(tenths.width / 100.0 * m_zoom) + FramePixels,
            m_reportPrinter->YPixels(tenths.length / 100.0 * m_zoom) + FramePixels};
}

void TQRPreview::ApplyZoom() {
    if (m_continuous && m_reportPrinter != nullptr) {
        m_laidOutTenths = ShownTenths(m_pageNumber);
        BuildColumn();
        ScrollToPage(m_pageNumber);
        return;
    }
    int imageWidth = 0;
    int imageHeight = 0;
    if (m_reportPrinter != nullptr) {
        m_laidOutTenths = ShownTenths(m_pageImage->PageNumber());
        const QSize image = ImageSizeFor(*m_laidOutTenths);
        imageWidth = image.width();
        imageHeight = image.height();
    } else {
        m_laidOutTenths.reset();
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

// The point of the page in the middle of the view, as a fraction of the
// image, goes back to the middle once the zoom has laid the page out anew.
void TQRPreview::ZoomKeepingPlace(const std::function<void()>& zoom, std::optional<QPoint> anchor) {
    const QPoint centre = anchor.value_or(viewport()->rect().center());
    const QSizeF before = m_pageImage->size();
    const QPointF fraction((centre.x() - m_pageImage->x()) / before.width(),
                           (centre.y() - m_pageImage->y()) / before.height());
    zoom();
    const QPoint scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    horizontalScrollBar()->setValue(
        scroll.x() + qRound(m_pageImage->x() + fraction.x() * m_pageImage->width() - centre.x()));
    verticalScrollBar()->setValue(
        scroll.y() + qRound(m_pageImage->y() + fraction.y() * m_pageImage->height() - centre.y()));
}

void TQRPreview::SetContinuous(bool continuous) {
    if (continuous == m_continuous)
        return;
    m_continuous = continuous;
    for (TQRPreviewImage* image : m_otherImages)
        image->hide();
    HandleResize();
}

void TQRPreview::Rotate(int quarterTurns) {
    const int turns = ((quarterTurns % 4) + 4) % 4;
    if (turns == m_quarterTurns)
        return;
    m_quarterTurns = turns;
    m_pageImage->SetQuarterTurns(turns);
    for (TQRPreviewImage* image : m_otherImages)
        image->SetQuarterTurns(turns);
    HandleResize();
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

// The control's own resize: refit in the fit modes, lay out in every mode,
// keeping the point of the page at the top left of the view where it is (a
// find bar that opens or closes under the view resizes it).
void TQRPreview::HandleResize() {
    ZoomKeepingPlace(
        [this] {
            if (m_zoomMode == zmFitPage)
                FitPage();
            else if (m_zoomMode == zmFitWidth)
                FitWidth();
            ApplyZoom();
        },
        QPoint(0, 0));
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
    if (m_continuous && !m_layingOut) {
        m_pagePinned = false;
        LayOutColumn();
    }
}

void TQRPreview::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        event->ignore();
        break;
    case Qt::Key_Space:
        verticalScrollBar()->triggerAction(event->modifiers() & Qt::ShiftModifier
                                               ? QAbstractSlider::SliderPageStepSub
                                               : QAbstractSlider::SliderPageStepAdd);
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

// The scrollable extent is the image's bounds within the scrolled area (in the
// continuous view, the column's).
void TQRPreview::UpdateScrollRanges() {
    const QSize view = viewport()->size();
    int right = m_imageOrigin.x() + m_pageImage->width();
    int bottom = m_imageOrigin.y() + m_pageImage->height();
    if (m_continuous && m_reportPrinter != nullptr) {
        right = m_column.Width() + 2 * preview::PageColumn::Gap;
        bottom = m_column.Height();
    }
    horizontalScrollBar()->setRange(0, std::max(0, right - view.width()));
    verticalScrollBar()->setRange(0, std::max(0, bottom - view.height()));
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setPageStep(view.height());
}

void TQRPreview::PlaceImage() {
    if (m_continuous && m_reportPrinter != nullptr) {
        LayOutColumn();
        return;
    }
    m_pageImage->move(m_imageOrigin - QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()));
}

// The fit modes fit the page shown.
double TQRPreview::PaperWidthPixels() const {
    return m_reportPrinter != nullptr ? m_reportPrinter->XPixels(ShownTenths(m_pageImage->PageNumber()).width)
                                      : UnattachedPageWidth;
}

double TQRPreview::PaperLengthPixels() const {
    return m_reportPrinter != nullptr
               ? m_reportPrinter->YPixels(ShownTenths(m_pageImage->PageNumber()).length)
               : UnattachedPageLength;
}

preview::PaperTenths TQRPreview::PaperTenths() const {
    return {double(m_reportPrinter->PaperWidthTenths()), double(m_reportPrinter->PaperLengthTenths())};
}

// The page the image holds is measured from its metafile; another page as it
// was when it was last seen.
preview::PaperTenths TQRPreview::ShownTenths(int page) const {
    preview::PaperTenths tenths = PaperTenths();
    if (page == m_pageImage->PageNumber() && m_pageImage->PageReady())
        tenths = preview::ShownPageTenths(m_pageImage->PageMetafile(), tenths);
    else if (page >= 1 && size_t(page) <= m_seenTenths.size() && m_seenTenths[size_t(page - 1)])
        tenths = *m_seenTenths[size_t(page - 1)];
    return m_quarterTurns % 2 == 0 ? tenths : tenths.Turned();
}

bool TQRPreview::NoteShownSize(const TQRPreviewImage& image) {
    if (!image.PageReady() || m_reportPrinter == nullptr)
        return false;
    const int page = image.PageNumber();
    if (page < 1)
        return false;
    if (size_t(page) > m_seenTenths.size())
        m_seenTenths.resize(size_t(page));
    const preview::PaperTenths tenths = preview::ShownPageTenths(image.PageMetafile(), PaperTenths());
    const bool changed = m_seenTenths[size_t(page - 1)] != tenths;
    m_seenTenths[size_t(page - 1)] = tenths;
    return changed && page <= m_column.Count() &&
           m_column.Size(page) != ImageSizeFor(m_quarterTurns % 2 == 0 ? tenths : tenths.Turned());
}

// Every page at the size it is known to have; the sizes seen belong to one
// document.
void TQRPreview::BuildColumn() {
    const std::shared_ptr<const void> document = m_reportPrinter->SharedDocument();
    if (m_seenDocument.lock() != document) {
        m_seenTenths.clear();
        m_seenDocument = document;
    }
    NoteShownSize(*m_pageImage);
    const int pages = std::max(0, m_reportPrinter->TotalPages());
    std::vector<QSize> sizes;
    sizes.reserve(size_t(pages));
    for (int page = 1; page <= pages; ++page)
        sizes.push_back(ImageSizeFor(ShownTenths(page)));
    m_column.Assign(std::move(sizes));
    UpdateScrollRanges();
}

int TQRPreview::ColumnLeft(int page) const {
    const int across = std::max(viewport()->width(), m_column.Width() + 2 * preview::PageColumn::Gap);
    return (across - m_column.Size(page).width()) / 2;
}

// The page goes to the top of the view and stays the page shown until the
// user scrolls (at the end of the column it may not reach the top).
void TQRPreview::ScrollToPage(int page) {
    if (page < 1 || page > m_column.Count())
        return;
    m_layingOut = true;
    verticalScrollBar()->setValue(m_column.Top(page) - preview::PageColumn::Gap);
    m_layingOut = false;
    m_pagePinned = true;
    LayOutColumn();
}

TQRPreviewImage* TQRPreview::NewPageImage() {
    auto* image = new TQRPreviewImage(viewport());
    image->SetReportPrinter(m_reportPrinter);
    image->ShareDrawnPages(m_pageImage->SharedDrawnPages());
    image->SetQuarterTurns(m_quarterTurns);
    m_otherImages.push_back(image);
    return image;
}

// The page across the middle of the view becomes the page shown; the pages
// that show around it get the other images, an image keeping its page where
// it can. A page seen at another size than the column took lays the column
// out anew once.
void TQRPreview::LayOutColumn() {
    if (m_layingOut || m_reportPrinter == nullptr || m_column.Count() == 0)
        return;
    m_layingOut = true;
    const QPoint scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const int middle = m_column.PageAt(scroll.y() + viewport()->height() / 2);
    if (!m_pagePinned && middle != m_pageNumber && middle >= 1) {
        m_pageNumber = middle;
        m_pageImage->ShowPage(middle);
        emit PageShown(middle);
    }
    const int first = m_column.PageAt(scroll.y());
    const int last = m_column.PageAt(scroll.y() + viewport()->height());
    std::vector<TQRPreviewImage*> free;
    for (TQRPreviewImage* image : m_otherImages) {
        const int page = image->PageNumber();
        if (page < first || page > last || page == m_pageNumber || !image->isVisible())
            free.push_back(image);
    }
    bool resized = NoteShownSize(*m_pageImage);
    for (int page = first; page <= last; ++page) {
        TQRPreviewImage* image = m_pageImage;
        if (page != m_pageNumber) {
            const auto held =
                std::find_if(m_otherImages.begin(), m_otherImages.end(), [&](TQRPreviewImage* other) {
                    return other->isVisible() && other->PageNumber() == page &&
                           std::find(free.begin(), free.end(), other) == free.end();
                });
            if (held != m_otherImages.end()) {
                image = *held;
            } else {
                image = free.empty() ? NewPageImage() : free.back();
                if (!free.empty())
                    free.pop_back();
                image->ShowPage(page);
                resized = NoteShownSize(*image) || resized;
            }
        }
        image->setGeometry(QRect(QPoint(ColumnLeft(page), m_column.Top(page)) - scroll, m_column.Size(page)));
        image->show();
    }
    for (TQRPreviewImage* image : free)
        image->hide();
    m_imageOrigin = QPoint(ColumnLeft(m_pageNumber), m_column.Top(m_pageNumber));
    m_layingOut = false;
    if (resized) {
        // Keep the page shown where it is while the pages change size.
        const int offset = scroll.y() - m_column.Top(m_pageNumber);
        m_layingOut = true;
        BuildColumn();
        verticalScrollBar()->setValue(m_column.Top(m_pageNumber) + offset);
        m_layingOut = false;
        LayOutColumn();
    }
}

} // namespace preview
