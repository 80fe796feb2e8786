/*
 * Draws text with QPainter onto a recorded page, splits the page's bytes into EMF records and
 * checks what the recorder made of each run. The tests pick records by type and read fields at
 * fixed byte offsets from the start of the record. Plain runs must come out as a font record and a
 * text record whose sizes, positions and advances are in sixteenths of a pixel. The expected
 * values come from Qt's own font classes on an EmfPaintDevice at 96 pixels per inch, so they
 * follow the fonts installed. Right-to-left and translucent runs must hold no text record at all.
 */
#include "emf/recorder/emf_paint_device.h"
#include "tests/emf/recorder/emf_test_reader.h"
#include "tests/emf/recorder/recorder_test_support.h"
#include "tests/support/row_name.h"

#include <QFontInfo>
#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>

using namespace platform;
using namespace emf;

namespace {

using T = EmfRecordType;

std::vector<RecordView> RecordsOf(const TMetafile& page) {
    return SplitRecords(page.Bytes());
}

struct TextCase {
    std::string name;
    QFont font;
    QString text;
};
QRV_ROW_PRINTS_NAME(TextCase)

QFont MakeFont(const char* family, double points, int weight = QFont::Normal, bool italic = false) {
    QFont font(family);
    font.setPointSizeF(points);
    font.setWeight(QFont::Weight(weight));
    font.setItalic(italic);
    return font;
}

// A font sized in pixels has no point size, so the size check in the parameterized test takes its
// pixel branch: 13 pixels give a recorded height of -208.
QFont PixelFont(const char* family, int pixels) {
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

class TextRecord : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextRecord, CarriesStringFontAndAdvancesOfTheLaidOutWidth) {
    const TextCase& c = GetParam();
    const TMetafile page = RecordPage(600, 200, [&](QPainter& p) {
        p.setFont(c.font);
        p.drawText(QPointF(20, 50), c.text);
    });
    const auto records = RecordsOf(page);
    const auto fonts = OfType(records, T::ExtCreateFontIndirectW);
    const auto texts = OfType(records, T::ExtTextOutW);
    ASSERT_EQ(fonts.size(), 1u);
    ASSERT_EQ(texts.size(), 1u);

    const RecordView& font = fonts[0];
    // The 12 bytes ahead of the font structure are the record type, the record size and the object
    // index, 4 bytes each.
    EXPECT_EQ(font.bytes.size(), 12u + 320u); // LogFontPanose
    EmfPaintDevice device(600, 200, 96);
    // The font is resolved against a device of the page's size and 96 pixels per inch, so that the
    // family and the widths expected below are those of the recording, not of the screen.
    const QFont deviceFont(c.font, &device);
    const double em = c.font.pixelSize() > 0 ? c.font.pixelSize() : c.font.pointSizeF() * 96 / 72;
    // The height is negative because a LOGFONT height below zero measures the em and not the line
    // cell. A 12 point font is 12 * 96 / 72 = 16 pixels, recorded as -256; 7.5 points are 10
    // pixels, recorded as -160.
    EXPECT_EQ(font.I32(12), -int32_t(std::lround(em * 16)));
    EXPECT_EQ(font.I32(28), c.font.weight());
    EXPECT_EQ(font.bytes[32], c.font.italic() ? 1 : 0);
    // The face name is a fixed field of 32 UTF-16 units, so it is cut at its first NUL before
    // comparing.
    const std::u16string face = font.Utf16(40, 32);
    // QFontInfo tells the family really used, so the row still holds where the requested font is
    // missing and another is substituted.
    EXPECT_EQ(QString::fromStdU16String(face.substr(0, face.find(u'\0'))), QFontInfo(deviceFont).family());

