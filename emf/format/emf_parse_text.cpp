// Text records: EXTTEXTOUTA/W, POLYTEXTOUTA/W and SMALLTEXTOUT.
#include "emf/format/byte_reader.h"
#include "emf/format/emf_record_parse.h"
#include "emf/format/emf_records.h"

using namespace platform;

namespace emf {

using namespace emf_parse;

namespace {

// Bytes from one text block to the next: reference 8, count 4, string offset 4, options 4,
// rectangle 16, advances offset 4.
constexpr size_t EmrTextSize = 40;

// The characters of an item: nChars code units of 1 (ANSI) or 2 bytes at
// offString, which must lie wholly inside the record.
Status ReadChars(const EmfRecord& record, TextItem& item, uint32_t count, uint32_t offset) {
    // 64-bit, so doubling a large count cannot wrap before Block checks it.
    uint64_t unit = item.ansi ? 1 : 2;
    auto bytes = TRY(Block(record, offset, uint64_t(count) * unit));
    item.chars.resize(count);
    // ANSI bytes are only widened, not decoded. UTF-16 units are put together low byte first:
    // 0x41, 0x00 gives 0x0041.
    for (uint32_t i = 0; i < count; ++i)
        item.chars[i] = item.ansi ? bytes[i] : uint16_t(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return Ok();
}

// The advances; an array that does not fit the record is dropped (the text
// is then laid out by the font), as one shorter than the string would be.
void ReadDx(const EmfRecord& record, TextItem& item, uint32_t offset) {
    // Offset 0 means that no advances are stored, and dx stays empty.
    if (offset == 0)
        return;
    // With Pdy each character has two values, so 5 characters take 10 values or 40 bytes.
    uint64_t count = item.chars.size() * (item.options.Has(gdi::TextOutFlag::Pdy) ? 2 : 1);
    auto bytes = Block(record, offset, count * 4);
    if (!bytes)
        return;
    item.dx.resize(count);
    for (size_t i = 0; i < count; ++i)
        item.dx[i] = ReadI32At(*bytes, 4 * i);
}

// One EMRTEXT block at `at`.
Result<TextItem> ReadEmrText(const EmfRecord& record, size_t at, bool ansi) {
    // Only the fixed fields are read relative to `at`; offString and offDx count from the start of
    // the record.
    auto reader = FieldsAt(record, at);
    TextItem item;
    item.ansi = ansi;
    item.reference = TRY(ReadPointL(reader));
    uint32_t count = TRY(reader.ReadU32Le());
    uint32_t offString = TRY(reader.ReadU32Le());
    item.options = gdi::TextOutOptions(TRY(reader.ReadU32Le()));
    // The rectangle is read even when NoRect is set, because its 16 bytes are there either way and
    // offDx comes after them.
    item.rect = TRY(ReadRectL(reader));
    item.hasRect = !item.options.Has(gdi::TextOutFlag::NoRect);
    uint32_t offDx = TRY(reader.ReadU32Le());
    // The characters come first because ReadDx takes its count from item.chars.
    TRY(ReadChars(record, item, count, offString));
    ReadDx(record, item, offDx);
    return item;
}

// Reads the three fields at 24, 28 and 32, so what differs between the record types starts at 36.
Result<TextRecord> ReadTextPrefix(const EmfRecord& record) {
    auto reader = FieldsAt(record, 24);
    TextRecord text;
    text.graphicsMode = gdi::GraphicsMode(TRY(reader.ReadU32Le()));
    text.exScale = TRY(reader.ReadF32Le());
    text.eyScale = TRY(reader.ReadF32Le());
    return text;
}

bool IsAnsi(const EmfRecord& record) {
    const auto type = EmfRecordType(record.type);
    return type == EmfRecordType::ExtTextOutA || type == EmfRecordType::PolyTextOutA;
}

} // namespace

Result<TextRecord> ParseExtTextOut(const EmfRecord& record) {
    TextRecord text = TRY(ReadTextPrefix(record));
    text.items.push_back(TRY(ReadEmrText(record, 36, IsAnsi(record))));
    return text;
}

Result<TextRecord> ParsePolyTextOut(const EmfRecord& record) {
    TextRecord text = TRY(ReadTextPrefix(record));
    auto reader = FieldsAt(record, 36);
    uint32_t strings = TRY(reader.ReadU32Le());
    // Bounds the loop by the room for whole text blocks before any is read.
    if (strings > reader.Remaining() / EmrTextSize)
        return Malformed(record, "more strings than the record holds");
    // The 40 is where the first block starts, after the string count at 36; the third block is at
    // 40 + 2 * 40 = 120.
    for (uint32_t i = 0; i < strings; ++i)
        text.items.push_back(TRY(ReadEmrText(record, 40 + i * EmrTextSize, IsAnsi(record))));
    return text;
}

Result<TextRecord> ParseSmallTextOut(const EmfRecord& record) {
    auto reader = FieldsAt(record, 8);
    TextItem item;
    item.reference = TRY(ReadPointL(reader));
    uint32_t count = TRY(reader.ReadU32Le());
    item.options = gdi::TextOutOptions(TRY(reader.ReadU32Le()));
    TextRecord text;
    text.graphicsMode = gdi::GraphicsMode(TRY(reader.ReadU32Le()));
    text.exScale = TRY(reader.ReadF32Le());
    text.eyScale = TRY(reader.ReadF32Le());
    item.hasRect = !item.options.Has(gdi::TextOutFlag::NoRect);
    // Unlike in the other text records, the rectangle is left out of the bytes when NoRect is set.
    // The characters then start at 36 instead of 52.
    if (item.hasRect)
        item.rect = TRY(ReadRectL(reader));
    item.ansi = item.options.Has(gdi::TextOutFlag::SmallChars);
    // No offset is stored: the characters follow the last field read. There are no advances
    // either, so dx stays empty.
    TRY(ReadChars(record, item, count, reader.Position()));
    text.items.push_back(std::move(item));
    return text;
}

} // namespace emf
