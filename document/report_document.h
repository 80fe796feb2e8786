#pragma once

// A report as every front end reads it: its pages in order, each page's size
// in millimetres, its creation date and how its pages are stored. Opened on a
// saved report or on a bare EMF file (one page), told apart by the file's
// first bytes. Each document holds its own read-only stream, so threads may
// each open one on the same file; one document is used by one thread at a
// time, but for the report printer's held document, whose pages any thread
// may read while the printer changes what it holds.

#include "storage/page_walk.h"

#include <QSizeF>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace emf {
class TMetafile;
}

namespace document {

class ReportDocument {
public:
    virtual ~ReportDocument();
    ReportDocument(const ReportDocument&) = delete;
    ReportDocument& operator=(const ReportDocument&) = delete;

    // Opens a saved report or a bare EMF. Pages of a report are decoded as
    // its header's compressed flag says unless `compressed` overrides it.
    // Raises "Cannot open file %s", "Stream read error" for a file too short
    // to be a report, and the loader's errors for a bad EMF.
    static std::unique_ptr<ReportDocument> Open(const std::string& fileName,
                                                std::optional<bool> compressed = std::nullopt);
    // Whether the file starts with an EMF header record.
    static bool IsBareEmf(const std::string& fileName);

    virtual int32_t PageCount() const = 0;
    // A new metafile with page n, or nullptr outside 1..PageCount. Raises the
    // storage's errors (EPageDamaged among them) for a page that cannot be read.
    virtual std::unique_ptr<emf::TMetafile> Page(int32_t n) = 0;
    // Page n's size from its header's frame (see page_size.h); an empty size
    // outside 1..PageCount. Raises what Page raises.
    QSizeF PageSizeMm(int32_t n);
    // The creation time as an OLE date; 0 for a bare EMF.
    virtual double CreatedAt() const = 0;
    // Whether the pages are read as compressed.
    virtual bool Compressed() const = 0;
    // The most pages the file can hold: PageCount, or one more than the file's
    // size allows when the count claims more.
    virtual int32_t PlausiblePageCount() const = 0;

    // Reads pages first..last in order, calling visit for each page read and
    // once for each run of pages that cannot be read; a saved report is walked
    // once (see storage/page_walk.h), which also counts the records beyond
    // the header's page count.
    virtual storage::PageWalkResult VisitPages(int32_t first, int32_t last, const storage::PageVisit& visit);

protected:
    ReportDocument() = default;
};

} // namespace document
