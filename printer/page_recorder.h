#pragma once

#include <QString>

#include <memory>

class QPainter;
namespace emf {
class TMetafile;
}
namespace emf {
class TMetafileCanvas;
}
namespace platform {
class TPrinter;
}

namespace printer {

// The page a report engine is drawing: either a metafile being recorded with
// the screen as reference device, or the printer's own page.
class PageRecorder {
public:
    PageRecorder();
    ~PageRecorder();
    PageRecorder(const PageRecorder&) = delete;
    PageRecorder& operator=(const PageRecorder&) = delete;

    // The drawing surface of the open page, or none.
    QPainter* Canvas() const { return m_canvas; }
    // The metafile being recorded, or none.
    const emf::TMetafile* Metafile() const { return m_metafile.get(); }

    // Opens a metafile page of this size in screen pixels.
    void OpenMetafilePage(int width, int height);
    // Opens a page on the device: the next page of its running job, or the
    // first page of a new job with this title.
    void OpenPrinterPage(platform::TPrinter& device, const QString& title);
    // Completes the recording; returns the page, or none when no metafile
    // page was open.
    std::unique_ptr<emf::TMetafile> CloseMetafilePage();
    // Drops the open page; a metafile being recorded is thrown away.
    void Discard();

private:
    std::unique_ptr<emf::TMetafile> m_metafile;
    std::unique_ptr<emf::TMetafileCanvas> m_metafileCanvas;
    QPainter* m_canvas = nullptr;
};

} // namespace printer
