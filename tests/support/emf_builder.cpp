/*
 * Assembles enhanced metafiles in memory, byte by byte. BuildEmf() turns a recipe into a header,
 * an optional comment record, the recipe's own records and an end record, then goes back to write
 * the total size and the record count into the header. BlackShapesPage() and PatternPages() only
 * fill in recipes and hand them to BuildEmf(). The helpers append to the caller's vector, so the
 * order of calls is the order of the bytes.
 */
#include "tests/support/emf_builder.h"

#include "emf/format/byte_reader.h"

#include <cmath>

using namespace platform;
using namespace emf;

namespace qrvtest {
namespace {

constexpr uint32_t CommentRecordType = 70;
constexpr uint32_t SelectObjectRecordType = 37, EllipseRecordType = 42, RectangleRecordType = 43;
constexpr uint32_t StockBlackBrush = 0x80000004;
constexpr uint32_t HeaderSize = 108;

// Low byte first on any host: 0x12345678 is appended as 78 56 34 12.
void Put32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

// The size field counts the 8 bytes of type and size and the padding too. A payload of 5 bytes
// gives 8 + 8 = 16, so three zero bytes follow it.
void PutRecord(std::vector<uint8_t>& out, uint32_t type, const std::vector<uint8_t>& payload) {
    uint32_t size = uint32_t(8 + (payload.size() + 3) / 4 * 4);
    Put32(out, type);
    Put32(out, size);
    out.insert(out.end(), payload.begin(), payload.end());
    out.resize(out.size() + (size - 8 - payload.size()), 0);
}

} // namespace

std::vector<uint8_t> BlackShapesPage(int32_t widthMm, int32_t heightMm,
                                     const std::vector<BlackShape>& shapes) {
    EmfRecipe recipe;
    recipe.frame = {0, 0, widthMm * 100, heightMm * 100};
    recipe.deviceMillimeters = {widthMm, heightMm};
    // Millimetres to pixels at 300 per inch, rounded to the nearest: 210 mm is 2480.3 and gives
    // 2480, 297 mm is 3507.9 and gives 3508.
    recipe.devicePixels = {int32_t(std::lround(widthMm / 25.4 * 300)),
                           int32_t(std::lround(heightMm / 25.4 * 300))};
    EmfRecord select{SelectObjectRecordType, {}};
    Put32(select.payload, StockBlackBrush);
    // The brush is selected first because a selection affects only the records after it.
    recipe.records = {select};
    for (const BlackShape& shape : shapes) {
        EmfRecord record{shape.kind == BlackShape::Kind::Ellipse ? EllipseRecordType : RectangleRecordType,
                         {}};
        for (int32_t edge : {shape.box.left, shape.box.top, shape.box.right, shape.box.bottom})
            Put32(record.payload, uint32_t(edge));
        recipe.records.push_back(record);
    }
    return BuildEmf(recipe);
}

std::vector<uint8_t> BuildEmf(const EmfRecipe& recipe) {
    std::vector<uint8_t> out;
    Put32(out, EmfHeaderRecordType);
    Put32(out, HeaderSize);
    for (int32_t v : {recipe.frame.left, recipe.frame.top, recipe.frame.right, recipe.frame.bottom})
        Put32(out, uint32_t(v)); // bounds: the frame will do
    for (int32_t v : {recipe.frame.left, recipe.frame.top, recipe.frame.right, recipe.frame.bottom})
        Put32(out, uint32_t(v));
    Put32(out, EmfSignature);
    Put32(out, 0x10000);        // version
    Put32(out, 0);              // total bytes, filled in below
    Put32(out, 0);              // record count, filled in below
    Put32(out, recipe.handles); // handles, reserved
    for (int i = 0; i < 3; ++i) // description, palette
        Put32(out, 0);
    Put32(out, uint32_t(recipe.devicePixels.cx));
    Put32(out, uint32_t(recipe.devicePixels.cy));
    Put32(out, uint32_t(recipe.deviceMillimeters.cx));
    Put32(out, uint32_t(recipe.deviceMillimeters.cy));
    for (int i = 0; i < 3; ++i) // pixel format, OpenGL
        Put32(out, 0);
    const SizeL micrometers = recipe.deviceMicrometers.value_or(
        SizeL{recipe.deviceMillimeters.cx * 1000, recipe.deviceMillimeters.cy * 1000});
    Put32(out, uint32_t(micrometers.cx));
    Put32(out, uint32_t(micrometers.cy));

    // The header and the EOF record, which are in every file.
    uint32_t records = 2;
    if (!recipe.payload.empty()) {
        std::vector<uint8_t> comment;
        Put32(comment, uint32_t(recipe.payload.size()));
        comment.insert(comment.end(), recipe.payload.begin(), recipe.payload.end());
        PutRecord(out, CommentRecordType, comment);
        ++records;
    }
    for (const auto& record : recipe.records)
        PutRecord(out, record.type, record.payload);
    records += uint32_t(recipe.records.size());
    std::vector<uint8_t> eof;
    for (uint32_t v : {0u, 16u, 20u}) // no palette; offset; the size repeated
        Put32(eof, v);
    PutRecord(out, EmfEofRecordType, eof);
    // Both totals are known only now. With a payload of 300 bytes and no further records the size
    // is 108 + 312 + 20 = 440 and the count is 3.
    WriteU32At(out, 48, uint32_t(out.size()));
    WriteU32At(out, 52, records);
    return out;
}

std::vector<uint8_t> PatternBytes(size_t count, uint32_t seed) {
    std::vector<uint8_t> out(count);
    // Unsigned arithmetic wraps, so a seed gives the same bytes on every run. Seed 0 starts from
    // state 1, and its first byte is 198.
    uint32_t state = seed * 2654435761u + 1;
    for (auto& byte : out) {
        state = state * 1103515245u + 12345u;
        byte = uint8_t(state >> 16);
    }
    return out;
}

std::vector<std::vector<uint8_t>> PatternPages(uint32_t count, size_t growth) {
    std::vector<std::vector<uint8_t>> pages;
    for (uint32_t i = 0; i < count; ++i) {
        EmfRecipe page;
        // The index is also the seed, so pages start from different states even when growth is 0.
        page.payload = PatternBytes(300 + growth * i, i);
        pages.push_back(BuildEmf(page));
    }
    return pages;
}

} // namespace qrvtest
