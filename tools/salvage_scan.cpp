#include "salvage_scan.h"

#include "byte_reader.h"
#include "emf_header.h"
#include "exceptions.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

constexpr int64_t OlderHeaderLength = 124, HeaderLength = 128;
constexpr int64_t RecordFields = 8;                                           // page number and forward link
constexpr int64_t SignatureInEmf = 40;                                        // " EMF" in the EMF header
constexpr int64_t SmallestRecord = RecordFields + EmfBaseHeaderSize + 20 + 4; // header, EOF record, back link
constexpr int64_t PageTotalOffset = 8;

class Scanner {
public:
    explicit Scanner(std::span<const uint8_t> file) : m_file(file), m_size(int64_t(file.size())) {}

    SalvageResult Run() {
        m_result.headerLength = int32_t(DetectHeaderLength());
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

    // A record start: a page number after the last, an EMF header at S + 8
    // and, when scanning, a forward link past S inside the file.
    bool LooksLikeRecord(int64_t start, bool scanning) const {
        auto number = I32(start), link = I32(start + 4), type = I32(start + RecordFields);
        auto signature = I32(start + RecordFields + SignatureInEmf);
        if (!number || !link || !type || !signature || *number <= m_last || *number > MostPages())
            return false;
        if (uint32_t(*type) != EmfHeaderRecordType || uint32_t(*signature) != EmfSignature)
            return false;
        return !scanning || (*link > start && *link <= m_size);
    }

    int64_t ScanFrom(int64_t position) const {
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
        int64_t emfStart = start + RecordFields;
        auto header = ParseEmfHeader(m_file.subspan(size_t(emfStart)));
        int64_t emfEnd = header ? emfStart + int64_t(header->totalBytes) : m_size + 1;
        bool readable = false;
        try {
            if (emfEnd > m_size)
                throw EReadError();
            TMetafile page;
            page.SetEmfBytes({m_file.begin() + emfStart, m_file.begin() + emfEnd});
            m_result.kept.push_back({number, std::move(page)});
            readable = true;
        } catch (const Exception& error) {
            m_result.lost.push_back({number, number, error.what()});
        }
        m_last = number;
        if (link > start && link <= m_size && (link == m_size || LooksLikeRecord(link, false)))
            return link; // the link holds
        if (emfEnd + 4 <= m_size && LooksLikeRecord(emfEnd + 4, false))
            return emfEnd + 4;                          // the record ends where its EMF does
        return ScanFrom(readable ? emfEnd : start + 1); // past a good EMF, or from inside a bad one
    }

    std::span<const uint8_t> m_file;
    int64_t m_size;
    int32_t m_last = 0; // the last page number taken or lost
    SalvageResult m_result;
};

} // namespace

SalvageResult SalvageReport(std::span<const uint8_t> file) {
    return Scanner(file).Run();
}
