/*
 * Answers from a page list, which it either fills from a file or shares with another owner. Count,
 * pages and walks all go to that list, so a shared one shows its present state. Nothing is cached
 * here.
 */
#include "document/saved_report_document.h"

#include "emf/format/emf_header.h"
#include "emf/format/metafile.h"
#include "storage/page_list.h"
#include "storage/page_stream.h"

#include <algorithm>

using namespace storage;
using namespace emf;
using namespace platform;

namespace document {

SavedReportDocument::SavedReportDocument(const std::string& fileName, std::optional<bool> compressed)
    : m_list(std::make_shared<TQRPageList>()) {
    m_list->ReadReportFile(fileName);
    // Both this check and the compressed flag below need the header that ReadReportFile has just
    // loaded.
    CheckPageTotal(m_list->FileHeader(), fileName);
    m_list->SetCompressPages(compressed.value_or(m_list->FileHeader().CompressedFlag != 0));
}

SavedReportDocument::SavedReportDocument(std::shared_ptr<TQRPageList> list) : m_list(std::move(list)) {}

SavedReportDocument::~SavedReportDocument() = default;

int32_t SavedReportDocument::PageCount() const {
    return m_list->StoredPages();
}

std::unique_ptr<TMetafile> SavedReportDocument::Page(int32_t n) {
    return m_list->FetchPage(n);
}

double SavedReportDocument::CreatedAt() const {
    return m_list->FileHeader().CreatedAt;
}

bool SavedReportDocument::Compressed() const {
    return m_list->CompressPages();
}

PageWalkResult SavedReportDocument::VisitPages(int32_t first, int32_t last, const PageVisit& visit) {
    return WalkPages(*m_list, first, last, visit);
}

int32_t SavedReportDocument::PlausiblePageCount() const {
    constexpr int32_t SmallestRecord = 12 + int32_t(EmfBaseHeaderSize) + 20; // fields, header, EOF record
    TQRStream* stream = m_list->PageStream();
    // With room for 10 smallest records and 5000 pages claimed, the answer is 11; with 3 claimed
    // it is 3. A list without a stream gives 0.
    return stream ? std::min(PageCount(), stream->Size() / SmallestRecord + 1) : 0;
}

} // namespace document
