/*
 * Writes small EMF files for the player tests and measures what the player draws from them. The
 * drawing methods of EmfWriter pack their arguments into 32-bit words and end in AddBytes, which
 * frames the record, appends it to m_body and counts it. Finish then puts a header and an end
 * record around the body, because the header holds totals that are known only then. Render plays
 * the result onto a white image, whose pixels the remaining helpers judge.
 */
#include "tests/emf/player/emf_writer.h"

#include "emf/dib/dib.h"
#include "emf/player/emf_player.h"

#include <QGuiApplication>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstring>

using namespace platform;
using namespace emf;

namespace playertest {

namespace {

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

// Fonts and QPainter need a GUI application; one is made for the whole run.
class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // QGuiApplication refers to argc and argv for its whole life, so these are static and not
        // plain locals of SetUp.
        static int argc = 1;
        static char name[] = "player_tests";
        static char* argv[] = {name, nullptr};
        // An application made elsewhere is used as it is; m_app then stays null and TearDown does
        // not destroy it.
        if (!QGuiApplication::instance())
            m_app = std::make_unique<QGuiApplication>(argc, argv);
    }
    // Before exit: Qt's own statics must outlive the application object.
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<QGuiApplication> m_app;
};

[[maybe_unused]] auto* const guiEnvironment = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

} // namespace

// The bit pattern of a float, as records store it: F(1) is 0x3F800000.
uint32_t F(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}
// Red is in the low byte, the reverse of QRgb: Rgb(255, 0, 0) is 0x000000FF. The components are
// not masked, so they must lie within 0 to 255.
uint32_t Rgb(int r, int g, int b) {
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16;
}
// The high bit marks a stock object, which can be selected without a record that creates it.
uint32_t Stock(int n) {
    return 0x80000000u + uint32_t(n);
}

// The handle count goes into the header as given; it is not worked out from the indices that
// Brush, Pen and Font use.
EmfWriter::EmfWriter(QSize page, uint16_t handles) : m_page(page), m_handles(handles) {}

EmfWriter& EmfWriter::Add(EmfRecordType type, std::initializer_list<uint32_t> words) {
    return Add(type, std::vector<uint32_t>(words));
}

EmfWriter& EmfWriter::Add(EmfRecordType type, const std::vector<uint32_t>& words) {
    std::vector<uint8_t> payload;
    for (uint32_t w : words)
        PutU32(payload, w);
    return AddBytes(uint32_t(type), payload);
}

EmfWriter& EmfWriter::AddBytes(uint32_t type, const std::vector<uint8_t>& payload) {
    // Records are multiples of 4 bytes, and the stored size covers the type and size words too: a
    // payload of 5 bytes is padded to 8 and the size is 16.
    size_t padded = (payload.size() + 3) & ~size_t(3);
    PutU32(m_body, type);
    PutU32(m_body, uint32_t(8 + padded));
    m_body.insert(m_body.end(), payload.begin(), payload.end());
    m_body.resize(m_body.size() + padded - payload.size(), 0);
    ++m_records;
    return *this;
}

EmfWriter& EmfWriter::Brush(uint32_t index, uint32_t style, uint32_t color, uint32_t hatch) {
    return Add(EmfRecordType::CreateBrushIndirect, {index, style, color, hatch});
}

// The zero after the width is the unused y part of the pen's width point.
EmfWriter& EmfWriter::Pen(uint32_t index, uint32_t style, uint32_t width, uint32_t color) {
    return Add(EmfRecordType::CreatePen, {index, style, width, 0, color});
}

EmfWriter& EmfWriter::Select(uint32_t index) {
    return Add(EmfRecordType::SelectObject, {index});
}

EmfWriter& EmfWriter::Rect(int left, int top, int right, int bottom, EmfRecordType type) {
    return Add(type, {uint32_t(left), uint32_t(top), uint32_t(right), uint32_t(bottom)});
}