    const RecordView& text = texts[0];
    EXPECT_EQ(text.U32(24), 2u); // GM_ADVANCED
    EXPECT_EQ(text.I32(36), 20 * 16);
    EXPECT_EQ(text.I32(40), 50 * 16);
    const uint32_t chars = text.U32(44);
    // Fatal on a mismatch, since this count bounds the string read and the loop over the advances.
    ASSERT_EQ(chars, uint32_t(c.text.size()));
    EXPECT_EQ(QString::fromStdU16String(text.Utf16(text.U32(48), chars)), c.text);
    // The offset counts from the start of the record. The array holds one 4-byte advance for each
    // UTF-16 unit, and its end is checked before anything is read from it.
    const uint32_t dxOffset = text.U32(72);
    ASSERT_LE(dxOffset + 4 * chars, text.bytes.size());
    int64_t sum = 0;
    for (uint32_t i = 0; i < chars; ++i) {
        EXPECT_GE(text.I32(dxOffset + 4 * i), 0);
        sum += text.I32(dxOffset + 4 * i);
    }
    // The whole run may be off by one sixteenth of a pixel, however long it is. Rounding each
    // advance on its own could miss by up to half a unit per character, up to 7 units over the 14
    // of "AVATAR WAVE To", so the rounding error has to be carried along the run.
    const double width = QFontMetricsF(deviceFont, &device).horizontalAdvance(c.text);
    EXPECT_NEAR(double(sum), width * 16, 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, TextRecord,
    ::testing::Values(TextCase{"SansTwelvePoint", MakeFont("DejaVu Sans", 12), "Hello, world"},
                      TextCase{"BoldItalicSerif", MakeFont("Liberation Serif", 10, QFont::Bold, true),
                               QString::fromUtf8("Página 1 de 3")},
                      TextCase{"KerningPairs", MakeFont("Liberation Sans", 20), "AVATAR WAVE To"},
                      TextCase{"FractionalPointSize", MakeFont("Liberation Sans", 7.5), "Total: 1.234,56"},
                      TextCase{"PixelSizedMono", PixelFont("Liberation Mono", 13), "0123456789"},
                      TextCase{"Accents", MakeFont("DejaVu Sans", 9),
                               QString::fromUtf8("Conceição São João")}),
    [](const auto& info) { return info.param.name; });

TEST(TextRecord, UnderlineAndStrikeOutAreFontAttributesNotLines) {
    const TMetafile page = RecordPage(400, 100, [](QPainter& p) {
        QFont font("DejaVu Sans");
        font.setPixelSize(20);
        font.setUnderline(true);
        font.setStrikeOut(true);
        p.setFont(font);
        p.drawText(10, 50, "Sublinhado");
    });
    const auto records = RecordsOf(page);
    const auto fonts = OfType(records, T::ExtCreateFontIndirectW);
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(fonts[0].bytes[33], 1); // underline
    EXPECT_EQ(fonts[0].bytes[34], 1); // strike-out
    // Both polyline forms are checked, so a decoration drawn as a line is caught whichever one
    // would carry it.
    EXPECT_TRUE(OfType(records, T::Polyline16).empty());
    EXPECT_TRUE(OfType(records, T::Polyline).empty());
}

TEST(TextRecord, OverlineStaysALineAndLaterLinesAreRecorded) {
    const TMetafile page = RecordPage(400, 100, [](QPainter& p) {
        QFont font("DejaVu Sans");
        font.setPixelSize(20);
        font.setOverline(true);
        font.setUnderline(true);
        p.setFont(font);
        p.drawText(10, 50, "Texto");
        // A line where an underline would be, drawn on purpose afterwards.
        p.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(10, 53), QPointF(40, 53));
    });
    // One line is the overline and the other is the one drawn afterwards. Three would mean the
    // underline was drawn as well as set in the font; one would mean the later line was mistaken
    // for a decoration and dropped.
    EXPECT_EQ(OfType(RecordsOf(page), T::Polyline16).size(), 2u);
}

TEST(TextRecord, RotatedTextFollowsTheWorldTransform) {
    const TMetafile page = RecordPage(400, 400, [](QPainter& p) {
        p.translate(200, 200);
        p.rotate(90);
        p.drawText(0, 0, "Vertical");
    });
    const auto types = TypesOf(RecordsOf(page));
    const auto transform = std::find(types.begin(), types.end(), T::SetWorldTransform);
    const auto text = std::find(types.begin(), types.end(), T::ExtTextOutW);
    // Without this check a page with no text record would pass, because any transform found comes
    // before the end. A missing transform fails the comparison below, as the end is not before the
    // text.
    ASSERT_NE(text, types.end());
    EXPECT_LT(transform, text);
}

struct OutlineCase {
    std::string name;
    QString text;
    QColor color;
};
QRV_ROW_PRINTS_NAME(OutlineCase)

class TextAsOutlines : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(TextAsOutlines, IsRecordedAsFilledGlyphs) {
    const OutlineCase& c = GetParam();
    const TMetafile page = RecordPage(400, 100, [&](QPainter& p) {
        p.setFont(PixelFont("DejaVu Sans", 20));
        p.setPen(c.color);
        p.drawText(10, 50, c.text);
    });
    const auto records = RecordsOf(page);
    EXPECT_TRUE(OfType(records, T::ExtTextOutW).empty());
    // Fails only when both lists are empty: either a filled path or a blended image is accepted as
    // the glyphs' ink.
    EXPECT_FALSE(OfType(records, T::FillPath).empty() && OfType(records, T::AlphaBlend).empty());
}

INSTANTIATE_TEST_SUITE_P(Runs, TextAsOutlines,
                         ::testing::Values(OutlineCase{"RightToLeft", QString::fromUtf8("שלום עולם"),
                                                       Qt::black},
                                           OutlineCase{"TranslucentInk", "Rascunho", QColor(255, 0, 0, 90)}),
                         [](const auto& info) { return info.param.name; });

// The string has three characters but four UTF-16 units, since the middle one takes a surrogate
// pair: 1 + 2 + 1 = 4.
TEST(TextRecord, SurrogatePairsKeepOneAdvancePerCodeUnit) {
    const QString text = QString::fromUtf8("a\U0001D400b"); // a, MATHEMATICAL BOLD A, b
    const TMetafile page = RecordPage(400, 100, [&](QPainter& p) { p.drawText(10, 50, text); });
    uint32_t chars = 0;
    // The counts are summed over the text records, so the run may be split among several, as when
    // another font supplies the middle character.
    for (const RecordView& record : OfType(RecordsOf(page), T::ExtTextOutW)) {
        chars += record.U32(44);
        EXPECT_LE(record.U32(72) + 4 * record.U32(44), record.bytes.size());
    }
    EXPECT_EQ(chars, 4u);
}

} // namespace
