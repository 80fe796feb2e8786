#include "emf/recorder/metafile_canvas.h"

#include "emf/format/metafile.h"
#include "emf/recorder/emf_paint_device.h"

using namespace platform;

namespace emf {

TMetafileCanvas::TMetafileCanvas(TMetafile& target, int pixelsPerInch)
    : m_target(target),
      m_device(std::make_unique<EmfPaintDevice>(target.Width(), target.Height(), pixelsPerInch)) {
    m_painter.begin(m_device.get());
}

TMetafileCanvas::~TMetafileCanvas() {
    try {
        Finish();
    } catch (...) {
        // A destructor must not throw; the recorder writes valid EMF, so the
        // metafile only ever refuses it when memory ran out.
    }
}

void TMetafileCanvas::Finish() {
    if (m_finished)
        return;
    m_finished = true;
    m_painter.end();
    m_target.SetEmfBytes(m_device->TakeEmf());
}

} // namespace emf
