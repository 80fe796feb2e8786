#pragma once

// A tiny EMF writer for player tests: records as lists of 32-bit words (or
// raw bytes), framed between a header and an EOF record. The reference device
// has 4 pixels per millimetre and the frame is the page size in those pixels,
// so playing into a QImage of the same size maps one logical unit (MM_TEXT)
// onto one image pixel.

#include "emf/format/emf_records.h"

#include <QImage>
#include <QSize>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace emf {
struct EncodedDib;
}
namespace emf {
struct PlaybackReport;
}

namespace playertest {

uint32_t F(float value);           // a float's bits as a word
uint32_t Rgb(int r, int g, int b); // a COLORREF
uint32_t Stock(int n);             // a stock object index

class EmfWriter {
public:
    explicit EmfWriter(QSize page = QSize(100, 100), uint16_t handles = 8);

    EmfWriter& Add(emf::EmfRecordType type, std::initializer_list<uint32_t> words);
    EmfWriter& Add(emf::EmfRecordType type, const std::vector<uint32_t>& words);
    EmfWriter& AddBytes(uint32_t type, const std::vector<uint8_t>& payload); // any type, padded to 4
    // Common records.
    EmfWriter& Brush(uint32_t index, uint32_t style, uint32_t color, uint32_t hatch = 0);
    EmfWriter& Pen(uint32_t index, uint32_t style, uint32_t width, uint32_t color);
    EmfWriter& Select(uint32_t index);
    EmfWriter& Rect(int left, int top, int right, int bottom,
                    emf::EmfRecordType type = emf::EmfRecordType::Rectangle);
    // EXTCREATEFONTINDIRECTW with a LOGFONT of the given height and face.
    // The glyphs' orientation is the escapement unless given.
    EmfWriter& Font(uint32_t index, int height, const std::u16string& face, int weight = 400,
                    uint8_t charSet = 0, int escapement = 0, std::optional<int> orientation = {});
    // EXTTEXTOUTW at (x, y) with optional advances; its rectangle is (0, 0, 50, 100).
    EmfWriter& Text(int x, int y, const std::u16string& text, const std::vector<int32_t>& dx = {},
                    uint32_t options = 0, uint32_t graphicsMode = 1);
    EmfWriter& TextA(int x, int y, const std::string& bytes, const std::vector<int32_t>& dx = {});
    // Bitmap records with the image stored as a DIB after the fixed fields.
    // A null source rectangle names the whole image (y counted from its bottom).
    EmfWriter& StretchDiBits(QRect dest, const QImage& image, uint32_t rop = 0x00CC0020, QRect source = {});
    // The same with a DIB given as its BMI block (header and colour table)
    // and bits, coded any way.
    EmfWriter& StretchDiBits(QRect dest, const emf::EncodedDib& dib, QRect source, uint32_t rop = 0x00CC0020);
    // SETDIBITSTODEVICE of a bottom-up DIB `height` rows high whose bits hold
    // only the band's rows, the first (bottom) one being scan line startScan.
    EmfWriter& SetDiBitsToDevice(QPoint dest, const QImage& band, int height, int startScan);
    // BITBLT (source-less when image is null), STRETCHBLT, ALPHABLEND,
    // TRANSPARENTBLT: `op` is the ROP, blend function or colour key.
    EmfWriter& Blt(emf::EmfRecordType type, QRect dest, const QImage& image, uint32_t op);
    // PLGBLT without a mask: the image's upper-left, upper-right and
    // lower-left corners go to the three points.
    EmfWriter& PlgBlt(QPoint upperLeft, QPoint upperRight, QPoint lowerLeft, const QImage& image);

    std::vector<uint8_t> Finish() const;

private:
    EmfWriter& AddWithDib(emf::EmfRecordType type, std::vector<uint32_t> fields, size_t dibFields,
                          const emf::EncodedDib& dib);

    QSize m_page;
    uint16_t m_handles;
    std::vector<uint8_t> m_body;
    uint32_t m_records = 0;
};

// Plays an EMF into a white image of `size` (the frame maps onto all of it).
QImage Render(const std::vector<uint8_t>& emf, QSize size = QSize(100, 100),
              emf::PlaybackReport* report = nullptr);

// An RLE8 bitmap of `size` with the given colour table and compressed bits.
emf::EncodedDib Rle8Dib(QSize size, std::initializer_list<QColor> colors, std::vector<uint8_t> bits);

// Whether a pixel is (close to) a colour.
bool Near(QRgb pixel, QColor color, int tolerance = 8);
// Pixels in the image that are not white.
int InkPixels(const QImage& image);
// Pixels that differ between two images of the same size.
int PixelsThatDiffer(const QImage& a, const QImage& b);

} // namespace playertest
