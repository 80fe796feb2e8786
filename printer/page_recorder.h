#pragma once

#include <QString>

#include <memory>

class QPainter;
class TMetafile;
class TMetafileCanvas;
class TPrinter;

// The page a report engine is drawing: either a metafile being recorded with
// the screen as reference device, or the printer's own page.
class TPageRecorder {
public:
    TPageRecorder();
    ~TPageRecorder();
    TPageRecorder(const TPageRecorder&) = delete;
    TPageRecorder& operator=(const TPageRecorder&) = delete;

    // The drawing surface of the open page, or none.
    QPainter* Canvas() const { return m_canvas; }
    // The metafile being recorded, or none.
    const TMetafile* Metafile() const { return m_metafile.get(); }

    // Opens a metafile page of this size in screen pixels.
    void OpenMetafilePage(int width, int height);
    // Opens a page on the device: the next page of its running job, or the
    // first page of a new job with this title.
    void OpenPrinterPage(TPrinter& device, const QString& title);
    // Completes the recording; returns the page, or none when no metafile
    // page was open.
    std::unique_ptr<TMetafile> CloseMetafilePage();
    // Drops the open page; a metafile being recorded is thrown away.
    void Discard();

private:
    std::unique_ptr<TMetafile> m_metafile;
    std::unique_ptr<TMetafileCanvas> m_metafileCanvas;
    QPainter* m_canvas = nullptr;
};
