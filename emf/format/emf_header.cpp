/*
 * Recognises EMF data, reads its header and checks the chain of records, and derives the picture's
 * pixel size from the header. StartsLikeEmf looks at just two words, while ValidateEmf parses the
 * header and then steps from record to record by their sizes. The header fields are read in file
 * order through one ByteReader, so adding, removing or moving a read shifts the ones after it.
 */
#include "emf/format/emf_header.h"

#include "emf/format/byte_reader.h"

#include <cstdlib>
#include <limits>

using namespace platform;

namespace emf {

Result<RectL> ReadRectL(ByteReader& reader) {
    RectL rect;
    rect.left = TRY(reader.ReadI32Le());
    rect.top = TRY(reader.ReadI32Le());
    rect.right = TRY(reader.ReadI32Le());
    rect.bottom = TRY(reader.ReadI32Le());
    return rect;
}

Result<SizeL> ReadSizeL(ByteReader& reader) {
    SizeL size;
    size.cx = TRY(reader.ReadI32Le());
    size.cy = TRY(reader.ReadI32Le());
    return size;
}

Result<EmfHeader> ParseEmfHeader(std::span<const uint8_t> data) {
    ByteReader reader(data);
    EmfHeader header;
    if (TRY(reader.ReadU32Le()) != EmfHeaderRecordType)
        return MakeError(ErrorKind::Malformed, "the first record is not an EMF header", 0, 1);
    header.recordSize = TRY(reader.ReadU32Le());
    // The record must cover the base header and lie inside the data, so the fixed fields read
    // below belong to it.
    if (header.recordSize < EmfBaseHeaderSize || header.recordSize % 4 != 0 ||
        header.recordSize > data.size())
        return MakeError(ErrorKind::Malformed, "bad EMF header size", 4, 1);
    header.bounds = TRY(ReadRectL(reader));
    header.frame = TRY(ReadRectL(reader));
    header.signature = TRY(reader.ReadU32Le());
    if (header.signature != EmfSignature)
        return MakeError(ErrorKind::Malformed, "no EMF signature", 40, 1);
    header.version = TRY(reader.ReadU32Le());
    header.totalBytes = TRY(reader.ReadU32Le());
    header.recordCount = TRY(reader.ReadU32Le());
    header.handleCount = TRY(reader.ReadU16Le());
    // These two bytes are not kept; skipping them puts the reader at 60, where the description
    // length lies.
    TRY(reader.Skip(2));
    header.descriptionChars = TRY(reader.ReadU32Le());
    header.descriptionOffset = TRY(reader.ReadU32Le());
    header.paletteEntries = TRY(reader.ReadU32Le());
    header.devicePixels = TRY(ReadSizeL(reader));
    header.deviceMillimeters = TRY(ReadSizeL(reader));

    // The fixed part ends where the first variable block (the description or
    // the pixel format of the first extension) begins; the micrometre size of
    // the second extension lies at 100.
    uint32_t fixedEnd = header.recordSize;
    // Lowers fixedEnd to the start of a block that is present. With a 108-byte record and a
    // description at 88, fixedEnd becomes 88 and neither extension is read, as those bytes are
    // text. Empty blocks and offsets inside the base header are ignored.
    auto endBefore = [&fixedEnd](uint32_t count, uint32_t offset) {
        if (count > 0 && offset >= EmfBaseHeaderSize && offset < fixedEnd)
            fixedEnd = offset;
    };
    endBefore(header.descriptionChars, header.descriptionOffset);
    // The reader stands at 88 here. The pixel format block may itself begin before 108, so it has
    // to be taken into account before the next test.
    if (fixedEnd >= 100) {
        uint32_t pixelFormatSize = TRY(reader.ReadU32Le());
        uint32_t pixelFormatOffset = TRY(reader.ReadU32Le());
        endBefore(pixelFormatSize, pixelFormatOffset);
    }
    if (fixedEnd >= 108) {
        // The two reads above end at 96, so the reader must jump over four bytes.
        TRY(reader.Seek(100));
        header.deviceMicrometers = TRY(ReadSizeL(reader));
        header.hasMicrometers = true;
    }
    return header;
}

bool StartsLikeEmf(std::span<const uint8_t> data) {
    // The signature ends at byte 44. The size test must come first, as ReadU32At does not check
    // bounds.
    return data.size() >= 44 && ReadU32At(data, 0) == EmfHeaderRecordType &&
           ReadU32At(data, 40) == EmfSignature;
}

Status ValidateEmf(std::span<const uint8_t> data) {
    auto header = ParseEmfHeader(data);
    if (!header)
        return header.ReleaseError();
    // The match must be exact; both missing and extra bytes are refused. 48 is where the field
    // lies in the header.
    if (header->totalBytes != data.size())
        return MakeError(ErrorKind::Malformed, "EMF size field does not match its data", 48, 1);
    size_t offset = 0;
    uint32_t type = 0;
    while (offset < data.size()) {
        // Type and size take 8 bytes, which must be there before the unchecked reads below.
        if (data.size() - offset < 8)
            return MakeError(ErrorKind::Truncated, "record header cut short", offset);
        type = ReadU32At(data, offset);
        uint32_t size = ReadU32At(data, offset + 4);
        // The minimum of 8 guarantees progress, since a size of 0 would loop forever. The upper
        // limit keeps offset from passing the end of the data.
        if (size < 8 || size % 4 != 0 || size > data.size() - offset)
            return MakeError(ErrorKind::Malformed, "bad record size", offset, type);
        if (offset > 0 && type == EmfHeaderRecordType)
            return MakeError(ErrorKind::Malformed, "a second EMF header", offset, type);
        offset += size;
        if (type == EmfEofRecordType)
            break;
    }
    // If the data runs out before an EOF record, type still holds that of the last record.
    if (type != EmfEofRecordType)
        return MakeError(ErrorKind::Malformed, "no EOF record", offset);
    return Ok();
}

// The product of two 32-bit numbers fits 64 bits, so only the final result needs a range check. As
// -1 can also be a true quotient, the value alone does not tell a caller that the call failed.
int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator) {
    if (denominator == 0)
        return -1;
    int64_t product = int64_t(number) * numerator;
    int64_t half = std::llabs(denominator) / 2;
    // Round half away from zero on the magnitude, then restore the sign.
    bool negative = (product < 0) != (denominator < 0);
    // For 7 × 1 ÷ 2 this is (7 + 1) / 2 = 4, and for -7 it gives -4 once the sign is back.
    int64_t magnitude = (std::llabs(product) + half) / std::llabs(denominator);
    int64_t result = negative ? -magnitude : magnitude;
    if (result > std::numeric_limits<int32_t>::max() || result < std::numeric_limits<int32_t>::min())
        return -1;
    return static_cast<int32_t>(result);
}

