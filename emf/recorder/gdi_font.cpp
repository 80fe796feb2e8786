/*
 * Translates a QFont into the recipe for a GDI font object. The fields are written strictly in the
 * order of the LogFontPanose structure, without the handle, which GdiObjectSelector puts in front
 * when it creates the object. Every text field has a fixed width, so each recipe has the same
 * length.
 */
#include "emf/recorder/gdi_objects.h"

#include "emf/format/gdi.h"
#include "emf/recorder/emf_page_geometry.h"
#include "emf/recorder/le_byte_writer.h"

#include <QFontInfo>

#include <algorithm>
#include <cmath>

using namespace platform;

namespace emf {

namespace {

constexpr uint8_t DefaultQuality = 0, NonAntialiasedQuality = 3, AntialiasedQuality = 4;
constexpr uint8_t FixedPitch = 1, VariablePitch = 2;
constexpr uint8_t FfDontCare = 0x00, FfRoman = 0x10, FfSwiss = 0x20, FfModern = 0x30, FfScript = 0x40,
                  FfDecorative = 0x50;
constexpr size_t FaceNameChars = 32, FullNameChars = 64, StyleChars = 32;

void WriteUtf16Field(LeByteWriter& out, const QString& text, size_t chars) {
    // NUL-terminated when shorter; a longer name is cut to leave room for it.
    const QString cut = text.left(qsizetype(chars - 1));
    for (QChar c : cut)
        out.U16(c.unicode());
    // The zeros both terminate and fill the field: "Arial" in 32 characters is followed by 27 zero
    // characters, and a cut name by one.
    out.Zeros((chars - size_t(cut.size())) * 2);
}

// NoAntialias is tested first and so wins if both flags are set.
uint8_t FontQuality(const QFont& font) {
    if (font.styleStrategy() & QFont::NoAntialias)
        return NonAntialiasedQuality;
    if (font.styleStrategy() & QFont::PreferAntialias)
        return AntialiasedQuality;
    return DefaultQuality;
}

uint8_t PitchAndFamily(const QFont& font, bool fixedPitch) {
    uint8_t family = FfDontCare;
    switch (font.styleHint()) {
    case QFont::Serif:
        family = FfRoman;
        break;
    case QFont::SansSerif:
        family = FfSwiss;
        break;
    case QFont::TypeWriter:
    case QFont::Monospace:
        family = FfModern;
        break;
    case QFont::Cursive:
        family = FfScript;
        break;
    case QFont::Decorative:
    case QFont::Fantasy:
        family = FfDecorative;
        break;
    default:
        break;
    }
    // Pitch sits in the low bits and family in the high four, so a fixed-pitch font with the
    // Monospace hint gives 0x31.
    return uint8_t((fixedPitch ? FixedPitch : VariablePitch) | family);
}

} // namespace

GdiObjectRecipe FontRecipe(const QFont& font, int pixelsPerInch) {
    // Supplies the family and pitch of the font Qt actually matched, which may differ from the one
    // requested.
    const QFontInfo info(font);
    const double emUnits = FontPixelSize(font, pixelsPerInch) * EmfLogicalUnitsPerPixel;
    LeByteWriter elw;
    // A 16-pixel em is 256 units and is written as -256. The lower limit of 1 matters because a
    // height of 0 asks GDI for a default size.
    elw.I32(-int32_t(std::clamp(std::lround(emUnits), 1L, 0x7FFFFFFFL))); // negative: the em height
    elw.I32(0).I32(0).I32(0); // natural width; no escapement or orientation (the world transform turns text)
    // A weight of 0 would mean "don't care" to GDI, hence the lower limit of 1.
    elw.I32(std::clamp(int(font.weight()), 1, 1000));
    elw.U8(font.italic() ? 1 : 0).U8(font.underline() ? 1 : 0).U8(font.strikeOut() ? 1 : 0);
    elw.U8(uint8_t(gdi::CharSet::Default))
        .U8(0)
        .U8(0)
        .U8(FontQuality(font))
        .U8(PitchAndFamily(font, info.fixedPitch()));
    WriteUtf16Field(elw, info.family(), FaceNameChars);
    // The LogFontPanose tail: no full name or style, version, match or panose data.
    WriteUtf16Field(elw, QString(), FullNameChars);
    WriteUtf16Field(elw, QString(), StyleChars);
    // Six 32-bit fields, ten panose bytes and two of padding complete the 320-byte structure.
    elw.Zeros(6 * 4 + 10 + 2);
    GdiObjectRecipe recipe;
    recipe.kind = GdiObjectKind::Font;
    recipe.createType = EmfRecordType::ExtCreateFontIndirectW;
    recipe.fields = std::move(elw).Take();
    return recipe;
}

} // namespace emf
