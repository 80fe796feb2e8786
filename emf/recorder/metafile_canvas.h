#pragma once

#include <QPainter>

#include <memory>

namespace emf {

class EmfPaintDevice;
class TMetafile;

// Records a page into a metafile: whatever is drawn with Painter() becomes the
// EMF records of the page, at target.Width() × target.Height() pixels of a
// reference device of pixelsPerInch (the screen's). Destroying the canvas, or
// calling Finish() first, completes the recording: the metafile then holds
// the EMF bytes and measures itself from their header, at the same size.
class TMetafileCanvas {
public:
    TMetafileCanvas(TMetafile& target, int pixelsPerInch);
    ~TMetafileCanvas();
    TMetafileCanvas(const TMetafileCanvas&) = delete;
    TMetafileCanvas& operator=(const TMetafileCanvas&) = delete;

    QPainter& Painter() { return m_painter; }

    // Ends the painter and hands the bytes to the metafile; later calls do
    // nothing.
    void Finish();

private:
    TMetafile& m_target;
    std::unique_ptr<EmfPaintDevice> m_device;
    QPainter m_painter;
    bool m_finished = false;
};

} // namespace emf
