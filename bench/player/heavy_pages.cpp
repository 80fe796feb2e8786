/*
 * Builds EMF pages in memory and returns each as finished bytes. A polygon page creates and
 * selects its brush and pen before its single Polygon record, since a shape is drawn with whatever
 * is selected at that point. The bitmap page encodes four bitmaps once, then copies their bytes
 * into many records. The random page starts from a fixed state, so it repeats exactly.
 */
#include "bench/player/heavy_pages.h"

#include "bench/player/emf_page_writer.h"

#include <cmath>
#include <numbers>

namespace {

enum : uint32_t {
    Polygon = 3,
    SetWindowExtEx = 9,
    SetViewportExtEx = 11,
    SetMapMode = 17,
    SelectObject = 37,
    CreatePen = 38,
    CreateBrushIndirect = 39,
    SetDiBitsToDevice = 80,
    StretchDiBits = 81,
};

constexpr uint32_t NullPen = 0x80000008;

struct RleBitmap {
    int width, height;
    bool fourBit;
    std::vector<uint8_t> bmi, bits;
};

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

// A BITMAPINFOHEADER with 16 colours, then bands of `rows` rows of runs
// (colour stripes shifted per row) ended early by an end-of-bitmap escape.
RleBitmap MakeRleBitmap(int width, int height, bool fourBit, int rows, int seed) {
    RleBitmap bitmap{width, height, fourBit, {}, {}};
    for (int row = 0; row < rows; ++row) {
        for (int x = 0; x < width; x += 250) {
            const int run = std::min(250, width - x);
            const int color = (x / 250 + row / 8 + seed) % 16;
            bitmap.bits.push_back(uint8_t(run));
            // An RLE4 run alternates the two nibbles of its byte, so colour 7 gives 0x78: pixels
            // 7, 8, 7, 8.
            bitmap.bits.push_back(uint8_t(fourBit ? color << 4 | (15 - color) : color));
        }
        bitmap.bits.insert(bitmap.bits.end(), {0, 0});
    }
    bitmap.bits.insert(bitmap.bits.end(), {0, 1});
    // Written after the bits because the header holds their final size. A positive height means
    // rows run bottom-up, so the coded band lies at the image's foot.
    for (uint32_t w : {40u, uint32_t(width), uint32_t(height), (fourBit ? 4u : 8u) << 16 | 1u,
                       fourBit ? 2u : 1u, uint32_t(bitmap.bits.size()), 3780u, 3780u, 16u, 0u})
        PutU32(bitmap.bmi, w);
    for (int i = 0; i < 16; ++i)
        PutU32(bitmap.bmi, uint32_t((i * 16) << 16 | (255 - i * 16) << 8 | (i * 40 % 256)));
    return bitmap;
}

std::vector<uint8_t> Tail(const RleBitmap& bitmap) {
    std::vector<uint8_t> tail = bitmap.bmi;
    tail.insert(tail.end(), bitmap.bits.begin(), bitmap.bits.end());
    return tail;
}

// Offsets count from the record's start: 8 bytes of type and size plus 18 words make 80, and the
// 104 bytes of header and palette put the bits at 184.
void AddStretch(EmfPageWriter& w, const RleBitmap& b, int x, int y) {
    const uint32_t bmi = uint32_t(b.bmi.size());
    w.Words(StretchDiBits,
            {0, 0, 0, 0, uint32_t(x), uint32_t(y), 0, 0, uint32_t(b.width), uint32_t(b.height), 80, bmi,
             80 + bmi, uint32_t(b.bits.size()), 0, 0x00CC0020, 120, 120},
            Tail(b));
}

// The coloured band's corner, in the bitmap's own pixels at 1:1.
void AddSetBits(EmfPageWriter& w, const RleBitmap& b, int x, int y) {
    const uint32_t bmi = uint32_t(b.bmi.size());
    // With 17 words the fixed part is 76 bytes. Source 0, 0 is the bottom left, so these 100 rows
    // lie within the coded band.
    w.Words(SetDiBitsToDevice,
            {0, 0, 0, 0, uint32_t(x), uint32_t(y), 0, 0, 300, 100, 76, bmi, 76 + bmi, uint32_t(b.bits.size()),
             0, 0, uint32_t(b.height)},
            Tail(b));
}

} // namespace

std::vector<uint8_t> MakePolygonPage(int points) {
    EmfPageWriter w;
    // The extents below count only in a mapping mode that scales, so the mode is set first.
    w.Words(SetMapMode, {8});
    w.Words(SetWindowExtEx, {2'100'000, 2'970'000});
    w.Words(SetViewportExtEx, {794, 1123});
    w.Words(CreateBrushIndirect, {1, 0, 0x00C08040, 0});
    w.Words(SelectObject, {1});
    w.Words(CreatePen, {2, 0, 2500, 0, 0x00402010}); // a quarter millimetre, round joins
    w.Words(SelectObject, {2});
    std::vector<uint32_t> words = {0, 0, 2'100'000, 2'970'000, uint32_t(points)};
    words.reserve(5 + 2 * size_t(points));
    // The last two points are the corners added below. Dividing by points - 3 takes t from exactly
    // 0 to exactly 1, which needs at least 4 points.
    for (int i = 0; i < points - 2; ++i) {
        const double t = double(i) / (points - 3);
        words.push_back(uint32_t(std::lround(200'000 + 1'700'000 * t)));
        words.push_back(uint32_t(std::lround(1'200'000 + 600'000 * std::sin(14 * std::numbers::pi * t))));
    }
    // Right corner before left, so the closing edge returns to the wave's start without crossing
    // the shape.
    for (uint32_t corner : {1'900'000u, 200'000u}) {
        words.push_back(corner);
        words.push_back(2'500'000);
    }
    w.Words(Polygon, words);
    return w.Finish();
}

std::vector<uint8_t> MakeRandomPolygonPage(int points) {
    EmfPageWriter w;
    w.Words(CreateBrushIndirect, {1, 0, 0x00C08040, 0});
    w.Words(SelectObject, {1});
    w.Words(SelectObject, {NullPen});
    std::vector<uint32_t> words = {0, 0, 800, 1100, uint32_t(points)};
    words.reserve(5 + 2 * size_t(points));
    uint64_t state = 20240601;
    auto next = [&state](uint32_t range) {
        // The product wraps at 64 bits by design of the generator; its high bits are used because
        // the low ones repeat after short periods.
        state = state * 6364136223846793005u + 1442695040888963407u;
        return uint32_t((state >> 33) % range);
    };
    for (int i = 0; i < points; ++i) {
        words.push_back(next(800));
        words.push_back(next(1100));
    }
    w.Words(Polygon, words);
    return w.Finish();
}

std::vector<uint8_t> MakeRleBitmapPage() {
    const RleBitmap bitmaps[] = {
        MakeRleBitmap(3000, 3000, false, 200, 0),
        MakeRleBitmap(2400, 2400, false, 200, 5),
        MakeRleBitmap(4000, 2000, true, 150, 9),
        MakeRleBitmap(2000, 2000, true, 200, 3),
    };
    EmfPageWriter w;
    for (int i = 0; i < 48; ++i) {
        // Record 13, for example, copies from bitmap 1 at x = 165, y = 300.
        const RleBitmap& bitmap = bitmaps[i % 4];
        const int x = 40 + (i % 6) * 125, y = 40 + (i / 6) * 130;
        if (i % 2 == 0)
            AddStretch(w, bitmap, x, y);
        else
            AddSetBits(w, bitmap, x, y);
    }
    return w.Finish();
}
