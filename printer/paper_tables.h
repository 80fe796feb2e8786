#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace printer {

// The vocabulary of paper sizes and paper sources, with the Windows codes
// written to and read from a device mode and the paper dimensions.

enum class TQRPaperSize : uint8_t {
    Default,
    Letter,
    LetterSmall,
    Tabloid,
    Ledger,
    Legal,
    Statement,
    Executive,
    A3,
    A4,
    A4Small,
    A5,
    B4,
    B5,
    Folio,
    Quarto,
    qr10X14,
    qr11X17,
    Note,
    Env9,
    Env10,
    Env11,
    Env12,
    Env14,
    CSheet,
    DSheet,
    ESheet,
    Custom
};
inline constexpr int PaperSizeCount = 28;

enum class TQRBin : uint8_t {
    First,
    Upper,
    Lower,
    Middle,
    Manual,
    Envelope,
    EnvManual,
    Auto,
    Tractor,
    SmallFormat,
    LargeFormat,
    LargeCapacity,
    Cassette,
    Last
};
inline constexpr int BinCount = 14;

enum TPrinterOrientation : uint8_t { poPortrait = 0, poLandscape = 1 };

struct PaperDimension {
    long double Width;  // millimetres
    long double Length; // millimetres
};

// Windows paper code of each size (dmPaperSize); 256 is DMPAPER_USER.
extern const std::array<int16_t, PaperSizeCount> PaperCodes;
// Width and length of sizes Letter..ESheet; index 0 is Letter.
extern const std::array<PaperDimension, 26> PaperDimensions;
// Display names, in enumeration order, exactly as the resources hold them.
extern const std::array<QString, PaperSizeCount> PaperSizeNames;
// Windows paper-source code of each bin (dmDefaultSource).
extern const std::array<int16_t, BinCount> BinCodes;

// The first size (from Default upward) with this code, if any.
std::optional<TQRPaperSize> PaperSizeForCode(int code);
// The first bin (from First upward) with this code, if any.
std::optional<TQRBin> BinForCode(int code);
// Dimensions of sizes Letter..ESheet; nullopt for Default and Custom.
std::optional<PaperDimension> PaperDimensionOf(TQRPaperSize size);
// Millimetres to tenths of a millimetre, halves to even.
int32_t TenthsOf(long double millimetres);
// Round to the nearest integer with halves to even, clamped to 32 bits (NaN
// gives 0).
int32_t RoundHalfEven(long double value);

} // namespace printer
