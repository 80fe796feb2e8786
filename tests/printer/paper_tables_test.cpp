/*
 * Checks the printer's constant tables for paper and bins, and the functions that read them. The
 * enum value of a paper size or bin is used as the index into its table, so the order of entries
 * matters as much as their contents. Forward checks go from index to code, name and dimensions;
 * the lookup checks go back from a code to the index, or to no value. Rounding to 32-bit integers
 * is checked separately, with ties, out-of-range values and NaN. The tests share no state.
 */
#include "printer/paper_tables.h"
#include "tests/support/row_name.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace printer;

namespace {
// One expected table entry. Dimensions are whole tenths of a millimetre, so A4 is 2100 by 2970 and
// the comparison needs no tolerance.
struct PaperRow {
    TQRPaperSize size;
    int16_t code;
    int32_t widthTenths; // 0: stored, not from the table
    int32_t lengthTenths;
    const char* name;
};
QRV_ROW_PRINTS_NAME(PaperRow)

class PaperTable : public testing::TestWithParam<PaperRow> {};

// The enum value picks the entry in both arrays, so a size inserted or moved in only one of them
// shows up as a wrong code or name here.
TEST_P(PaperTable, CodeDimensionsAndName) {
    const PaperRow& row = GetParam();
    const int index = static_cast<int>(row.size);
    EXPECT_EQ(PaperCodes[index], row.code);
    EXPECT_EQ(PaperSizeNames[index], QString::fromLatin1(row.name));
    const auto dimension = PaperDimensionOf(row.size);
    // A zero width stands for a size that must give no dimension at all, which differs from giving
    // one of zero. The return keeps such rows away from the dereferences below.
    if (row.widthTenths == 0) {
        EXPECT_FALSE(dimension);
        return;
    }
    // Has to be an ASSERT, because the next lines dereference the optional.
    ASSERT_TRUE(dimension);
    EXPECT_EQ(TenthsOf(dimension->Width), row.widthTenths);
    EXPECT_EQ(TenthsOf(dimension->Length), row.lengthTenths);
}

using P = TQRPaperSize;
// Code and index agree from 0 to 26 and part at Custom, which has index 27 but code 256. Default
// and Custom are the rows without dimensions. Some rows differ only slightly from their
// neighbours, as Note with length 2790 and Letter with 2794, so each row has to be kept exact.
INSTANTIATE_TEST_SUITE_P(Rows, PaperTable,
                         testing::Values(PaperRow{P::Default, 0, 0, 0, "Default size"},
                                         PaperRow{P::Letter, 1, 2159, 2794, "Letter 8 1/2 x 11 in"},
                                         PaperRow{P::LetterSmall, 2, 2159, 2794,
                                                  "Letter Small 8 1/2 x 11 in"},
                                         PaperRow{P::Tabloid, 3, 2794, 4318, "Tabloid 11 x 17 in"},
                                         PaperRow{P::Ledger, 4, 4318, 2794, "Ledger 17 x 11 in"},
                                         PaperRow{P::Legal, 5, 2159, 3556, "Legal 8 1/2 x 14 in"},
                                         PaperRow{P::Statement, 6, 1397, 2159, "Statement 5 1/2 x 8 1/2 in"},
                                         PaperRow{P::Executive, 7, 1905, 2540, "Executive7 1/2 x 10 in"},
                                         PaperRow{P::A3, 8, 2970, 4200, "A3 297 x 420 mm"},
                                         PaperRow{P::A4, 9, 2100, 2970, "A4 210 x 297 mm"},
                                         PaperRow{P::A4Small, 10, 2100, 2970, "A4 Small 210 x 297 mm"},
                                         PaperRow{P::A5, 11, 1480, 2100, "A5 148 x 210 mm"},
                                         PaperRow{P::B4, 12, 2500, 3540, "B4 250 x 354 mm"},
                                         PaperRow{P::B5, 13, 1820, 2570, "B5 182 x 257 mm"},
                                         PaperRow{P::Folio, 14, 2159, 3302, "Folio 8 1/2 x 13 in"},
                                         PaperRow{P::Quarto, 15, 2150, 2750, "Quarto 215 x 275 mm"},
                                         PaperRow{P::qr10X14, 16, 2540, 3556, "10x14 in"},
                                         PaperRow{P::qr11X17, 17, 2794, 4318, "11x17 in"},
                                         PaperRow{P::Note, 18, 2159, 2790, "Note 8 1/2 x 11 in"},
                                         PaperRow{P::Env9, 19, 984, 2254, "Envelope #9 3 7/8 x 8 7/8"},
                                         PaperRow{P::Env10, 20, 1048, 2413, "Envelope #10 4 1/8 x 9 1/2"},
                                         PaperRow{P::Env11, 21, 1143, 2635, "Envelope #11 4 1/2 x 10 3/8"},
                                         PaperRow{P::Env12, 22, 1016, 2794, "Envelope #12 4 \\276 x 11"},
                                         PaperRow{P::Env14, 23, 1270, 2921, "Envelope #14 4 \\276 x 11"},
                                         PaperRow{P::CSheet, 24, 1000, 1000, "C size sheet"},
                                         PaperRow{P::DSheet, 25, 1000, 1000, "D size sheet"},
                                         PaperRow{P::ESheet, 26, 1000, 1000, "E size sheet"},
                                         PaperRow{P::Custom, 256, 0, 0, "Custom Size"}));

// Entry 22 is Env12. The text before the backslash, "Envelope #12 4 ", is 15 characters long, so
// mid(15, 4) takes the backslash and the three digits. An escape read as a single character would
// fail here.
TEST(PaperTable, EnvelopeNamesHoldABackslashAndTheDigits276) {
    EXPECT_EQ(PaperSizeNames[22].mid(15, 4), QStringLiteral("\\276"));
}

// Used for both paper and bin lookups. The expected number is the index of the entry found, not
// its code; nullopt means that no entry has the code.
struct CodeCase {
    int code;
    std::optional<int> expected;
};

class PaperCodeLookup : public testing::TestWithParam<CodeCase> {};

// Presence is compared first, so that a code wrongly found or wrongly missed stops the test before
// the indexes are compared.
TEST_P(PaperCodeLookup, FirstEqualEntryFromDefaultUpward) {
    const auto size = PaperSizeForCode(GetParam().code);
    ASSERT_EQ(size.has_value(), GetParam().expected.has_value());
    EXPECT_EQ(size ? std::optional<int>(static_cast<int>(*size)) : std::nullopt, GetParam().expected);
}

// Code 256 gives index 27, while 27 is an index but not a code and so finds nothing. 255 and -1
// check that a near or negative code is not matched to a neighbour.
INSTANTIATE_TEST_SUITE_P(Codes, PaperCodeLookup,
                         testing::Values(CodeCase{0, 0}, CodeCase{9, 9}, CodeCase{26, 26}, CodeCase{256, 27},
                                         CodeCase{27, std::nullopt}, CodeCase{255, std::nullopt},
                                         CodeCase{-1, std::nullopt}));

class BinCodeLookup : public testing::TestWithParam<CodeCase> {};

// The direction of the search decides the result here, because two bin codes stand in the table
// twice.
TEST_P(BinCodeLookup, FirstEqualEntryFromFirstUpward) {
    const auto bin = BinForCode(GetParam().code);
    ASSERT_EQ(bin.has_value(), GetParam().expected.has_value());
    EXPECT_EQ(bin ? std::optional<int>(static_cast<int>(*bin)) : std::nullopt, GetParam().expected);
}

// Code 1 stands at indexes 0 and 1 and gives 0; code 14 stands at 12 and 13 and gives 12. Codes 12
// and 13 fall in the gap between 11 and 14, so they find nothing although bins with those indexes
// exist.
INSTANTIATE_TEST_SUITE_P(Codes, BinCodeLookup,
                         testing::Values(CodeCase{1, 0}, CodeCase{2, 2}, CodeCase{7, 7}, CodeCase{11, 11},
                                         CodeCase{14, 12}, CodeCase{12, std::nullopt},
                                         CodeCase{13, std::nullopt}, CodeCase{15, std::nullopt},
                                         CodeCase{0, std::nullopt}));

// The whole array is compared, because the lookup cases cannot see the second entry of a repeated
// code.
TEST(BinTable, CodesOfEveryBin) {
    EXPECT_EQ(BinCodes, (std::array<int16_t, BinCount>{1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 14}));
}

struct RoundCase {
    long double value;
    int32_t expected;
};

class HalvesToEven : public testing::TestWithParam<RoundCase> {};

TEST_P(HalvesToEven, Rounds) {
    EXPECT_EQ(RoundHalfEven(GetParam().value), GetParam().expected);
}

// Ties go to the even neighbour: 1.5 and 2.5 both give 2. The values just beside 2.5 show that
// only an exact half is treated so. Values beyond the int32_t range stop at its limits instead of
// wrapping, and NaN gives 0.
INSTANTIATE_TEST_SUITE_P(Values, HalvesToEven,
                         testing::Values(RoundCase{0.5L, 0}, RoundCase{1.5L, 2}, RoundCase{2.5L, 2},
                                         RoundCase{-0.5L, 0}, RoundCase{-1.5L, -2}, RoundCase{2.4999L, 2},
                                         RoundCase{2.5001L, 3},
                                         RoundCase{1e20L, std::numeric_limits<int32_t>::max()},
                                         RoundCase{-1e20L, std::numeric_limits<int32_t>::min()},
                                         RoundCase{std::numeric_limits<long double>::quiet_NaN(), 0}));
} // namespace
