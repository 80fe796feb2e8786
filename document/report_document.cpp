/*
 * Picks the reader for a file by its first bytes and gives the readers a page size and a page walk
 * built on their own Page. The walk hands good pages on as they come and gathers unreadable ones
 * into runs. Its caller can end it early by returning false from either callback.
 */
#include "document/report_document.h"

#include "document/emf_document.h"
#include "document/page_size.h"
#include "document/saved_report_document.h"
#include "emf/format/byte_reader.h"
#include "emf/format/emf_header.h"
#include "emf/format/metafile.h"
#include "platform/file_stream.h"
#include "storage/page_damaged.h"

#include <algorithm>

using namespace storage;
using namespace emf;
using namespace platform;

namespace document {

namespace {

// The record's type and size (4 + 4 bytes) and its bounds and frame rectangles (16 + 16) come
// before the signature.
constexpr int32_t SignatureOffset = 40;

} // namespace

ReportDocument::~ReportDocument() = default;

bool ReportDocument::IsBareEmf(const std::string& fileName) {
    auto file = TFileStream::OpenRead(fileName);
    uint8_t head[SignatureOffset + 4];
    // A file under 44 bytes is answered with false, not an error.
    if (file->Size() < int32_t(sizeof head) || file->Read(head, sizeof head) != int32_t(sizeof head))
        return false;
    auto type = ByteReader(std::span<const uint8_t>(head, 4)).ReadU32Le();
    auto signature = ByteReader(std::span<const uint8_t>(head + SignatureOffset, 4)).ReadU32Le();
    return type && *type == EmfHeaderRecordType && signature && *signature == EmfSignature;
}

std::unique_ptr<ReportDocument> ReportDocument::Open(const std::string& fileName,
                                                     std::optional<bool> compressed) {
    if (IsBareEmf(fileName))
        return std::make_unique<EmfDocument>(fileName);
    return std::make_unique<SavedReportDocument>(fileName, compressed);
}

QSizeF ReportDocument::PageSizeMm(int32_t n) {
    std::unique_ptr<TMetafile> page = Page(n);
    return page ? document::PageSizeMm(*page) : QSizeF();
}

// Page by page; pages that cannot be read in a row are one run of damage.
PageWalkResult ReportDocument::VisitPages(int32_t first, int32_t last, const PageVisit& visit) {
    // A first of 0 means no run is open, since pages count from 1.
    PageDamage damage;
    auto flush = [&] {
        bool go = damage.first == 0 || visit.damage(damage);
        damage = PageDamage{};
        return go;
    };
    // Counted in 64 bits: with last at the largest int32_t, a 32-bit counter would overflow.
    for (int64_t at = std::max(first, 1); at <= last; ++at) {
        const auto n = int32_t(at);
        std::unique_ptr<TMetafile> page;
        std::string error = PageErrorMessage(n, [&] { page = Page(n); });
        if (error.empty() && !page)
            error = "there is no page " + std::to_string(n) + " (the report has " +
                    std::to_string(PageCount()) + " pages)";
        // The open run is reported before the good page, which keeps the calls in page order.
        if (error.empty() && !(flush() && visit.page(n, *page)))
            return {true, 0};
        // Pages 4, 5 and 6 failing make one run, 4 to 6, with the message of page 4.
        if (!error.empty() && damage.first == 0)
            damage = {n, n, error};
        else if (!error.empty())
            damage.last = n;
    }
    // A run that reaches the last page has no good page after it, so it is reported here.
    return {!flush(), 0};
}

} // namespace document