EmfWriter& EmfWriter::Font(uint32_t index, int height, const std::u16string& face, int weight,
                           uint8_t charSet, int escapement, std::optional<int> orientation) {
    // The character set is the last of four one-byte fields that share a word, so it goes into the
    // top byte; italic, underline and strikeout below it stay 0. Without an orientation the
    // escapement serves for both angles.
    std::vector<uint32_t> words = {index,
                                   uint32_t(height),
                                   0,
                                   uint32_t(escapement),
                                   uint32_t(orientation.value_or(escapement)),
                                   uint32_t(weight),
                                   uint32_t(charSet) << 24,
                                   0};
    std::u16string name = face;
    // The face name fills exactly 32 UTF-16 units: a shorter one is padded with zeros, a longer
    // one is cut and has no terminator.
    name.resize(32, u'\0');
    for (size_t i = 0; i < 32; i += 2)
        words.push_back(uint32_t(name[i]) | uint32_t(name[i + 1]) << 16);
    // The index and the font words so far take 4 + 92 bytes, so 57 more words complete the
    // 320-byte structure.
    words.resize(words.size() + (320 - 92) / 4, 0); // the LOGFONTPANOSE tail
    return Add(EmfRecordType::ExtCreateFontIndirectW, words);
}

EmfWriter& EmfWriter::Text(int x, int y, const std::u16string& text, const std::vector<int32_t>& dx,
                           uint32_t options, uint32_t graphicsMode) {
    uint32_t chars = uint32_t(text.size());
    // Offsets count from the start of the record: 8 bytes of type and size plus the 17 words below
    // make 76. Three characters take 6 bytes, padded to 8, so their advances start at 84.
    uint32_t offString = 76, stringBytes = (chars * 2 + 3) & ~3u;
    uint32_t offDx = dx.empty() ? 0 : offString + stringBytes;
    std::vector<uint32_t> words = {0,    0,           0,           0,     graphicsMode, F(1),
                                   F(1), uint32_t(x), uint32_t(y), chars, offString,    options,
                                   0,    0,           50,          100,   offDx};
    std::u16string padded = text;
    // The padded length is even, so the loop can read the units in pairs.
    padded.resize(stringBytes / 2, u'\0');
    for (size_t i = 0; i < padded.size(); i += 2)
        words.push_back(uint32_t(padded[i]) | uint32_t(padded[i + 1]) << 16);
    for (int32_t d : dx)
        words.push_back(uint32_t(d));
    return Add(EmfRecordType::ExtTextOutW, words);
}

EmfWriter& EmfWriter::TextA(int x, int y, const std::string& bytes, const std::vector<int32_t>& dx) {
    uint32_t chars = uint32_t(bytes.size());
    // The same 17 words come before the string as in Text, but a character is one byte here: 5
    // characters take 8 bytes.
    uint32_t offString = 76, stringBytes = (chars + 3) & ~3u;
    uint32_t offDx = dx.empty() ? 0 : offString + stringBytes;
    std::vector<uint8_t> payload;
    for (uint32_t w : {0u, 0u, 0u, 0u, 1u, F(1), F(1), uint32_t(x), uint32_t(y), chars, offString, 0u, 0u, 0u,
                       100u, 100u, offDx})
        PutU32(payload, w);
    payload.insert(payload.end(), bytes.begin(), bytes.end());
    payload.resize(payload.size() + stringBytes - chars, 0);
    for (int32_t d : dx)
        PutU32(payload, uint32_t(d));
    return AddBytes(uint32_t(EmfRecordType::ExtTextOutA), payload);
}

// A bitmap record: its fixed fields (after the type and size), then the DIB's
// header and bits, whose offsets and sizes go into the four fields from
// dibFields on (left zero when there is no DIB).
EmfWriter& EmfWriter::AddWithDib(EmfRecordType type, std::vector<uint32_t> fields, size_t dibFields,
                                 const EncodedDib& dib) {
    if (!dib.header.empty()) {
        // The DIB follows the fixed fields directly: with the 18 fields of StretchDiBits its
        // header starts at 8 + 4 * 18 = 80. The list must already reach dibFields + 3, since the
        // entries are overwritten and not added.
        uint32_t offBmi = uint32_t(8 + 4 * fields.size());
        fields[dibFields] = offBmi;
        fields[dibFields + 1] = uint32_t(dib.header.size());
        fields[dibFields + 2] = offBmi + uint32_t(dib.header.size());
        fields[dibFields + 3] = uint32_t(dib.bits.size());
    }
    std::vector<uint8_t> payload;
    for (uint32_t w : fields)
        PutU32(payload, w);
    payload.insert(payload.end(), dib.header.begin(), dib.header.end());
    payload.insert(payload.end(), dib.bits.begin(), dib.bits.end());
    return AddBytes(uint32_t(type), payload);
}

