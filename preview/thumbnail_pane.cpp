/*
 * Shows one list item per report page and has workers draw the pictures of the items in sight.
 * Showing, resizing, scrolling or a changed document leads to DrawPicturesInSight, which starts a
 * job for each visible row not yet drawn. The job runs DrawPicture and its image comes back
 * through PictureDrawn, which sets the icon and marks the item's UserRole so the row is not drawn
 * again. Rows count from 0 and pages, which are also the job keys, from 1.
 */
#include "preview/thumbnail_pane.h"

#include "document/report_document.h"
#include "emf/format/metafile.h"
#include "preview/page_geometry.h"
#include "preview/page_painting.h"
#include "preview/preview_control.h"
#include "preview/preview_image.h"
#include "printer/report_printer.h"

#include <QPainter>
#include <QScrollBar>

namespace preview {

namespace {
// Taken off the width before the height is worked out and added back to both sides, so the image
// is PictureWidth across: 120 - 4 = 116, then 116 + 4 = 120.
constexpr int FramePixels = 4;
// Pictures of a page of A4's proportions; other pages keep their own.
constexpr QSize PictureCell(ThumbnailPane::PictureWidth, 170);

// Page `page` of `document`, at PictureWidth across, framed and shadowed as
// on the preview; none when it cannot be read or the flag stops it.
QImage DrawPicture(const std::shared_ptr<document::ReportDocument>& document, int page, PaperTenths paper,
                   const std::atomic<bool>& cancel) {
    std::unique_ptr<emf::TMetafile> metafile;
    try {
        // An unreadable page ends as a null image. PictureDrawn ignores it, so the item keeps its
        // placeholder and is tried again the next time it is in sight.
        metafile = document->Page(page);
    } catch (const std::exception&) {
        return {};
    }
    if (metafile == nullptr || cancel)
        return {};
    const PaperTenths tenths = ShownPageTenths(metafile.get(), paper);
    const int width = ThumbnailPane::PictureWidth - FramePixels;
    // Keeps the page's proportions: 2100 by 2970 gives 116 * 2970 / 2100 = 164, or 168 with the
    // frame, inside the 170 of the cell. The lower bounds avoid a division by zero and an empty
    // image; the cap of 4 * width below limits very long paper to 464.
    const int height = std::max(1, int(width * tenths.length / std::max(1.0, tenths.width)));
    const QSize size(width + FramePixels, std::min(height, 4 * width) + FramePixels);
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    const emf::PlaybackReport report = PaintPreviewPage(painter, size, *metafile, &cancel);
    painter.end();
    // A cancelled playback may have painted only part of the page, so its image is dropped.
    return report.cancelled ? QImage() : picture;
}
} // namespace

ThumbnailPane::ThumbnailPane(TQRPreview* preview, QWidget* parent)
    : QListWidget(parent), m_preview(preview),
      m_jobs(this, [this](int page, QImage picture) { PictureDrawn(page, std::move(picture)); }) {
    setObjectName(QStringLiteral("ThumbnailPane"));
    setViewMode(QListView::ListMode);
    setFlow(QListView::TopToBottom);
    setUniformItemSizes(true);
    // Every placeholder has this size, which uniform item sizes rely on.
    setIconSize(PictureCell);
    setSpacing(4);
    setFixedWidth(PictureWidth + 40);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { m_preview->SetPageNumber(row(item) + 1); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &ThumbnailPane::DrawPicturesInSight);
    connect(m_preview, &TQRPreview::PageShown, this, &ThumbnailPane::MarkShownPage);
    connect(m_preview->PageImage(), &TQRPreviewImage::PageFetched, this, &ThumbnailPane::FollowDocument);
}

// FollowDocument does nothing while the pane is hidden, so whatever changed meanwhile is caught up
// with here.
void ThumbnailPane::showEvent(QShowEvent* event) {
    QListWidget::showEvent(event);
    FollowDocument();
    MarkShownPage();
    DrawPicturesInSight();
}

void ThumbnailPane::resizeEvent(QResizeEvent* event) {
    QListWidget::resizeEvent(event);
    DrawPicturesInSight();
}

// One item per page of the document shown, made anew for another document
// or when pages came since.
void ThumbnailPane::FollowDocument() {
    if (!isVisible())
        return;
    printer::TQRPrinter* printer = m_preview->ReportPrinter();
    // Held as a pointer to void because only the identity of the document matters here.
    const std::shared_ptr<const void> document =
        printer != nullptr ? std::shared_ptr<const void>(printer->SharedDocument()) : nullptr;
    const int pages = printer != nullptr ? std::max(0, printer->TotalPages()) : 0;
    if (m_document.lock() == document && count() == pages)
        return;
    // When the same document has gained pages, the items and pictures already there stay and only
    // the new ones are appended: with 5 items and 8 pages, 6 to 8 are added. Another document
    // cancels the jobs first, or an old picture could land on the new item with the same page
    // number.
    if (m_document.lock() != document) {
        m_jobs.CancelAll();
        clear();
    }
    // A weak reference, so the pane does not keep a closed document alive.
    m_document = document;
    QPixmap placeholder(PictureCell);
    placeholder.fill(Qt::transparent);
    for (int page = count() + 1; page <= pages; ++page) {
        auto* item = new QListWidgetItem(QIcon(placeholder), QString::number(page), this);
        item->setTextAlignment(Qt::AlignHCenter);
    }
    MarkShownPage();
    DrawPicturesInSight();
}

void ThumbnailPane::MarkShownPage() {
    const int row = m_preview->PageNumber() - 1;
    if (row < 0 || row >= count())
        return;
    // Setting the row in code does not emit itemClicked, so this does not call back into
    // SetPageNumber.
    setCurrentRow(row);
    scrollToItem(item(row));
}

void ThumbnailPane::DrawPicturesInSight() {
    printer::TQRPrinter* printer = m_preview->ReportPrinter();
    if (!isVisible() || printer == nullptr || count() == 0)
        return;
    // Probes just inside the corners of the viewport. A probe that hits no item falls back to row
    // 0 at the top, or to eight rows past the first at the bottom, capped at the last row: first
    // 12 of 15 items gives 14.
    const QModelIndex top = indexAt(viewport()->rect().topLeft() + QPoint(4, 4));
    const QModelIndex bottom = indexAt(viewport()->rect().bottomLeft() + QPoint(4, -4));
    const int first = top.isValid() ? top.row() : 0;
    const int last = bottom.isValid() ? bottom.row() : std::min(count() - 1, first + 8);
    // The job's copy of this pointer keeps the document alive while it draws, and the paper size
    // is read here so that the worker never touches the printer.
    const std::shared_ptr<document::ReportDocument> document = printer->SharedDocument();
    const PaperTenths paper{double(printer->PaperWidthTenths()), double(printer->PaperLengthTenths())};
    for (int row = first; row <= last; ++row) {
        QListWidgetItem* shown = item(row);
        if (shown == nullptr || shown->data(Qt::UserRole).toBool())
            continue;
        const int page = row + 1;
        // Start refuses a page whose job still runs, so repeated scroll events do not queue it
        // twice.
        m_jobs.Start(page, [document, page, paper](const std::atomic<bool>& cancel) {
            return DrawPicture(document, page, paper, cancel);
        });
    }
}

void ThumbnailPane::PictureDrawn(int page, QImage picture) {
    QListWidgetItem* drawn = item(page - 1);
    if (drawn == nullptr || picture.isNull())
        return;
    drawn->setIcon(QIcon(QPixmap::fromImage(picture)));
    drawn->setData(Qt::UserRole, true);
}

} // namespace preview
