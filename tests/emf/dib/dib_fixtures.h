/*
 * Builds DIB headers and pixel data byte by byte, so that the decoder tests can choose valid or
 * broken fields. HeaderFields holds the values, InfoHeader and CoreHeader lay them out through the
 * chained calls of Bytes, and the result converts to a plain byte vector. PixelsOf goes the other
 * way and turns a decoded image into values that a test can compare.
 */
#pragma once

#include "emf/dib/dib.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <vector>

// Builders for hand-made DIB fixtures: little-endian fields appended in order.
class Bytes {
public:
    Bytes() = default;
    Bytes(std::initializer_list<uint8_t> bytes) : m_data(bytes) {}
    Bytes& u8(uint8_t v) {
        m_data.push_back(v);
        return *this;
    }
    Bytes& u16(uint16_t v) { return u8(uint8_t(v)).u8(uint8_t(v >> 8)); }
    Bytes& u32(uint32_t v) { return u16(uint16_t(v)).u16(uint16_t(v >> 16)); }
    Bytes& add(const std::vector<uint8_t>& more) {
        m_data.insert(m_data.end(), more.begin(), more.end());
        return *this;
    }
    Bytes& add(std::initializer_list<uint8_t> more) { return add(std::vector<uint8_t>(more)); }
    // An RGBQUAD colour table entry.
    Bytes& quad(QRgb c) { return u8(uint8_t(qBlue(c))).u8(uint8_t(qGreen(c))).u8(uint8_t(qRed(c))).u8(0); }
    Bytes& zeros(size_t n) { return add(std::vector<uint8_t>(n, 0)); }
    operator std::vector<uint8_t>() const { return m_data; }
    const std::vector<uint8_t>& data() const { return m_data; }

private:
    std::vector<uint8_t> m_data;
};

struct HeaderFields {
    int32_t width = 1;
    int32_t height = 1;
    uint16_t bitCount = 24;
    uint32_t compression = 0;
    uint32_t colorUsed = 0;
    uint32_t imageSize = 0;
    uint32_t headerSize = 40;
    std::array<uint32_t, 4> masks{}; // written into headers larger than 40 bytes
};

// A BITMAPINFOHEADER, or a 52/56/108/124-byte one with the masks inside.
inline Bytes InfoHeader(const HeaderFields& f) {
    Bytes b;
    b.u32(f.headerSize).u32(uint32_t(f.width)).u32(uint32_t(f.height)).u16(1).u16(f.bitCount);
    b.u32(f.compression).u32(f.imageSize).u32(2835).u32(2835).u32(f.colorUsed).u32(0);
    // A 52-byte header takes three masks (40 + 12), a 56-byte one all four and a 40-byte one none.
    for (size_t i = 0; i < 4 && b.data().size() < f.headerSize; ++i)
        b.u32(f.masks[i]);
    // The rest of a 108 or 124-byte header is zero. headerSize must be at least the 40 bytes
    // already written, because the unsigned subtraction would wrap below that.
    return b.zeros(f.headerSize - b.data().size());
}

inline Bytes CoreHeader(uint16_t width, uint16_t height, uint16_t bitCount) {
    return Bytes().u32(12).u16(width).u16(height).u16(1).u16(bitCount);
}

// The pixels of an image, top row first, as premultiplied 0xAARRGGBB values.
inline std::vector<QRgb> PixelsOf(const QImage& image) {
    std::vector<QRgb> pixels;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            pixels.push_back(reinterpret_cast<const QRgb*>(argb.constScanLine(y))[x]);
    return pixels;
}

inline std::ostream& operator<<(std::ostream& out, platform::ErrorKind kind) {
    // Indexed by the enumerator's value, so the order must follow ErrorKind and a new kind needs a
    // name here.
    static const char* const names[] = {"Truncated", "Malformed", "Unsupported", "Internal"};
    return out << names[int(kind)];
}