EmfWriter& EmfWriter::StretchDiBits(QRect dest, const QImage& image, uint32_t rop, QRect source) {
    return StretchDiBits(dest, EncodeDib(image), source.isNull() ? image.rect() : source, rop);
}

EmfWriter& EmfWriter::StretchDiBits(QRect dest, const EncodedDib& dib, QRect source, uint32_t rop) {
    // Fields 10 to 13 are placeholders for AddWithDib. The zero after them says that the colour
    // table holds RGB values, not palette indices.
    return AddWithDib(EmfRecordType::StretchDIBits,
                      {0, 0, 0, 0, uint32_t(dest.x()), uint32_t(dest.y()), uint32_t(source.x()),
                       uint32_t(source.y()), uint32_t(source.width()), uint32_t(source.height()), 0, 0, 0, 0,
                       0, rop, uint32_t(dest.width()), uint32_t(dest.height())},
                      10, dib);
}

EmfWriter& EmfWriter::SetDiBitsToDevice(QPoint dest, const QImage& band, int height, int startScan) {
    EncodedDib dib = EncodeDib(band);
    // The bits hold only the band while the header describes the whole bitmap, so bytes 8 to 11,
    // after the size and width, are overwritten. The last two fields of the record say which rows
    // are there.
    for (int i = 0; i < 4; ++i) // biHeight: the whole bitmap's
        dib.header[8 + i] = uint8_t(uint32_t(height) >> (8 * i));
    return AddWithDib(EmfRecordType::SetDIBitsToDevice,
                      {0, 0, 0, 0, uint32_t(dest.x()), uint32_t(dest.y()), 0, 0, uint32_t(band.width()),
                       uint32_t(height), 0, 0, 0, 0, 0, uint32_t(startScan), uint32_t(band.height())},
                      10, dib);
}

EmfWriter& EmfWriter::Blt(EmfRecordType type, QRect dest, const QImage& image, uint32_t op) {
    // The two F(1) with the zeros around them form an identity source transform. The DIB fields
    // are 19 to 22 for each type, because the source size is added behind them.
    std::vector<uint32_t> fields = {0,
                                    0,
                                    0,
                                    0,
                                    uint32_t(dest.x()),
                                    uint32_t(dest.y()),
                                    uint32_t(dest.width()),
                                    uint32_t(dest.height()),
                                    op,
                                    0,
                                    0,
                                    F(1),
                                    0,
                                    0,
                                    F(1),
                                    0,
                                    0,
                                    0,
                                    0,
                                    0,
                                    0,
                                    0,
                                    0};
    // These two words lengthen the fixed part from 100 to 108 bytes, and AddWithDib takes the
    // DIB's offset from the new length.
    if (type != EmfRecordType::BitBlt) { // the source size
        fields.push_back(uint32_t(image.width()));
        fields.push_back(uint32_t(image.height()));
    }
    // A null image gives an empty header, so the record carries no source, which suits operations
    // that use only the brush.
    return AddWithDib(type, fields, 19, image.isNull() ? EncodedDib{} : EncodeDib(image));
}

EmfWriter& EmfWriter::PlgBlt(QPoint upperLeft, QPoint upperRight, QPoint lowerLeft, const QImage& image) {
    // Three corners are enough, as the fourth completes the parallelogram. The DIB fields are 22
    // to 25, and the seven zeros behind them mean that there is no mask.
    return AddWithDib(EmfRecordType::PlgBlt,
                      {0,
                       0,
                       0,
                       0,
                       uint32_t(upperLeft.x()),
                       uint32_t(upperLeft.y()),
                       uint32_t(upperRight.x()),
                       uint32_t(upperRight.y()),
                       uint32_t(lowerLeft.x()),
                       uint32_t(lowerLeft.y()),
                       0,
                       0,
                       uint32_t(image.width()),
                       uint32_t(image.height()),
                       F(1),
                       0,
                       0,
                       F(1),
                       0,
                       0,
                       0,
                       0,
                       0,
                       0,
                       0,
                       0,
                       0,
                       0,
                       0,
                       0,
                       0,
                       0,
                       0},
                      22, EncodeDib(image));
}

