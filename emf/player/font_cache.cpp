/*
 * Turns the fonts and strings a page asks for into Qt fonts and characters. A LOGFONT's face is
 * first resolved to a family, which together with weight, slant and size is the key for raw fonts
 * and, without the size, for the height ratios. Instance hands each thread its own cache, so the
 * maps are used without locks. The two decoders stand apart from the cache and record how many
 * input units each character used.
 */
#include "emf/player/font_cache.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QStringDecoder>
#include <QThread>

#include <array>
#include <cmath>

using namespace platform;

namespace emf {

namespace {

// Applies to the family map and the raw font map separately. A full map is emptied as a whole
// before the next insert.
constexpr size_t MaxCachedFonts = 512;

struct FaceMapping {
    const char* face; // lower case
    const char* family;
};

// Windows faces and the installed families that share their metrics.
constexpr FaceMapping FaceMappings[] = {
    {"arial", "Liberation Sans"},
    {"helvetica", "Liberation Sans"},
    {"ms sans serif", "Liberation Sans"},
    {"microsoft sans serif", "Liberation Sans"},
    {"tahoma", "Liberation Sans"},
    {"verdana", "Liberation Sans"},
    {"ms shell dlg", "Liberation Sans"},
    {"ms shell dlg 2", "Liberation Sans"},
    {"system", "Liberation Sans"},
    {"segoe ui", "Liberation Sans"},
    {"times new roman", "Liberation Serif"},
    {"times", "Liberation Serif"},
    {"ms serif", "Liberation Serif"},
    {"courier new", "Liberation Mono"},
    {"courier", "Liberation Mono"},
    {"lucida console", "Liberation Mono"},
    {"fixedsys", "Liberation Mono"},
    {"terminal", "Liberation Mono"},
    {"symbol", "Standard Symbols PS"},
    {"wingdings", "Wingdings"},
};

// The low two bits hold the pitch and the high four the family. Fixed pitch is tested first, so
// 0x11 gives the mono family although its high bits say roman, while 0x12 gives the serif one.
QString FamilyByPitch(uint8_t pitchAndFamily) {
    uint8_t family = pitchAndFamily & 0xF0;
    if ((pitchAndFamily & 0x3) == 1 || family == 0x30) // FIXED_PITCH, FF_MODERN
        return "Liberation Mono";
    if (family == 0x10) // FF_ROMAN
        return "Liberation Serif";
    return "Liberation Sans";
}

// Zero and negative weights become 400; others are held to Qt's usual range, so 50 gives 100 and
// 1000 gives 900.
int Weight(const LogFontW& font) {
    return font.weight <= 0 ? 400 : std::clamp(int(font.weight), 100, 900);
}

// Windows-1252 bytes 0x80..0x9F; the rest of the code page is Latin-1. Used
// when Qt has no ICU decoder for the code page.
constexpr std::array<char16_t, 32> Cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

const char* CodePage(gdi::CharSet charSet) {
    using gdi::CharSet;
    switch (charSet) {
    case CharSet::ShiftJis:
        return "Shift_JIS";
    case CharSet::Hangul:
        return "windows-949";
    case CharSet::Gb2312:
        return "GBK";
    case CharSet::ChineseBig5:
        return "Big5";
    case CharSet::Greek:
        return "windows-1253";
    case CharSet::Turkish:
        return "windows-1254";
    case CharSet::Vietnamese:
        return "windows-1258";
    case CharSet::Hebrew:
        return "windows-1255";
    case CharSet::Arabic:
        return "windows-1256";
    case CharSet::Baltic:
        return "windows-1257";
    case CharSet::Russian:
        return "windows-1251";
    case CharSet::Thai:
        return "windows-874";
    case CharSet::EastEurope:
        return "windows-1250";
    case CharSet::Oem:
        return "IBM437";
    case CharSet::Mac:
        return "macintosh";
    default:
        return "windows-1252";
    }
}

} // namespace

// Font database look-ups are slow; each face is resolved once.
const QString& FontCache::FamilyFor(const LogFontW& font) {
    // The pitch byte is part of the key because the fallback depends on it: one missing face can
    // resolve to different families.
    auto key = std::make_pair(font.faceName, font.pitchAndFamily);
    auto found = m_families.find(key);
    if (found != m_families.end())
        return found->second;
    if (m_families.size() >= MaxCachedFonts)
        m_families.clear();
    QString face = QString::fromStdU16String(font.faceName).trimmed();
    QString lower = face.toLower();
    QString family;
    // The table goes before the face itself, so "Arial" becomes Liberation Sans wherever that is
    // installed, even if Arial is too.
    for (const FaceMapping& mapping : FaceMappings)
        if (family.isEmpty() && lower == QLatin1String(mapping.face) &&
            QFontDatabase::hasFamily(mapping.family))
            family = mapping.family;
    if (family.isEmpty())
        family =
            !face.isEmpty() && QFontDatabase::hasFamily(face) ? face : FamilyByPitch(font.pitchAndFamily);
    return m_families.emplace(key, family).first->second;
}

QFont FontCache::QFontFor(const LogFontW& font, double pixelSize) {
    QFont qfont(FamilyFor(font));
    // QFont takes whole pixel sizes above 0, so 0.3 becomes 1. RawFont sets fractional sizes on
    // the raw font instead.
    qfont.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    qfont.setWeight(QFont::Weight(Weight(font)));
    qfont.setItalic(font.italic);
    qfont.setHintingPreference(QFont::PreferNoHinting);
    return qfont;
}

const QRawFont& FontCache::RawFont(const LogFontW& font, double pixelSize) {
    // Rounding to sixteenths lets nearly equal sizes share an entry: 12.3 gives 197, which is
    // 12.3125 pixels. The clamp keeps the key between 4 and 65536.
    int size16 = int(std::lround(std::clamp(pixelSize, 0.25, 4096.0) * 16));
    if (m_lastRaw && size16 == m_lastSize && font == m_lastFont)
        return *m_lastRaw;
    Key key{FamilyFor(font), Weight(font), font.italic != 0, size16};
    auto found = m_fonts.find(key);
    if (found == m_fonts.end()) {
        // Emptying the map also destroys the font m_lastRaw points at, which is why m_lastRaw is
        // set again below before it is next read. References returned by earlier calls end here as
        // well.
        if (m_fonts.size() >= MaxCachedFonts)
            m_fonts.clear();
        QRawFont raw = QRawFont::fromFont(QFontFor(font, 16));
        raw.setPixelSize(size16 / 16.0);
        found = m_fonts.emplace(key, raw).first;
    }
    m_lastFont = font;
    m_lastSize = size16;
    // A std::map does not move its entries on insert, so this pointer holds until the map is
    // cleared.
    m_lastRaw = &found->second;
    return found->second;
}

double FontCache::EmSize(const LogFontW& font, double logicalHeight) {
    if (logicalHeight < 0)
        return -logicalHeight;
    // The size is left out of the key because the ratio is relative to the em; one measurement at
    // 64 pixels serves every height.
    std::tuple<QString, int, bool> face{FamilyFor(font), Weight(font), font.italic != 0};
    auto found = m_cellRatios.find(face);
    if (found == m_cellRatios.end()) {
        const QRawFont& raw = RawFont(font, 64);
        double ratio = raw.isValid() ? (raw.ascent() + raw.descent()) / 64 : 1.15;
        // An implausible ratio is replaced, which also keeps the division below away from zero. If
        // ascent plus descent is 73.6 at 64 pixels, the ratio is 1.15 and a cell height of 23
        // gives an em of 20.
        found = m_cellRatios.emplace(face, ratio > 0.5 && ratio < 4 ? ratio : 1.15).first;
    }
    double cell = logicalHeight > 0 ? logicalHeight : 16;
    return cell / found->second;
}

// One cache per thread: raw fonts belong to the thread that made them, and
// tools render pages on several threads at once.
FontCache& FontCache::Instance() {
    static thread_local FontCache cache;
    // The hook is tried once per thread, on first use, so the application object must exist by
    // then to be watched. Only its own thread connects, since the lambda has no context object and
    // runs in whichever thread destroys the application.
    if (!cache.m_hooked) {
        cache.m_hooked = true;
        QCoreApplication* app = QCoreApplication::instance();
        if (app && app->thread() == QThread::currentThread())
            cache.m_appGone = QObject::connect(app, &QObject::destroyed, [c = &cache] { c->Clear(); });
    }
    return cache;
}

// A cache that goes before the application object (a thread's, or the GUI
// thread's when the application outlives main) must not be called back.
FontCache::~FontCache() {
    QObject::disconnect(m_appGone);
}

void FontCache::Clear() {
    // Reset along with the map it points into. RawFont tests this pointer first, so the last font
    // and size may stay, and the cache refills on demand.
    m_lastRaw = nullptr;
    m_fonts.clear();
    m_cellRatios.clear();
    m_families.clear();
}

std::vector<DecodedChar> DecodeAnsi(const std::vector<uint16_t>& bytes, gdi::CharSet charSet) {
    std::vector<DecodedChar> out;
    if (charSet == gdi::CharSet::Symbol) { // symbol fonts map their bytes into U+F0xx
        // Each entry carries one byte in its low half: 0x41 becomes U+F041 and counts as one unit.
        for (uint16_t b : bytes)
            out.push_back({char32_t(0xF000 + (b & 0xFF)), 1});
        return out;
    }
    QStringDecoder decoder(CodePage(charSet));
    // Counts the bytes fed since the last character came out. In Shift_JIS, 0x82 yields nothing
    // and 0xA0 then completes U+3042 with 2 units. Should one byte release several characters, the
    // later ones get 0, so no advance is summed twice.
    int pending = 0;
    for (uint16_t b : bytes) {
        ++pending;
        char byte = char(b & 0xFF);
        if (!decoder.isValid()) {
            uint8_t u = uint8_t(byte);
            // Only 0x80 to 0x9F need the table: 0x80 becomes U+20AC, while 0xE9 stays U+00E9.
            out.push_back({u >= 0x80 && u < 0xA0 ? char32_t(Cp1252High[u - 0x80]) : char32_t(u), pending});
            pending = 0;
            continue;
        }
        QString decoded = decoder.decode(QByteArrayView(&byte, 1));
        for (char32_t code : decoded.toUcs4()) {
            out.push_back({code, pending});
            pending = 0;
        }
    }
    return out;
}

std::vector<DecodedChar> DecodeWide(const std::vector<uint16_t>& units) {
    std::vector<DecodedChar> out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        char16_t unit = units[i];
        // The bounds test comes before the look at the next unit. D83D DE00 joins into U+1F600
        // with 2 units; an unpaired surrogate passes through unchanged as 1, so the units always
        // add up to the input length.
        if (QChar::isHighSurrogate(unit) && i + 1 < units.size() && QChar::isLowSurrogate(units[i + 1])) {
            out.push_back({QChar::surrogateToUcs4(unit, units[i + 1]), 2});
            ++i;
        } else {
            out.push_back({unit, 1});
        }
    }
    return out;
}

} // namespace emf
