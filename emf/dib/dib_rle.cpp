#include "emf/dib/dib_rle.h"

#include <algorithm>

using namespace platform;

namespace emf {

namespace {

// The drawing position and the pixels written so far; pixels outside the
// image are dropped.
class RleCursor {
public:
    RleCursor(const DibInfo& info, const DibColorTable& table, QImage& image)
        : m_width(info.width), m_height(info.height), m_table(table), m_image(image) {}

    bool Finished() const { return m_y >= m_height; }
    int64_t Written() const { return m_written; }
    // How many of `count` pixels still fit on the current row.
    int Room(int count) const { return Finished() ? 0 : std::min(count, m_width - m_x); }

    void Put(uint8_t index) {
        QRgb* line = reinterpret_cast<QRgb*>(m_image.scanLine(m_height - 1 - m_y));
        line[m_x++] = m_table[index];
        ++m_written;
    }
    void EndLine() {
        m_x = 0;
        ++m_y;
    }
    void Move(int dx, int dy) {
        m_x = std::min(m_x + dx, m_width);
        m_y = std::min(m_y + dy, m_height);
    }

private:
    int m_width;
    int m_height;
    const DibColorTable& m_table;
    QImage& m_image;
    int m_x = 0;
    int m_y = 0;
    int64_t m_written = 0;
};

// The pixel at position i of a run whose bytes (or the one repeated byte)
// hold one pixel each (RLE8) or two, high nibble first (RLE4).
uint8_t RunPixel(const uint8_t* bytes, int i, bool fourBit, bool repeated) {
    if (!fourBit)
        return repeated ? bytes[0] : bytes[i];
    const uint8_t byte = repeated ? bytes[0] : bytes[i / 2];
    return i % 2 == 0 ? byte >> 4 : byte & 0x0F;
}

// An absolute run of n pixels at data[pos]; returns the position after it
// and its padding to a 16-bit boundary, or data.size() when cut short.
size_t PutAbsoluteRun(std::span<const uint8_t> data, size_t pos, int n, bool fourBit, RleCursor& cursor) {
    const size_t byteCount = fourBit ? (size_t(n) + 1) / 2 : size_t(n);
    const size_t available = std::min(byteCount, data.size() - pos);
    const int pixels = int(fourBit ? std::min<size_t>(n, available * 2) : available);
    const int count = cursor.Room(pixels);
    for (int i = 0; i < count; ++i)
        cursor.Put(RunPixel(data.data() + pos, i, fourBit, false));
    if (available < byteCount)
        return data.size();
    return pos + byteCount + (byteCount % 2);
}

} // namespace

int64_t ExpandRle(std::span<const uint8_t> data, const DibInfo& info, const DibColorTable& table,
                  QImage& image) {
    const bool fourBit = info.compression == DibCompression::Rle4;
    RleCursor cursor(info, table, image);
    size_t pos = 0;
    while (pos + 2 <= data.size() && !cursor.Finished()) {
        const uint8_t first = data[pos];
        const uint8_t second = data[pos + 1];
        pos += 2;
        if (first > 0) {
            const int count = cursor.Room(first);
            for (int i = 0; i < count; ++i)
                cursor.Put(RunPixel(&second, i, fourBit, true));
        } else if (second == 0) {
            cursor.EndLine();
        } else if (second == 1) {
            break;
        } else if (second == 2) {
            if (pos + 2 > data.size())
                break;
            cursor.Move(data[pos], data[pos + 1]);
            pos += 2;
        } else {
            pos = PutAbsoluteRun(data, pos, second, fourBit, cursor);
        }
    }
    return cursor.Written();
}

} // namespace emf
