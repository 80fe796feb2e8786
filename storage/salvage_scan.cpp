#include "storage/salvage_scan.h"

#include "emf/format/byte_reader.h"
#include "emf/format/emf_header.h"
#include "platform/exceptions.h"
#include "platform/stream.h"
#include "storage/page_codec.h"

#include <algorithm>
#include <cstring>
#include <optional>

using namespace emf;
using namespace platform;

namespace storage {

namespace {

constexpr int64_t OlderHeaderLength = 124, HeaderLength = 128;
constexpr int64_t RecordFields = 8;                                           // page number and forward link
constexpr int64_t SignatureInEmf = 40;                                        // " EMF" in the EMF header
constexpr int32_t EmfStartBytes = SignatureInEmf + 4;                         // what StartsLikeEmf reads
constexpr int64_t SmallestRecord = RecordFields + EmfBaseHeaderSize + 20 + 4; // header, EOF record, back link
constexpr int64_t PageTotalOffset = 8;
constexpr int64_t CompressedFlag = 25, OlderCompressedFlag = 21; // in the header of each layout

// A page's data as read from its record, and where that data ends.
struct PageData {
    std::vector<uint8_t> emf;
    int64_t end = 0;
};

} // namespace

class SalvageScan::Scanner {
public:
    Scanner(TStream& file, std::optional<bool> compressed, int32_t blockSize)
        : m_file(file, blockSize), m_size(m_file.Size()) {
        m_result.headerLength = int32_t(DetectHeaderLength());
        const int64_t flag =
            m_result.headerLength == OlderHeaderLength ? OlderCompressedFlag : CompressedFlag;
        std::span<const uint8_t> flagByte = Peek(flag, 1);
        m_compressed = compressed.value_or(!flagByte.empty() && flagByte[0] != 0);
    }

    bool Compressed() const { return m_compressed; }

    SalvageResult Run(const std::function<void(SalvagedPage)>& keep) {
        int64_t position = m_result.headerLength;
        while (position + RecordFields + int64_t(EmfBaseHeaderSize) <= m_size) {
            if (!LooksLikeRecord(position, false)) {
                position = ScanFrom(position + 1);
                continue;
            }
            position = TakeRecord(position, keep);
        }
        LoseUpTo(I32(PageTotalOffset).value_or(0), "not in the file");
        return std::move(m_result);
    }

private:
    std::span<const uint8_t> Peek(int64_t at, int64_t count) {
        if (at < 0 || at >= m_size)
            return {};
        return m_file.Peek(int32_t(at), int32_t(std::min<int64_t>(count, m_size - at)));
    }

    std::optional<int32_t> I32(int64_t at) {
        std::span<const uint8_t> bytes = Peek(at, 4);
        if (bytes.size() < 4)
            return std::nullopt;
        int32_t value;
        std::memcpy(&value, bytes.data(), 4);
        return value;
    }

    // 124 when the first record's EMF signature sits where the older layout
    // puts it, else 128, as the page list decides.
    int64_t DetectHeaderLength() {
        std::span<const uint8_t> signature = Peek(OlderHeaderLength + RecordFields + SignatureInEmf + 1, 4);
        bool older = signature.size() == 4 && std::memcmp(signature.data(), "EMF\0", 4) == 0;
        return older ? OlderHeaderLength : HeaderLength;
    }

    // The most pages a file of this size can hold, past the last page kept.
    int32_t MostPages() const {
        return int32_t(std::min<int64_t>(INT32_MAX, m_last + m_size / SmallestRecord + 1));
    }

    // A record start: a page number after the last, the start of an EMF
    // header in its data and, when scanning, a forward link past S inside the
    // file.
    bool LooksLikeRecord(int64_t start, bool scanning) {
        auto number = I32(start), link = I32(start + 4);
        if (!number || !link || *number <= m_last || *number > MostPages())
            return false;
        if (scanning && (*link <= start || *link > m_size))
            return false;
        const int64_t data = start + RecordFields;
        return m_compressed ? CodeStartsEmf(data) : StartsLikeEmf(Peek(data, EmfStartBytes));
    }

    // A length that can hold an EMF header, then code whose first bytes
    // decode to the header's type and signature.
    bool CodeStartsEmf(int64_t at) {
        auto length = I32(at);
        if (!length || *length < int64_t(EmfBaseHeaderSize))
            return false;
        try {
            return StartsLikeEmf(Decode(at + 4, EmfBaseHeaderSize).emf);
        } catch (const Exception&) {
            return false;
        }
    }

