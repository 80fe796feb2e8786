#include "storage/salvage_scan.h"

#include "emf/format/byte_reader.h"
#include "emf/format/emf_header.h"
#include "platform/exceptions.h"
#include "platform/stream.h"
#include "storage/page_codec.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

constexpr int64_t OlderHeaderLength = 124, HeaderLength = 128;
constexpr int64_t RecordFields = 8;                                           // page number and forward link
constexpr int64_t SignatureInEmf = 40;                                        // " EMF" in the EMF header
constexpr int64_t SmallestRecord = RecordFields + EmfBaseHeaderSize + 20 + 4; // header, EOF record, back link
constexpr int64_t PageTotalOffset = 8;
constexpr int64_t CompressedFlag = 25, OlderCompressedFlag = 21; // in the header of each layout

// A page's data as read from its record, and where that data ends.
struct PageData {
    std::vector<uint8_t> emf;
    int64_t end = 0;
};

class Scanner {
public:
    Scanner(std::vector<uint8_t> file, std::optional<bool> compressed)
        : m_stream(std::move(file)), m_file(m_stream.Memory(), m_stream.Bytes().size()),
          m_size(int64_t(m_file.size())) {
        m_result.headerLength = int32_t(DetectHeaderLength());
        const int64_t flag =
            m_result.headerLength == OlderHeaderLength ? OlderCompressedFlag : CompressedFlag;
        m_compressed = compressed.value_or(flag < m_size && m_file[size_t(flag)] != 0);
        m_result.compressed = m_compressed;
    }

    SalvageResult Run() {
        int64_t position = m_result.headerLength;
        while (position + RecordFields + int64_t(EmfBaseHeaderSize) <= m_size) {
            if (!LooksLikeRecord(position, false)) {
                position = ScanFrom(position + 1);
                continue;
            }
            position = TakeRecord(position);
        }
        LoseUpTo(I32(PageTotalOffset).value_or(0), "not in the file");
        return std::move(m_result);
    }

private:
    std::optional<int32_t> I32(int64_t at) const {
        if (at < 0 || at + 4 > m_size)
            return std::nullopt;
        int32_t value;
        std::memcpy(&value, m_file.data() + at, 4);
        return value;
    }

    // 124 when the first record's EMF signature sits where the older layout
    // puts it, else 128, as the page list decides.
    int64_t DetectHeaderLength() const {
        int64_t signature = OlderHeaderLength + RecordFields + SignatureInEmf + 1; // "EMF\0"
        bool older = signature + 4 <= m_size && std::memcmp(m_file.data() + signature, "EMF\0", 4) == 0;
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
        return m_compressed ? CodeStartsEmf(data)
                            : StartsLikeEmf(m_file.subspan(size_t(std::min(data, m_size))));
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
        m_stream.SetPosition(int32_t(at));
        PageData data;
        data.emf = DecodeBytes(m_stream, size_t(count));
        data.end = m_stream.Position();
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
        auto header = ParseEmfHeader(m_file.subspan(size_t(dataStart)));
        const int64_t end = header ? dataStart + int64_t(header->totalBytes) : m_size + 1;
        if (end > m_size)
            throw EReadError();
        return {{m_file.begin() + dataStart, m_file.begin() + end}, end};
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
    int64_t TakeRecord(int64_t start) {
        int32_t number = *I32(start);
        LoseUpTo(number - 1, "no record found");
        int64_t link = *I32(start + 4);
        std::optional<int64_t> dataEnd;
        bool readable = false;
        try {
            PageData data = ReadPage(start);
            dataEnd = data.end;
            TMetafile page;
            page.SetEmfBytes(std::move(data.emf));
            m_result.kept.push_back({number, std::move(page)});
            readable = true;
        } catch (const Exception& error) {
            m_result.lost.push_back({number, number, error.what()});
        }
        m_last = number;
        if (link > start && link <= m_size && (link == m_size || LooksLikeRecord(link, false)))
            return link; // the link holds
        if (dataEnd && *dataEnd + 4 <= m_size && LooksLikeRecord(*dataEnd + 4, false))
            return *dataEnd + 4;                          // the record ends where its data does
        return ScanFrom(readable ? *dataEnd : start + 1); // past a good page, or from inside a bad one
    }

    TMemoryStream m_stream; // the file, for the decoder
    std::span<const uint8_t> m_file;
    int64_t m_size;
    bool m_compressed = false;
    int32_t m_last = 0; // the last page number taken or lost
    SalvageResult m_result;
};

} // namespace

SalvageResult SalvageReport(std::vector<uint8_t> file, std::optional<bool> compressed) {
    return Scanner(std::move(file), compressed).Run();
}
