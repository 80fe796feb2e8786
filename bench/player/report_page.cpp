/*
 * Produces the same report content in two ways, as EMF records and as direct QPainter calls. Both
 * take their text from LineText, their picture from Logo and their layout from the constants
 * below, so a change there reaches both and they stay comparable. In the records, the font is
 * selected before the first text, because a text record uses the current font.
 */
#include "bench/player/report_page.h"

#include "bench/player/emf_page_writer.h"

#include "emf/dib/dib.h"

#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>

#include <string>

using namespace platform;
using namespace emf;

namespace {

// Lines are 7 pixels apart but the font is 11 high, so neighbours overlap. The last line starts at
// 60 + 149 * 7 = 1103, still on a page 1123 high.
constexpr int Lines = 150, GlyphsPerLine = 20, Advance = 7, LineHeight = 7;
constexpr int Left = 40, Top = 60, FontHeight = -11;

std::u16string LineText(int line) {
    std::u16string text = u"Invoice 00000 total: ";
    for (int i = 0; i < 5; ++i)
        text[8 + i] = char16_t(u'0' + (line * 37 / (i + 1)) % 10);
    // Drops the trailing space and leaves 20 characters, an even count that AddText relies on.
    return text.substr(0, GlyphsPerLine);
}

QImage Logo() {
    QImage image(160, 60, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x, y * 4, 128));
    return image;
}

void AddFont(EmfPageWriter& w) {
    std::vector<uint32_t> font = {1, uint32_t(FontHeight), 0, 0, 0, 400, 0, 0};
    std::u16string face = u"Arial";
    face.resize(32, 0);
    for (size_t i = 0; i < 32; i += 2)
        font.push_back(uint32_t(face[i]) | uint32_t(face[i + 1]) << 16);
    // The words so far hold the object index and a 92-byte LOGFONTW; 57 zero words bring the font
    // structure to 320 bytes.
    font.resize(font.size() + (320 - 92) / 4, 0);
    w.Words(82, font);
    w.Words(37, {1});
}

void AddText(EmfPageWriter& w, int line) {
    std::u16string text = LineText(line);
    uint32_t chars = uint32_t(text.size());
    // The string starts after 8 + 17 * 4 = 76 bytes. Its 20 characters fill ten whole words, so
    // the advances start at 116 with no padding between.
    std::vector<uint32_t> words = {
        0,     0,  0, 0, 1, 0, 0, uint32_t(Left), uint32_t(Top + line * LineHeight),
        chars, 76, 0, 0, 0, 0, 0, 76 + chars * 2};
    for (size_t i = 0; i < text.size(); i += 2)
        words.push_back(uint32_t(text[i]) | uint32_t(text[i + 1]) << 16);
    for (uint32_t i = 0; i < chars; ++i)
        words.push_back(Advance);
    w.Words(84, words);
}

void AddBitmap(EmfPageWriter& w, const QImage& logo) {
    EncodedDib dib = EncodeDib(logo);
    std::vector<uint8_t> tail = dib.header;
    tail.insert(tail.end(), dib.bits.begin(), dib.bits.end());
    uint32_t h = uint32_t(dib.header.size());
    w.Words(81,
            {0, 0, 0, 0, 600, 20, 0, 0, uint32_t(logo.width()), uint32_t(logo.height()), 80, h, 80 + h,
             uint32_t(dib.bits.size()), 0, 0x00CC0020, uint32_t(logo.width()), uint32_t(logo.height())},
            tail);
}

QRawFont ReportFont() {
    QFont font("Liberation Sans");
    font.setPixelSize(-FontHeight);
    font.setHintingPreference(QFont::PreferNoHinting);
    return QRawFont::fromFont(font);
}

} // namespace

ReportPage MakeReportPage() {
    EmfPageWriter w;
    w.Words(18, {1}); // transparent text background
    AddFont(w);
    for (int line = 0; line < Lines; ++line) {
        AddText(w, line);
        if (line % 10 == 9) {
            w.Words(27, {uint32_t(Left), uint32_t(Top + line * LineHeight + 2)});
            w.Words(54, {uint32_t(Left + GlyphsPerLine * Advance), uint32_t(Top + line * LineHeight + 2)});
        }
    }
    AddBitmap(w, Logo());
    return ReportPage{w.Finish()};
}

void ReportPage::PaintDirectly(QPainter& painter) const {
    // Built on the first call and kept, so later calls spend no time on the font lookup or the
    // picture.
    static const QRawFont raw = ReportFont();
    static const QImage logo = Logo();
    painter.setPen(Qt::black);
    for (int line = 0; line < Lines; ++line) {
        QString text = QString::fromStdU16String(LineText(line));
        QList<quint32> ids = raw.glyphIndexesForString(text);
        QList<QPointF> positions;
        // A glyph run is placed by its baseline, a text record by its top edge under the default
        // alignment, hence the added ascent.
        for (int i = 0; i < ids.size(); ++i)
            positions.push_back(QPointF(Left + i * Advance, Top + line * LineHeight + raw.ascent()));
        QGlyphRun run;
        run.setRawFont(raw);
        run.setGlyphIndexes(ids);
        run.setPositions(positions);
        painter.drawGlyphRun(QPointF(), run);
        if (line % 10 == 9)
            painter.drawLine(QPointF(Left, Top + line * LineHeight + 2),
                             QPointF(Left + GlyphsPerLine * Advance, Top + line * LineHeight + 2));
    }
    painter.drawImage(QPointF(600, 20), logo);
}
