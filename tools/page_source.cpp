/*
 * Lets a bare EMF file stand in for a report of one page. The constructor looks at the file's
 * first bytes and fills either m_emf or m_list, and the other methods choose their answer by
 * testing m_emf. TryFetch turns the exceptions of a fetch into a ToolFailure; FetchOrFail and
 * OpenOrFail go on to an exit status for the commands.
 */
#include "tools/page_source.h"

#include "emf/format/byte_reader.h"
#include "emf/format/emf_header.h"
#include "emf/format/metafile.h"
#include "platform/file_stream.h"
#include "storage/page_list.h"
#include "storage/page_stream.h"
#include "tools/report_access.h"

#include <algorithm>

namespace {

// An EMF header holds its signature after the type, the size and two 16-byte rectangles: 4 + 4 +
// 16 + 16.
constexpr int32_t SignatureOffset = 40;

} // namespace

// Both the record type and the signature must match; a file shorter than 44 bytes is no EMF.
bool PageSource::IsBareEmf(const std::string& fileName) {
    auto file = TFileStream::OpenRead(fileName);
    uint8_t head[SignatureOffset + 4];
    if (file->Size() < int32_t(sizeof head) || file->Read(head, sizeof head) != int32_t(sizeof head))
        return false;
    auto type = ByteReader(std::span<const uint8_t>(head, 4)).ReadU32Le();
    auto signature = ByteReader(std::span<const uint8_t>(head + SignatureOffset, 4)).ReadU32Le();
    return type && *type == EmfHeaderRecordType && signature && *signature == EmfSignature;
}

PageSource::PageSource(const std::string& fileName, CompressedOption compressed) {
    // The compressed option matters just to a report; a bare EMF ignores it.
    if (IsBareEmf(fileName))
        m_emf = std::make_unique<TMetafile>(LoadEmfFile(fileName));
    else
        m_list = OpenReport(fileName, compressed);
}

PageSource::~PageSource() = default;

int32_t PageSource::PageCount() const {
    return m_emf ? 1 : m_list->StoredPages();
}

std::unique_ptr<TMetafile> PageSource::Fetch(int32_t pageNumber) {
    if (!m_emf)
        return m_list->FetchPage(pageNumber);
    // A copy, so the caller owns its page and m_emf stays for the next fetch.
    return pageNumber == 1 ? std::make_unique<TMetafile>(*m_emf) : nullptr;
}

// Caps the stored count by what the stream has room for: ten smallest records' worth of bytes
// allows at most 11 pages, however many are counted.
int32_t PageSource::PlausiblePageCount() const {
    constexpr int32_t SmallestRecord = 12 + int32_t(EmfBaseHeaderSize) + 20; // fields, header, EOF record
    return m_emf ? 1 : std::min(PageCount(), m_list->PageStream()->Size() / SmallestRecord + 1);
}

double PageSource::CreatedAt() const {
    return m_emf ? 0 : m_list->FileHeader().CreatedAt;
}

// An empty result means page is set: a null from Fetch, as for page 2 of a bare EMF, becomes a
// failure too. EPageDamaged is caught first to keep the page number from appearing twice.
std::optional<ToolFailure> TryFetch(PageSource& source, const std::string& file, int32_t pageNumber,
                                    std::unique_ptr<TMetafile>& page) {
    std::string where = "page " + std::to_string(pageNumber) + ": ";
    try {
        page = source.Fetch(pageNumber);
    } catch (const EPageDamaged& error) {
        return ToolFailure{file, error.what()}; // the message names the page
    } catch (const Exception& error) {
        return ToolFailure{file, where + error.what()};
    } catch (const std::bad_alloc&) {
        return ToolFailure{file, where + "out of memory"};
    }
    if (!page)
        return ToolFailure{file, "there is no page " + std::to_string(pageNumber) + " (the report has " +
                                     std::to_string(source.PageCount()) + " pages)"};
    return std::nullopt;
}

int FetchOrFail(PageSource& source, const std::string& file, int32_t pageNumber,
                std::unique_ptr<TMetafile>& page) {
    auto failure = TryFetch(source, file, pageNumber, page);
    return failure ? failure->Report() : ExitOk;
}

int OpenOrFail(const std::string& file, CompressedOption compressed, std::unique_ptr<PageSource>& source) {
    return Attempt(
        file, [&] { source = std::make_unique<PageSource>(file, compressed); });
}
