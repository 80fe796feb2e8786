#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace storage {

// The header of a saved-report file. Files written here carry the 128-byte
// layout; files of the older 124-byte layout are read too. A reader needs
// only PageTotal; the other fields are kept for inspection.
//
// 128-byte layout: 0 LayoutVersion (u16), 2 WriterVersion (u16), 8 PageTotal
// (i32), 16 CreatedAt (f64, OLE date), 25 CompressedFlag (u8); zero elsewhere.
// 124-byte layout: the same up to 8, then 12 CreatedAt, 21 compressed flag.

inline constexpr int32_t ReportHeaderLength = 128;
inline constexpr int32_t OldReportHeaderLength = 124;

struct ReportFileHeader {
    int32_t Length = ReportHeaderLength; // 128 or 124
    uint16_t LayoutVersion = 3;
    uint16_t WriterVersion = 309;
    int32_t PageTotal = 0;
    double CreatedAt = 0;
    uint8_t CompressedFlag = 0;
};

// The 128-byte header for the given fields (Length is ignored).
std::array<uint8_t, ReportHeaderLength> BuildReportHeader(const ReportFileHeader& header);
// Raises EStreamError naming the file when the header's page count is
// negative, which no report can hold: "Report file F is damaged: its header
// gives a negative page count (-5)".
void CheckPageTotal(const ReportFileHeader& header, const std::string& fileName);
// Reads a header of the given layout (124 or 128) from its first bytes.
ReportFileHeader ParseReportHeader(const std::array<uint8_t, ReportHeaderLength>& bytes, int32_t length);

} // namespace storage
