#include "printer/print_job.h"

#include "emf/format/metafile.h"
#include "emf/player/emf_player.h"
#include "platform/app_services.h"
#include "platform/device/printer_device.h"
#include "printer/printer_settings.h"

#include <QPainter>

#include <cmath>

using namespace emf;
using namespace platform;

namespace printer {

namespace {
// The page's size in millimetres, from its header's frame (hundredths of a
// millimetre); empty for no page or a page without a size.
QSizeF PageMillimetres(const TMetafile* page) {
    if (page == nullptr || page->Empty())
        return {};
    const RectL& frame = page->Header().frame;
    return QSizeF((static_cast<double>(frame.right) - frame.left) / 100,
                  (static_cast<double>(frame.bottom) - frame.top) / 100);
}

// A page the size of the report's first goes on the paper the settings chose
// (guessed from page 1, or picked in the print dialog); a page of another
// size or orientation on paper of its own. Sizes within a millimetre match.
QSizeF PaperFor(const TMetafile* page, const QSizeF& firstSize) {
    const QSizeF size = PageMillimetres(page);
    const bool likeFirst = !firstSize.isEmpty() && std::abs(size.width() - firstSize.width()) < 1 &&
                           std::abs(size.height() - firstSize.height()) < 1;
    return size.isEmpty() || likeFirst ? QSizeF() : size;
}
} // namespace

void PrintJob::Run(const QString& title, int64_t first, int64_t last, const PageSource& pages,
                   const std::function<bool()>& cancelled) {
    m_device.SetTitle(title);
    if (m_device.Printing())
        m_device.Abort();
    try {
        PrintRange(first, last, pages, cancelled);
    } catch (...) {
        try {
            EndIfPrinting();
        } catch (...) {
            // The first error is the one the user sees.
        }
        throw;
    }
    EndIfPrinting();
}

void PrintJob::PrintRange(int64_t first, int64_t last, const PageSource& pages,
                          const std::function<bool()>& cancelled) {
    m_settings.ApplyToDevice();
    // Each page is fetched before its sheet is started, so that the sheet
    // can take the page's paper.
    std::unique_ptr<TMetafile> page = pages(static_cast<int32_t>(first));
    const QSizeF firstSize = PageMillimetres(first == 1 ? page.get() : pages(1).get());
    m_device.SetPagePaper(PaperFor(page.get(), firstSize));
    m_device.BeginDoc();
    for (int64_t number = first; number <= last; ++number) {
        // Keeps the preview responsive between pages (and lets Cancel in).
        ProcessPendingMessages();
        PrintPage(page.get());
        if (number < last) {
            page = pages(static_cast<int32_t>(number + 1));
            m_device.SetPagePaper(PaperFor(page.get(), firstSize));
            m_device.NewPage();
        }
        if (cancelled()) {
            m_device.Abort();
            break;
        }
    }
}

// Stretches the page over the printable area; no page leaves the sheet empty.
void PrintJob::PrintPage(const TMetafile* page) {
    QPainter* canvas = m_device.Canvas();
    if (page != nullptr && canvas != nullptr) {
        const QRectF printable(0, 0, m_device.PageWidth(), m_device.PageHeight());
        PlayMetafile(*canvas, printable, *page);
    }
}

void PrintJob::EndIfPrinting() {
    if (m_device.Printing())
        m_device.EndDoc();
}

} // namespace printer
