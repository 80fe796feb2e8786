#include "printer/print_job.h"

#include "emf/format/metafile.h"
#include "emf/player/emf_player.h"
#include "platform/app_services.h"
#include "platform/device/printer_device.h"
#include "printer/printer_settings.h"

#include <QPainter>

using namespace emf;
using namespace platform;

namespace printer {

void TPrintJob::Run(const QString& title, int64_t first, int64_t last, const PageSource& pages,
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

void TPrintJob::PrintRange(int64_t first, int64_t last, const PageSource& pages,
                           const std::function<bool()>& cancelled) {
    m_settings.ApplyToDevice();
    m_device.BeginDoc();
    for (int64_t page = first; page <= last; ++page) {
        // Keeps the preview responsive between pages (and lets Cancel in).
        ProcessPendingMessages();
        PrintPage(pages(static_cast<int32_t>(page)).get());
        if (page < last)
            m_device.NewPage();
        if (cancelled()) {
            m_device.Abort();
            break;
        }
    }
}

// Stretches the page over the printable area; no page leaves the sheet empty.
void TPrintJob::PrintPage(const TMetafile* page) {
    QPainter* canvas = m_device.Canvas();
    if (page != nullptr && canvas != nullptr) {
        const QRectF printable(0, 0, m_device.PageWidth(), m_device.PageHeight());
        PlayMetafile(*canvas, printable, *page);
    }
}

void TPrintJob::EndIfPrinting() {
    if (m_device.Printing())
        m_device.EndDoc();
}

} // namespace printer
