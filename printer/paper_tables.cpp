/*
 * Holds the paper and bin tables and the lookups between enumeration values, Windows codes and
 * dimensions. The tables are indexed by enumeration value, so a new or moved enumerator needs the
 * same change in each of them. The rounding here also serves the conversion to pixels.
 */
#include "printer/paper_tables.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace printer {

// Codes equal the index up to 26; the last entry, Custom, breaks the run with 256, so code 27
// matches no size.
const std::array<int16_t, PaperSizeCount> PaperCodes = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 256};

// Has no entry for Default, so each size sits one place below its enumeration value.
const std::array<PaperDimension, 26> PaperDimensions = {{
    {215.9L, 279.4L}, // Letter
    {215.9L, 279.4L}, // LetterSmall
    {279.4L, 431.8L}, // Tabloid
    {431.8L, 279.4L}, // Ledger
    {215.9L, 355.6L}, // Legal
    {139.7L, 215.9L}, // Statement
    {190.5L, 254.0L}, // Executive
    {297.0L, 420.0L}, // A3
    {210.0L, 297.0L}, // A4
    {210.0L, 297.0L}, // A4Small
    {148.0L, 210.0L}, // A5
    {250.0L, 354.0L}, // B4
    {182.0L, 257.0L}, // B5
    {215.9L, 330.2L}, // Folio
    {215.0L, 275.0L}, // Quarto
    {254.0L, 355.6L}, // qr10X14
    {279.4L, 431.8L}, // qr11X17
    {215.9L, 279.0L}, // Note
    {98.43L, 225.4L}, // Env9
    {104.8L, 241.3L}, // Env10
    {114.3L, 263.5L}, // Env11
    {101.6L, 279.4L}, // Env12
    {127.0L, 292.1L}, // Env14
    {100.0L, 100.0L}, // CSheet
    {100.0L, 100.0L}, // DSheet
    {100.0L, 100.0L}, // ESheet
}};

const std::array<QString, PaperSizeCount> PaperSizeNames = {
    QStringLiteral("Default size"),
    QStringLiteral("Letter 8 1/2 x 11 in"),
    QStringLiteral("Letter Small 8 1/2 x 11 in"),
    QStringLiteral("Tabloid 11 x 17 in"),
    QStringLiteral("Ledger 17 x 11 in"),
    QStringLiteral("Legal 8 1/2 x 14 in"),
    QStringLiteral("Statement 5 1/2 x 8 1/2 in"),
    QStringLiteral("Executive7 1/2 x 10 in"),
    QStringLiteral("A3 297 x 420 mm"),
    QStringLiteral("A4 210 x 297 mm"),
    QStringLiteral("A4 Small 210 x 297 mm"),
    QStringLiteral("A5 148 x 210 mm"),
    QStringLiteral("B4 250 x 354 mm"),
    QStringLiteral("B5 182 x 257 mm"),
    QStringLiteral("Folio 8 1/2 x 13 in"),
    QStringLiteral("Quarto 215 x 275 mm"),
    QStringLiteral("10x14 in"),
    QStringLiteral("11x17 in"),
    QStringLiteral("Note 8 1/2 x 11 in"),
    QStringLiteral("Envelope #9 3 7/8 x 8 7/8"),
    QStringLiteral("Envelope #10 4 1/8 x 9 1/2"),
    QStringLiteral("Envelope #11 4 1/2 x 10 3/8"),
    QStringLiteral("Envelope #12 4 \\276 x 11"),
    QStringLiteral("Envelope #14 4 \\276 x 11"),
    QStringLiteral("C size sheet"),
    QStringLiteral("D size sheet"),
    QStringLiteral("E size sheet"),
    QStringLiteral("Custom Size"),
};

// Codes 1 and 14 each appear twice, so a bin's code does not always lead back to the same bin.
const std::array<int16_t, BinCount> BinCodes = {1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 14};

std::optional<TQRPaperSize> PaperSizeForCode(int code) {
    for (int i = 0; i < PaperSizeCount; ++i)
        if (PaperCodes[i] == code)
            return static_cast<TQRPaperSize>(i);
    return std::nullopt;
}

std::optional<TQRBin> BinForCode(int code) {
    // The first match wins: code 1 gives First, not Upper, and 14 gives Cassette, not Last.
    for (int i = 0; i < BinCount; ++i)
        if (BinCodes[i] == code)
            return static_cast<TQRBin>(i);
    return std::nullopt;
}

std::optional<PaperDimension> PaperDimensionOf(TQRPaperSize size) {
    const int index = static_cast<int>(size);
    // Turns away Default (0) and Custom (27), which have no fixed dimensions.
    if (index < 1 || index > static_cast<int>(PaperDimensions.size()))
        return std::nullopt;
    // A4 has value 9 and so reads element 8, 210 by 297 mm.
    return PaperDimensions[index - 1];
}

int32_t RoundHalfEven(long double value) {
    // nearbyint rounds in the current mode, which is to nearest, ties to even.
    const long double rounded = std::nearbyintl(value);
    // NaN would pass through the clamp, and converting it to an integer is undefined.
    if (std::isnan(rounded))
        return 0;
    // Clamped while still floating point, because casting a value outside the 32-bit range is
    // undefined as well.
    return static_cast<int32_t>(std::clamp<long double>(rounded, INT32_MIN, INT32_MAX));
}

int32_t TenthsOf(long double millimetres) {
    // 98.43 mm becomes 984.3 and so 984 tenths.
    return RoundHalfEven(millimetres * 10);
}

} // namespace printer
