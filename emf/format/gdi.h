#pragma once

#include <cstdint>

namespace emf {

// GDI's vocabulary: the modes, styles and flags that EMF records carry, typed,
// for the parsers, the player and the recorder alike. Values a file holds
// outside a list are kept as they are (the enums have a fixed underlying type),
// so whoever uses them decides what an unknown value means.
namespace gdi {

// A set of bits of the flag enum E, as stored in a record.
template <typename E> class Flags {
public:
    constexpr Flags() = default;
    constexpr Flags(E flag) : m_bits(uint32_t(flag)) {}
    constexpr explicit Flags(uint32_t bits) : m_bits(bits) {}

    constexpr uint32_t Bits() const { return m_bits; }
    // Whether every bit of `flag` is set (TA_CENTER shares its bit with TA_RIGHT).
    constexpr bool Has(E flag) const { return (m_bits & uint32_t(flag)) == uint32_t(flag); }
    constexpr Flags operator|(Flags other) const { return Flags(m_bits | other.m_bits); }
    constexpr bool operator==(const Flags&) const = default;

private:
    uint32_t m_bits = 0;
};
template <typename E> constexpr Flags<E> operator|(E a, E b) {
    return Flags<E>(a) | Flags<E>(b);
}

enum class MapMode : uint32_t {
    Text = 1,
    LoMetric,
    HiMetric,
    LoEnglish,
    HiEnglish,
    Twips,
    Isotropic,
    Anisotropic
};
enum class BkMode : uint32_t { Transparent = 1, Opaque = 2 };
enum class PolyFillMode : uint32_t { Alternate = 1, Winding = 2 };
enum class GraphicsMode : uint32_t { Compatible = 1, Advanced = 2 };
enum class ArcDirection : uint32_t { CounterClockwise = 1, Clockwise = 2 };
enum class StretchMode : uint32_t { BlackOnWhite = 1, WhiteOnBlack, ColorOnColor, Halftone };
enum class RegionMode : uint32_t { And = 1, Or, Xor, Diff, Copy };
enum class WorldTransformMode : uint32_t { Identity = 1, LeftMultiply, RightMultiply, Set };

// Binary raster operations (SETROP2), R2_BLACK .. R2_WHITE.
enum class Rop2 : uint32_t {
    Black = 1,
    NotMergePen,
    MaskNotPen,
    NotCopyPen,
    MaskPenNot,
    Not,
    XorPen,
    NotMaskPen,
    MaskPen,
    NotXorPen,
    Nop,
    MergeNotPen,
    CopyPen,
    MergePenNot,
    MergePen,
    White
};

// Ternary raster operations: the full 32-bit codes as records store them;
// byte 2 alone names the boolean function of pattern, source and destination.
enum class TernaryRop : uint32_t {
    Blackness = 0x00000042,
    NotSrcErase = 0x001100A6,
    NotSrcCopy = 0x00330008,
    SrcErase = 0x00440328,
    DstInvert = 0x00550009,
    Dest = 0x00AA0029,
    PatInvert = 0x005A0049,
    SrcInvert = 0x00660046,
    SrcAnd = 0x008800C6,
    MergePaint = 0x00BB0226,
    MergeCopy = 0x00C000CA,
    SrcCopy = 0x00CC0020,
    SrcPaint = 0x00EE0086,
    PatCopy = 0x00F00021,
    PatPaint = 0x00FB0A09,
    Whiteness = 0x00FF0062
};
constexpr uint8_t RopIndex(uint32_t rop) {
    return uint8_t(rop >> 16);
}
constexpr uint8_t RopIndex(TernaryRop rop) {
    return RopIndex(uint32_t(rop));
}

// SETTEXTALIGN. Left and top are the zero values.
enum class TextAlignFlag : uint32_t {
    UpdateCp = 0x1,
    Right = 0x2,
    Center = 0x6,
    Bottom = 0x8,
    Baseline = 0x18,
    RtlReading = 0x100
};
using TextAlign = Flags<TextAlignFlag>;

// EXTTEXTOUT options (fOptions / fuOptions).
enum class TextOutFlag : uint32_t {
    Opaque = 0x2,
    Clipped = 0x4,
    GlyphIndex = 0x10,
    RtlReading = 0x80,
    NoRect = 0x100,
    SmallChars = 0x200,
    NumericsLocal = 0x400,
    NumericsLatin = 0x800,
    IgnoreLanguage = 0x1000,
    Pdy = 0x2000,
    ReverseIndexMap = 0x10000
};
using TextOutOptions = Flags<TextOutFlag>;

// A pen's style word: a line style, an end cap, a join and a type, or-ed.
enum class PenLine : uint32_t {
    Solid,
    Dash,
    Dot,
    DashDot,
    DashDotDot,
    Null,
    InsideFrame,
    UserStyle,
    Alternate
};
enum class PenEndCap : uint32_t { Round = 0x000, Square = 0x100, Flat = 0x200 };
enum class PenJoin : uint32_t { Round = 0x0000, Bevel = 0x1000, Miter = 0x2000 };
enum class PenType : uint32_t { Cosmetic = 0x00000, Geometric = 0x10000 };

class PenStyle {
public:
    constexpr PenStyle() = default;
    constexpr explicit PenStyle(uint32_t bits) : m_bits(bits) {}
    constexpr PenStyle(PenLine line, PenEndCap cap = PenEndCap::Round, PenJoin join = PenJoin::Round,
                       PenType type = PenType::Cosmetic)
        : m_bits(uint32_t(line) | uint32_t(cap) | uint32_t(join) | uint32_t(type)) {}

    constexpr uint32_t Bits() const { return m_bits; }
    constexpr PenLine Line() const { return PenLine(m_bits & 0xF); }
    // The cap and join as 0, 1, 2 (round, square/bevel, flat/miter) or more when unknown.
    constexpr uint32_t EndCapIndex() const { return (m_bits >> 8) & 0xF; }
    constexpr uint32_t JoinIndex() const { return (m_bits >> 12) & 0xF; }
    constexpr bool Geometric() const { return m_bits & uint32_t(PenType::Geometric); }
    constexpr bool operator==(const PenStyle&) const = default;

private:
    uint32_t m_bits = 0;
};

enum class BrushStyle : uint32_t {
    Solid = 0,
    Null = 1,
    Hatched = 2,
    Pattern = 3,
    DibPattern = 5,
    DibPatternPt = 6
};
enum class HatchStyle : uint32_t { Horizontal, Vertical, FDiagonal, BDiagonal, Cross, DiagCross };

// A font's character set (LOGFONT lfCharSet): which code page its ANSI text
// is in.
enum class CharSet : uint8_t {
    Ansi = 0,
    Default = 1,
    Symbol = 2,
    Mac = 77,
    ShiftJis = 128,
    Hangul = 129,
    Johab = 130,
    Gb2312 = 134,
    ChineseBig5 = 136,
    Greek = 161,
    Turkish = 162,
    Vietnamese = 163,
    Hebrew = 177,
    Arabic = 178,
    Baltic = 186,
    Russian = 204,
    Thai = 222,
    EastEurope = 238,
    Oem = 255,
};

} // namespace gdi

} // namespace emf