// The frame is in hundredths of a millimetre, hence the factor of 100. A frame from 0 to 21000 on
// a device of 1920 pixels and 480 mm gives 21000 × 1920 / 48000 = 840. The result can be 0 when a
// term does not fit 32 bits, or -1 when the device width is 0 mm.
int32_t EmfPixelWidth(const EmfHeader& header) {
    int64_t frameWidth = int64_t(header.frame.right) - header.frame.left;
    int64_t denominator = int64_t(header.deviceMillimeters.cx) * 100;
    if (frameWidth > INT32_MAX || frameWidth < INT32_MIN || denominator > INT32_MAX ||
        denominator < INT32_MIN)
        return 0;
    return MulDiv(int32_t(frameWidth), header.devicePixels.cx, int32_t(denominator));
}

int32_t EmfPixelHeight(const EmfHeader& header) {
    // Widening first keeps the difference of two extreme coordinates from overflowing. A bottom
    // above the top gives a negative height.
    int64_t frameHeight = int64_t(header.frame.bottom) - header.frame.top;
    int64_t denominator = int64_t(header.deviceMillimeters.cy) * 100;
    if (frameHeight > INT32_MAX || frameHeight < INT32_MIN || denominator > INT32_MAX ||
        denominator < INT32_MIN)
        return 0;
    return MulDiv(int32_t(frameHeight), header.devicePixels.cy, int32_t(denominator));
}

} // namespace emf