std::vector<uint8_t> EmfWriter::Finish() const {
    std::vector<uint8_t> out;
    const uint32_t headerSize = 108, eofSize = 20;
    // The total covers the 27 header words (108 bytes), the body and the end record; the record
    // count adds 2 for the same reason. The body is only read, so records can still be added and
    // Finish called again.
    uint32_t total = headerSize + uint32_t(m_body.size()) + eofSize;
    // Header: bounds, frame (hundredths of mm at 4 px/mm), signature, sizes,
    // handles, reference device 1000 px over 250 mm, micrometres.
    for (uint32_t w : {1u,
                       headerSize,
                       0u,
                       0u,
                       uint32_t(m_page.width() - 1),
                       uint32_t(m_page.height() - 1),
                       0u,
                       0u,
                       uint32_t(m_page.width() * 25),
                       uint32_t(m_page.height() * 25),
                       0x464D4520u,
                       0x10000u,
                       total,
                       m_records + 2,
                       uint32_t(m_handles),
                       0u,
                       0u,
                       0u,
                       1000u,
                       1000u,
                       250u,
                       250u,
                       0u,
                       0u,
                       0u,
                       250000u,
                       250000u})
        PutU32(out, w);
    out.insert(out.end(), m_body.begin(), m_body.end());
    // The end record has no palette entries and repeats its size as the last word, which lets a
    // reader find its start from the end of the file.
    for (uint32_t w : {14u, eofSize, 0u, 16u, eofSize})
        PutU32(out, w);
    return out;
}

QImage Render(const std::vector<uint8_t>& emf, QSize size, PlaybackReport* report) {
    QImage image(size, QImage::Format_RGB32);
    // A new QImage has undefined contents, and InkPixels counts whatever is not white.
    image.fill(Qt::white);
    QPainter painter(&image);
    PlaybackReport result = PlayEmfBytes(painter, QRectF(QPointF(0, 0), size), emf);
    // Ends painting before the image is returned, so that no active painter is left on it.
    painter.end();
    if (report)
        *report = result;
    return image;
}

bool Near(QRgb pixel, QColor color, int tolerance) {
    // The tolerance is inclusive and applies to each channel by itself; alpha is not compared.
    return std::abs(qRed(pixel) - color.red()) <= tolerance &&
           std::abs(qGreen(pixel) - color.green()) <= tolerance &&
           std::abs(qBlue(pixel) - color.blue()) <= tolerance;
}

int InkPixels(const QImage& image) {
    // Alpha is masked off below, so a pixel counts as soon as its colour is not pure white, even
    // on a faint antialiased edge.
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return ink;
}

int PixelsThatDiffer(const QImage& a, const QImage& b) {
    // Walks the size of a, so b must be at least as large. Alpha counts here too.
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

EncodedDib Rle8Dib(QSize size, std::initializer_list<QColor> colors, std::vector<uint8_t> bits) {
    EncodedDib dib;
    // Moved in first because the header below stores the size of the bits.
    dib.bits = std::move(bits);
    // The fourth word holds two 16-bit fields, 1 plane in the low half and 8 bits a pixel in the
    // high half. The 1 after it selects RLE8.
    const uint32_t header[] = {40,
                               uint32_t(size.width()),
                               uint32_t(size.height()),
                               8u << 16 | 1,
                               1,
                               uint32_t(dib.bits.size()),
                               0,
                               0,
                               uint32_t(colors.size()),
                               0};
    for (uint32_t word : header)
        for (int i = 0; i < 4; ++i)
            dib.header.push_back(uint8_t(word >> (8 * i)));
    for (const QColor& color : colors)
        dib.header.insert(dib.header.end(),
                          {uint8_t(color.blue()), uint8_t(color.green()), uint8_t(color.red()), 0});
    return dib;
}

} // namespace playertest
