#include "storage/page_list.h"
#include "storage/record_fields.h"

#include "emf/format/byte_reader.h"
#include "emf/format/metafile.h"
#include "platform/exceptions.h"
#include "platform/replacing_file_stream.h"
#include "storage/ole_date.h"
#include "storage/page_codec.h"
#include "storage/page_stream.h"
#include "storage/stream_window.h"

#include <array>
#include <cstring>

using namespace emf;
using namespace platform;

namespace storage {

namespace {

// Where the first page's EMF signature " EMF" ends (its last three letters
// and the low byte of the EMF version) for each header layout: 8 bytes of
// record fields, then 41 bytes into the EMF.
constexpr int32_t OldLayoutSignatureAt = OldReportHeaderLength + 49;
constexpr int32_t SignatureAt = ReportHeaderLength + 49;
constexpr uint8_t SignatureTail[4] = {'E', 'M', 'F', 0};

} // namespace

TQRPageList::TQRPageList() = default;
TQRPageList::~TQRPageList() {
    StopIndexing();
}

TQRStream& TQRPageList::Stream() const {
    if (!m_pageStream)
        throw EStreamError(Messages::NoPageStream);
    return *m_pageStream;
}

void TQRPageList::SetPageStream(std::unique_ptr<TQRStream> stream) {
    StopIndexing();
    std::lock_guard guard(PageLock);
    m_index.Reset();
    m_pageStream = std::move(stream);
    m_header = ReportFileHeader{};
    if (!m_pageStream || m_pageStream->Size() == 0)
        return;
    // A stream that already holds a document: find its first record.
    try {
        m_header.Length = DetectHeaderLength();
    } catch (const EReadError&) {
        // Too short to tell: the header written here is the 128-byte one.
    }
    SeekFirstRecord();
}

std::unique_ptr<TQRStream> TQRPageList::TakePageStream() {
    StopIndexing();
    std::lock_guard guard(PageLock);
    m_index.Reset();
    return std::move(m_pageStream);
}

void TQRPageList::ResetPages() {
    StopIndexing();
    std::lock_guard guard(PageLock);
    m_index.Reset();
    m_storedPages = 0;
}

void TQRPageList::AppendPage(const TMetafile& metafile) {
    std::lock_guard guard(PageLock);
    TQRStream& stream = Stream();
    if (metafile.Empty())
        throw EInvalidGraphic();
    int32_t sizeBefore = stream.Size();
    ++m_storedPages;
    try {
        if (m_storedPages == 1)
            StoreHeader();
        OpenRecord();
        WritePageData(metafile);
        CloseRecord();
        m_index.Note(m_storedPages, m_recordStart);
        if (auto previous = m_index.Start(m_storedPages - 1))
            m_index.Link(m_storedPages - 1, *previous, m_recordStart);
    } catch (...) {
        // Drop the incomplete record so that the list stays as it was.
        --m_storedPages;
        try {
            stream.SetSize(sizeBefore);
        } catch (const Exception&) {
            // The original error is the one to report.
        }
        stream.Seek(0, soFromEnd);
        throw;
    }
}

void TQRPageList::WritePageData(const TMetafile& metafile) {
    TQRStream& stream = Stream();
    if (!m_compressPages) {
        metafile.SaveToStream(stream);
        return;
    }
    auto bytes = metafile.Bytes();
    stream.WriteInt32(static_cast<int32_t>(bytes.size()));
    TQRCompress encoder(stream, true);
    for (uint8_t byte : bytes)
        encoder.EncodeByte(byte);
    encoder.Finish();
}

std::unique_ptr<TMetafile> TQRPageList::FetchPage(int32_t pageNumber) {
    ++m_fetchesWaiting;
    std::lock_guard guard(PageLock);
    --m_fetchesWaiting;
    if (pageNumber < 1 || pageNumber > m_storedPages || !m_pageStream)
        return nullptr;
    try {
        int32_t size = m_pageStream->Size();
        SeekPageRecord(pageNumber, size);
        std::unique_ptr<TMetafile> page = ReadPageRecord(pageNumber, size);
        PageFetched();
        return page;
    } catch (...) {
        m_pageStream->Seek(m_header.Length, soFromBeginning);
        PageFetched();
        throw;
    }
}

// Reads the record at the position, which must be page pageNumber and hold
// together, and leaves the position at the start of the next record.
std::unique_ptr<TMetafile> TQRPageList::ReadPageRecord(int32_t pageNumber, int32_t streamSize) {
    TQRStream& stream = Stream();
    int32_t start = stream.Position();
    CheckRecordFits(start, streamSize, pageNumber);
    uint8_t fields[8];
    stream.ReadBuffer(fields, 8);
    int32_t number = ReadI32At(fields, 0), end = ReadI32At(fields, 4);
    if (number != pageNumber || end < start + RecordFieldsSize || end > streamSize)
        throw EPageDamaged(pageNumber);
    int32_t dataEnd = end - 4;
    std::unique_ptr<TMetafile> page;
    if (m_compressPages) {
        page = DecodePageData(pageNumber, dataEnd);
    } else {
        page = std::make_unique<TMetafile>();
        StreamWindow data(stream, dataEnd);
        page->LoadFromStream(data);
    }
    if (stream.Position() != dataEnd || stream.ReadInt32() != start)
        throw EPageDamaged(pageNumber);
    m_index.Note(pageNumber, start);
    return page;
}

std::unique_ptr<TMetafile> TQRPageList::DecodePageData(int32_t pageNumber, int32_t dataEnd) {
    TQRStream& stream = Stream();
    int32_t length = stream.ReadInt32();
    int64_t codedBytes = int64_t(dataEnd) - stream.Position();
    if (codedBytes < 0 || int64_t(length) > codedBytes * MostBytesPerCodedByte)
        throw EPageDamaged(pageNumber);
    StreamWindow data(stream, dataEnd);
    TMemoryStream decoded(DecodeBytes(data, size_t(std::max(length, 0))));
    auto page = std::make_unique<TMetafile>();
    page->LoadFromStream(decoded);
    return page;
}

void TQRPageList::SetCompressPages(bool compress) {
    std::lock_guard guard(PageLock);
    m_compressPages = compress;
}

void TQRPageList::CommitHeader() {
    std::lock_guard guard(PageLock);
    StoreHeader();
}

void TQRPageList::StoreHeader() {
    TQRStream& stream = Stream();
    ReportFileHeader header;
    header.PageTotal = m_storedPages;
    header.CreatedAt = LocalOleDate();
    header.CompressedFlag = m_compressPages ? 1 : 0;
    auto bytes = BuildReportHeader(header);
    stream.Seek(0, soFromBeginning);
    stream.WriteBuffer(bytes.data(), ReportHeaderLength);
    m_header = header;
}

// Tells the header layout by where the first page's EMF signature lies. A
// file whose pages are compressed shows no signature and is taken to have
// the 128-byte header. Raises "Stream read error" for a file too short for
// the test; the position is restored in any case.
int32_t TQRPageList::DetectHeaderLength() {
    TQRStream& stream = Stream();
    int32_t position = stream.Position();
    auto signatureAt = [&stream](int32_t offset) {
        uint8_t bytes[4];
        stream.Seek(offset, soFromBeginning);
        stream.ReadBuffer(bytes, 4);
        return std::memcmp(bytes, SignatureTail, 4) == 0;
    };
    int32_t length = ReportHeaderLength;
    try {
        // The second test must find its bytes too; whatever they hold, the
        // length is then 128.
        if (signatureAt(OldLayoutSignatureAt))
            length = OldReportHeaderLength;
        else
            (void)signatureAt(SignatureAt);
    } catch (...) {
        stream.Seek(position, soFromBeginning);
        throw;
    }
    stream.Seek(position, soFromBeginning);
    return length;
}

void TQRPageList::ParseHeader() {
    TQRStream& stream = Stream();
    stream.Seek(0, soFromBeginning);
    int32_t length = DetectHeaderLength();
    std::array<uint8_t, ReportHeaderLength> bytes{};
    stream.ReadBuffer(bytes.data(), length);
    m_header = ParseReportHeader(bytes, length);
    m_storedPages = m_header.PageTotal;
}

void TQRPageList::ReadReportFile(const std::string& fileName) {
    StopIndexing();
    {
        std::lock_guard guard(PageLock);
        m_index.Reset();
        m_pageStream.reset();
        m_pageStream = TQRStream::OpenOnFile(fileName);
        ParseHeader();
    }
    {
        std::lock_guard lock(m_firstFetchMutex);
        m_firstFetched = false;
    }
    StartIndexing();
}

void TQRPageList::WriteReportFile(const std::string& fileName) {
    std::lock_guard guard(PageLock);
    TQRStream& stream = Stream();
    ReplacingFileStream file(fileName);
    try {
        stream.CopyAllTo(file);
    } catch (const EWriteError&) {
        throw EStreamError(Messages::Format(Messages::FileWrite, fileName));
    }
    file.Commit();
}

} // namespace storage
