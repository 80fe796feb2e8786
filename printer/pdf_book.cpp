/*
 * Draws report pages one after another into a single PDF, creating the writer and painter with the
 * first page and keeping them until the book ends.
 */
#include "printer/pdf_book.h"

#include "document/page_size.h"
#include "emf/format/metafile.h"
#include "emf/player/emf_player.h"

#include <QIODevice>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

using namespace document;
using namespace emf;
using namespace platform;

namespace printer {

namespace {
constexpr int PdfResolution = 1200; // device units per inch inside the PDF

QPageLayout LayoutFor(const TMetafile& page) {
    QSizeF mm = PageSizeMm(page);
    QPageSize size(mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, // the size is taken as it stands, wide or tall
                       QMarginsF(), QPageLayout::Millimeter);
}
} // namespace

PdfBook::PdfBook(QIODevice& device) : m_device(device) {}

PdfBook::~PdfBook() = default;

void PdfBook::AddPage(const TMetafile& page) {
    // Measured before the writer is touched, so an error here leaves the book unchanged.
    QPageLayout layout = LayoutFor(page);
    if (!m_writer) {
        m_writer = std::make_unique<QPdfWriter>(&m_device);
        m_writer->setResolution(PdfResolution);
        m_writer->setCreator("qrptool");
        // Set before the painter starts, since that begins the first page.
        m_writer->setPageLayout(layout);
        m_painter = std::make_unique<QPainter>(m_writer.get());
    } else {
        // A new layout applies from the next page, so it must precede newPage.
        m_writer->setPageLayout(layout);
        m_writer->newPage();
    }
    // In device units: 8.5 inches give 10200.
    QRectF target(QPointF(0, 0), layout.fullRectPixels(PdfResolution).size());
    PlayMetafile(*m_painter, target, page);
}

void PdfBook::Finish() {
    // Without any page there is no painter, and nothing is written.
    if (m_painter)
        m_painter->end();
}

} // namespace printer
