#pragma once

#include "emf/format/emf_record_structs.h"

#include <QFont>
#include <QObject>
#include <QRawFont>
#include <QString>

#include <map>
#include <tuple>
#include <vector>

namespace emf {

// Fonts for the page's text: Windows face names mapped to installed,
// metric-compatible families, and QRawFont objects cached by face, weight,
// slant and size so that a page with thousands of strings builds each once.
class FontCache {
public:
    // The installed family that stands in for a LOGFONT's face.
    const QString& FamilyFor(const LogFontW& font);
    // The QFont for a LOGFONT at a pixel size (for characters the raw font
    // lacks, drawn with Qt's font fallback).
    QFont QFontFor(const LogFontW& font, double pixelSize);

    // The raw font for a LOGFONT at an em size in pixels.
    const QRawFont& RawFont(const LogFontW& font, double pixelSize);
    // The em size for a LOGFONT height: negative heights are em heights,
    // positive ones cell heights (ascent + descent) converted with the
    // face's own metrics; 0 picks a default.
    double EmSize(const LogFontW& font, double logicalHeight);

    // The calling thread's cache. The GUI thread's one lets its fonts go when
    // the application object goes, before Qt's font machinery is torn down.
    static FontCache& Instance();
    void Clear();

    FontCache() = default;
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

private:
    using Key = std::tuple<QString, int, bool, int>; // family, weight, italic, size in 1/16 px
    std::map<Key, QRawFont> m_fonts;
    std::map<std::tuple<QString, int, bool>, double> m_cellRatios;    // (ascent+descent)/em
    std::map<std::pair<std::u16string, uint8_t>, QString> m_families; // (face, pitch and family)
    // The last font asked for: pages draw string after string in one font.
    LogFontW m_lastFont;
    int m_lastSize = -1;
    const QRawFont* m_lastRaw = nullptr;
    QMetaObject::Connection m_appGone; // clears the cache when the application object goes
    bool m_hooked = false;
};

// Decodes 8-bit text by the font's charset (cp1252 for ANSI, cp1251 for
// RUSSIAN, ...). Each decoded character comes with the number of bytes it
// took, so that per-byte advances can be summed per character.
struct DecodedChar {
    char32_t code;
    int units;
};
std::vector<DecodedChar> DecodeAnsi(const std::vector<uint16_t>& bytes, gdi::CharSet charSet);
// UTF-16 code units to characters (surrogate pairs joined).
std::vector<DecodedChar> DecodeWide(const std::vector<uint16_t>& units);

} // namespace emf
