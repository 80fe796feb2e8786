/*
 * Opens a page on a metafile or a printer and exposes either through one canvas pointer, which is
 * borrowed and is cleared when the page is closed or discarded.
 */
#include "printer/page_recorder.h"

#include "emf/format/metafile.h"
#include "emf/recorder/metafile_canvas.h"
#include "platform/app_services.h"
#include "platform/device/printer_device.h"

using namespace emf;
using namespace platform;

namespace printer {

PageRecorder::PageRecorder() = default;
PageRecorder::~PageRecorder() = default;

void PageRecorder::OpenMetafilePage(int width, int height) {
    m_metafile = std::make_unique<TMetafile>();
    m_metafile->SetWidth(width);
    m_metafile->SetHeight(height);
    // The canvas works on the metafile, so the size is set before it is made.
    m_metafileCanvas = std::make_unique<TMetafileCanvas>(*m_metafile, ScreenPixelsPerInch());
    m_canvas = &m_metafileCanvas->Painter();
}

void PageRecorder::OpenPrinterPage(TPrinter& device, const QString& title) {
    if (device.Printing()) {
        device.StartPage();
    } else {
        device.SetTitle(title);
        device.BeginDoc();
    }
    m_canvas = device.Canvas();
}

std::unique_ptr<TMetafile> PageRecorder::CloseMetafilePage() {
    // The canvas ends first, which completes the recording while the metafile still exists.
    m_metafileCanvas.reset();
    m_canvas = nullptr;
    // Moving leaves the member null, so a second close returns none.
    return std::move(m_metafile);
}

void PageRecorder::Discard() {
    m_metafileCanvas.reset();
    m_metafile.reset();
    m_canvas = nullptr;
}

} // namespace printer
