// Object records: pens, brushes and fonts.
#include "emf/format/byte_reader.h"
#include "emf/format/emf_record_parse.h"
#include "emf/format/emf_records.h"

#include <algorithm>

using namespace platform;

namespace emf {

using namespace emf_parse;

namespace {

constexpr size_t MaxPenStyleEntries = 16; // GDI's own limit for user dash styles
constexpr size_t FaceNameChars = 32;

} // namespace

Result<PenRecord> ParseCreatePen(const EmfRecord& record) {
    auto reader = FieldsAt(record, 8);
    PenRecord pen;
    pen.index = TRY(reader.ReadU32Le());
    pen.style = gdi::PenStyle(TRY(reader.ReadU32Le()));
    pen.width = TRY(reader.ReadU32Le());
    TRY(reader.Skip(4)); // the width's unused y
    pen.color = TRY(reader.ReadU32Le());
    return pen;
}

Result<PenRecord> ParseExtCreatePen(const EmfRecord& record) {
    auto reader = FieldsAt(record, 8);
    PenRecord pen;
    pen.extended = true;
    pen.index = TRY(reader.ReadU32Le());
    const DibFields dib = TRY(ReadDibFields(reader));
    pen.style = gdi::PenStyle(TRY(reader.ReadU32Le()));
    pen.width = TRY(reader.ReadU32Le());
    pen.brushStyle = gdi::BrushStyle(TRY(reader.ReadU32Le()));
    pen.color = TRY(reader.ReadU32Le());
    pen.hatch = gdi::HatchStyle(TRY(reader.ReadU32Le()));
    uint32_t entries = TRY(reader.ReadU32Le());
    if (entries > reader.Remaining() / 4)
        return Malformed(record, "more dash entries than the record holds");
    for (uint32_t i = 0; i < entries; ++i) {
        uint32_t entry = TRY(reader.ReadU32Le());
        if (i < MaxPenStyleEntries)
            pen.dashes.push_back(entry);
    }
    // A pattern that does not fit is dropped; the pen still draws in its colour.
    if (auto pattern = ReadDib(record, dib, 0))
        pen.pattern = *pattern;
    return pen;
}

Result<BrushRecord> ParseCreateBrush(const EmfRecord& record) {
    auto reader = FieldsAt(record, 8);
    BrushRecord brush;
    brush.index = TRY(reader.ReadU32Le());
    brush.style = gdi::BrushStyle(TRY(reader.ReadU32Le()));
    brush.color = TRY(reader.ReadU32Le());
    brush.hatch = gdi::HatchStyle(TRY(reader.ReadU32Le()));
    return brush;
}

Result<BrushRecord> ParsePatternBrush(const EmfRecord& record) {
    auto reader = FieldsAt(record, 8);
    BrushRecord brush;
    brush.index = TRY(reader.ReadU32Le());
    uint32_t usage = TRY(reader.ReadU32Le());
    const DibFields dib = TRY(ReadDibFields(reader));
    // CREATEMONOBRUSH makes a BS_PATTERN brush of a monochrome bitmap, drawn
    // in the text and background colours; the others a BS_DIBPATTERN brush.
    brush.style = EmfRecordType(record.type) == EmfRecordType::CreateMonoBrush ? gdi::BrushStyle::Pattern
                                                                               : gdi::BrushStyle::DibPattern;
    brush.pattern = TRY(ReadDib(record, dib, usage));
    return brush;
}

Result<FontRecord> ParseFont(const EmfRecord& record) {
    auto reader = FieldsAt(record, 8);
    FontRecord out;
    out.index = TRY(reader.ReadU32Le());
    LogFontW& font = out.font;
    font.height = TRY(reader.ReadI32Le());
    font.width = TRY(reader.ReadI32Le());
    font.escapement = TRY(reader.ReadI32Le());
    font.orientation = TRY(reader.ReadI32Le());
    font.weight = TRY(reader.ReadI32Le());
    font.italic = TRY(reader.ReadU8());
    font.underline = TRY(reader.ReadU8());
    font.strikeOut = TRY(reader.ReadU8());
    font.charSet = gdi::CharSet(TRY(reader.ReadU8()));
    TRY(reader.Skip(3)); // precisions and quality
    font.pitchAndFamily = TRY(reader.ReadU8());
    // Old writers store a shorter LOGFONT; take the face name up to its NUL,
    // the 32-character field or the end of the record, whichever comes first.
    size_t chars = std::min(FaceNameChars, reader.Remaining() / 2);
    for (size_t i = 0; i < chars; ++i) {
        uint16_t ch = TRY(reader.ReadU16Le());
        if (ch == 0)
            break;
        font.faceName.push_back(char16_t(ch));
    }
    return out;
}

} // namespace emf