    // Decodes count bytes of the code at `at`; raises "Stream read error"
    // when the file ends first.
    PageData Decode(int64_t at, int64_t count) {
        m_file.SetPosition(int32_t(at));
        PageData data;
        data.emf = DecodeBytes(m_file, size_t(count));
        data.end = m_file.Position();
        return data;
    }

    // The page of the record at start; raises the reader's error when its
    // data cannot be read.
    PageData ReadPage(int64_t start) {
        const int64_t dataStart = start + RecordFields;
        if (m_compressed) {
            auto length = I32(dataStart);
            if (!length)
                throw EReadError();
            // A length the file cannot hold runs out of code like a cut page.
            int64_t count = std::min<int64_t>(*length, (m_size - dataStart) * MostBytesPerCodedByte + 1);
            return Decode(dataStart + 4, count);
        }
        auto header = ParseEmfHeader(HeaderRecord(dataStart));
        const int64_t end = header ? dataStart + int64_t(header->totalBytes) : m_size + 1;
        if (end > m_size)
            throw EReadError();
        PageData data{std::vector<uint8_t>(size_t(end - dataStart)), end};
        m_file.SetPosition(int32_t(dataStart));
        m_file.ReadBuffer(data.emf.data(), int32_t(data.emf.size()));
        return data;
    }

    // The bytes at `at` that an EMF header record there would take: as many
    // as its size field says (at least the base header), where the file
    // holds them.
    std::span<const uint8_t> HeaderRecord(int64_t at) {
        auto size = I32(at + 4);
        return Peek(at, std::max<int64_t>(uint32_t(size.value_or(0)), EmfBaseHeaderSize));
    }

    int64_t ScanFrom(int64_t position) {
        while (position + RecordFields + int64_t(EmfBaseHeaderSize) <= m_size &&
               !LooksLikeRecord(position, true))
            ++position;
        return position;
    }

    void LoseUpTo(int32_t number, const std::string& why) {
        if (number > m_last)
            m_result.lost.push_back({m_last + 1, number, why});
        m_last = std::max(m_last, number);
    }

    // Takes the page of the record at start and returns where to go next.
    int64_t TakeRecord(int64_t start, const std::function<void(SalvagedPage)>& keep) {
        int32_t number = *I32(start);
        LoseUpTo(number - 1, "no record found");
        int64_t link = *I32(start + 4);
        std::optional<int64_t> dataEnd;
        std::optional<TMetafile> page;
        try {
            PageData data = ReadPage(start);
            dataEnd = data.end;
            page.emplace();
            page->SetEmfBytes(std::move(data.emf));
        } catch (const Exception& error) {
            page.reset();
            m_result.lost.push_back({number, number, error.what()});
        }
        m_last = number;
        const bool readable = page.has_value();
        if (readable) {
            Kept(number);
            keep({number, std::move(*page)});
        }
        if (link > start && link <= m_size && (link == m_size || LooksLikeRecord(link, false)))
            return link; // the link holds
        if (dataEnd && *dataEnd + 4 <= m_size && LooksLikeRecord(*dataEnd + 4, false))
            return *dataEnd + 4;                          // the record ends where its data does
        return ScanFrom(readable ? *dataEnd : start + 1); // past a good page, or from inside a bad one
    }

    void Kept(int32_t number) {
        if (!m_result.kept.empty() && m_result.kept.back().last == number - 1)
            m_result.kept.back().last = number;
        else
            m_result.kept.push_back({number, number});
        ++m_result.keptCount;
    }

    BlockReader m_file;
    int64_t m_size;
    bool m_compressed = false;
    int32_t m_last = 0; // the last page number taken or lost
    SalvageResult m_result;
};

SalvageScan::SalvageScan(TStream& file, std::optional<bool> compressed, int32_t blockSize)
    : m_scanner(std::make_unique<Scanner>(file, compressed, blockSize)) {}

SalvageScan::~SalvageScan() = default;

bool SalvageScan::Compressed() const {
    return m_scanner->Compressed();
}

SalvageResult SalvageScan::Run(const std::function<void(SalvagedPage)>& keep) {
    return m_scanner->Run(keep);
}

} // namespace storage
