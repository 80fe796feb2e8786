/*
 * Checks the conversion between OLE dates, which count days from 30 December 1899 with the time as
 * a fraction, and civil time, then the report header that stores such a date. The date table is
 * run in both directions, while rounding and out-of-range values are tested from number to civil
 * time only. The header is built once in the newer layout, and its date bytes are reused to make
 * an older one by hand.
 */
#include "storage/ole_date.h"
#include "storage/report_header.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace storage;

namespace {

struct OleCase {
    double date;
    CivilTime civil;
};

void PrintTo(const OleCase& value, std::ostream* out) {
    *out << value.date;
}

class OleDate : public ::testing::TestWithParam<OleCase> {};

// The ASSERT keeps an empty result from being dereferenced on the next line.
TEST_P(OleDate, ConvertsBothWays) {
    const auto& param = GetParam();
    auto civil = CivilFromOleDate(param.date);
    ASSERT_TRUE(civil);
    EXPECT_EQ(*civil, param.civil);
    EXPECT_DOUBLE_EQ(OleDateFromCivil(param.civil), param.date);
}

// Below zero the fraction still counts forward from midnight: -1.25 is one day back, 29 December,
// and then a quarter of a day on, 06:00.
INSTANTIATE_TEST_SUITE_P(
    Storage, OleDate,
    ::testing::Values(OleCase{0.0, {1899, 12, 30, 0, 0, 0}}, OleCase{1.0, {1899, 12, 31, 0, 0, 0}},
                      OleCase{2.5, {1900, 1, 1, 12, 0, 0}}, OleCase{-1.25, {1899, 12, 29, 6, 0, 0}},
                      OleCase{45000.75, {2023, 3, 15, 18, 0, 0}}, OleCase{36526.0, {2000, 1, 1, 0, 0, 0}},
                      OleCase{2958465.0, {9999, 12, 31, 0, 0, 0}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// 59.6 seconds round to 60 and show as 00:01:00; 0.9999999 of a day is 86399.99 seconds, which
// rounds to 86400 and so becomes midnight of the 16th.
TEST(OleDate, RoundsToTheSecondAndCarriesIntoTheNextDay) {
    EXPECT_EQ(*CivilFromOleDate(45000.0 + 59.6 / 86400), (CivilTime{2023, 3, 15, 0, 1, 0}));
    EXPECT_EQ(*CivilFromOleDate(45000.9999999), (CivilTime{2023, 3, 16, 0, 0, 0}));
}

// 2958466 is the day after 9999-12-31, the last date in the table above.
TEST(OleDate, ValuesNoDateCanNameGiveNone) {
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                       1e300, -1e9, 2958466.0})
        EXPECT_FALSE(CivilFromOleDate(bad)) << bad;
}

TEST(ReportHeader, BothLayoutsReadBackWhatWasWritten) {
    ReportFileHeader header;
    header.PageTotal = 12;
    header.CreatedAt = 45000.5;
    header.CompressedFlag = 1;
    auto bytes = BuildReportHeader(header);
    EXPECT_EQ(bytes[0], 3);
    // Low byte first: 309 is 0x0135, stored as 0x35 and 0x01.
    EXPECT_EQ(bytes[2] | bytes[3] << 8, 309);
    EXPECT_EQ(bytes[25], 1);
    auto parsed = ParseReportHeader(bytes, 128);
    EXPECT_EQ(parsed.Length, 128);
    EXPECT_EQ(parsed.PageTotal, 12);
    EXPECT_EQ(parsed.CreatedAt, 45000.5);
    EXPECT_EQ(parsed.CompressedFlag, 1);
    EXPECT_EQ(parsed.LayoutVersion, 3);
    EXPECT_EQ(parsed.WriterVersion, 309);

    // The older layout keeps the date at 12 and the flag at 21.
    std::array<uint8_t, 128> old{};
    // The eight bytes of the double move from offset 16 to 12.
    std::copy(bytes.begin() + 16, bytes.begin() + 24, old.begin() + 12);
    old[8] = 4;
    old[21] = 1;
    auto oldParsed = ParseReportHeader(old, 124);
    EXPECT_EQ(oldParsed.Length, 124);
    EXPECT_EQ(oldParsed.PageTotal, 4);
    EXPECT_EQ(oldParsed.CreatedAt, 45000.5);
    EXPECT_EQ(oldParsed.CompressedFlag, 1);
}

} // namespace
