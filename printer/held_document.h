#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace document {
class ReportDocument;
}
namespace emf {
class TMetafile;
}
namespace storage {
class TQRPageList;
}
namespace storage {
class TQRStream;
}

namespace printer {

// The pages the report printer holds, in one page list, and the page stream
// behind them when the printer owns it: a fresh one while a document is
// recorded, or the one opened on a loaded file.
//
// Each document held (recorded, loaded, or the empty one after a reset) gets
// a page list of its own, which the printer shares with whoever reads its
// pages on another thread (SharedDocument). When the printer lets a document
// go, its list lets the stream go at once (a loaded file is closed) and
// holds no more pages, so a reader still holding it gets none, never a page
// of the next document.
class HeldDocument {
public:
    HeldDocument();
    ~HeldDocument();
    HeldDocument(const HeldDocument&) = delete;
    HeldDocument& operator=(const HeldDocument&) = delete;

    const storage::TQRPageList& Pages() const { return *m_pages; }
    // The page stream held, or none.
    const storage::TQRStream* Stream() const;
    void SetCompressPages(bool compress);

    // Recording: a new page stream in memory, pages appended to it, and the
    // final header once the document is done.
    void StartRecording();
    void AppendPage(const emf::TMetafile& page);
    void CommitHeader();

    // Opens a saved report, once, through the document layer and holds it;
    // returns the page count its header gives. Its pages are read compressed
    // or not as `compressed` says, or, when it says nothing, as the header
    // says they were written. When it cannot be read, nothing is held and
    // the error reaches the caller.
    int32_t Load(const std::string& fileName, std::optional<bool> compressed);
    void Save(const std::string& fileName);
    // Page n, read and rebuilt on every call through the document layer.
    std::unique_ptr<emf::TMetafile> FetchPage(int32_t pageNumber);
    // The document held now, for reading its pages on any thread, for as
    // long as the reader keeps it (see above).
    std::shared_ptr<document::ReportDocument> SharedDocument() const { return m_document; }

    // Lets the page stream go (a loaded file is closed).
    void Drop();
    // Lets the document go: an empty one is held in its place.
    void Reset();

private:
    void LetGo();

    std::shared_ptr<storage::TQRPageList> m_pages;
    std::shared_ptr<document::ReportDocument> m_document; // reads m_pages
    bool m_holdsStream = false;
};

} // namespace printer
