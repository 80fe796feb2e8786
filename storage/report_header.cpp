/*
 * Converts the header of a saved report between its fields and its fixed byte layout.
 * BuildReportHeader writes the 128-byte form only, while ParseReportHeader chooses the field
 * offsets by the length it is given. Parsing lets a negative page count through; CheckPageTotal is
 * the separate step that rejects it, and zero passes.
 */
#include "storage/report_header.h"

#include "emf/format/byte_reader.h"
#include "platform/exceptions.h"

#include <cstring>

using namespace emf;
using namespace platform;

namespace storage {

namespace {

struct Layout {
    size_t createdAt;
    size_t compressedFlag;
};

// After the page total, the old layout has each field four bytes earlier.
constexpr Layout CurrentLayout{16, 25};
constexpr Layout OldLayout{12, 21};
constexpr size_t PageTotalOffset = 8;

} // namespace

std::array<uint8_t, ReportHeaderLength> BuildReportHeader(const ReportFileHeader& header) {
    std::array<uint8_t, ReportHeaderLength> bytes{};
    // Low byte first: a WriterVersion of 309 (0x0135) is stored as 0x35, 0x01.
    bytes[0] = uint8_t(header.LayoutVersion);
    bytes[1] = uint8_t(header.LayoutVersion >> 8);
    bytes[2] = uint8_t(header.WriterVersion);
    bytes[3] = uint8_t(header.WriterVersion >> 8);
    WriteU32At(bytes, PageTotalOffset, uint32_t(header.PageTotal));
    uint64_t created;
    std::memcpy(&created, &header.CreatedAt, sizeof created);
    WriteU32At(bytes, CurrentLayout.createdAt, uint32_t(created));
    WriteU32At(bytes, CurrentLayout.createdAt + 4, uint32_t(created >> 32));
    bytes[CurrentLayout.compressedFlag] = header.CompressedFlag;
    return bytes;
}

ReportFileHeader ParseReportHeader(const std::array<uint8_t, ReportHeaderLength>& bytes, int32_t length) {
    // Any length other than 124 is read as the 128-byte layout.
    const Layout& layout = length == OldReportHeaderLength ? OldLayout : CurrentLayout;
    ReportFileHeader header;
    header.Length = length == OldReportHeaderLength ? OldReportHeaderLength : ReportHeaderLength;
    header.LayoutVersion = uint16_t(bytes[0] | bytes[1] << 8);
    header.WriterVersion = uint16_t(bytes[2] | bytes[3] << 8);
    header.PageTotal = ReadI32At(bytes, PageTotalOffset);
    // Widened before the shift, since shifting a 32-bit value by 32 is undefined.
    uint64_t created =
        uint64_t(ReadU32At(bytes, layout.createdAt)) | uint64_t(ReadU32At(bytes, layout.createdAt + 4)) << 32;
    std::memcpy(&header.CreatedAt, &created, sizeof created);
    header.CompressedFlag = bytes[layout.compressedFlag];
    return header;
}

void CheckPageTotal(const ReportFileHeader& header, const std::string& fileName) {
    if (header.PageTotal < 0)
        throw EStreamError(
            Messages::Format(Messages::NegativePageTotal, {fileName, std::to_string(header.PageTotal)}));
}

} // namespace storage
