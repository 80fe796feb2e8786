#pragma once

#include "emf/format/emf_records.h"
#include "platform/result.h"

#include <cstdint>
#include <span>

namespace emf {

// The EMF header record and the framing checks that decide whether a block of
// bytes is an enhanced metafile at all. Plain C++: storage uses it too.

struct RectL {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct SizeL {
    int32_t cx = 0, cy = 0;
};

class ByteReader;
// The little-endian RECTL and SIZEL of EMF records.
platform::Result<RectL> ReadRectL(ByteReader& reader);
platform::Result<SizeL> ReadSizeL(ByteReader& reader);

inline constexpr uint32_t EmfSignature = 0x464D4520; // " EMF"
inline constexpr uint32_t EmfHeaderRecordType = uint32_t(EmfRecordType::Header);
inline constexpr uint32_t EmfEofRecordType = uint32_t(EmfRecordType::Eof);
inline constexpr uint32_t EmfBaseHeaderSize = EmfRecordFixedSize(EmfRecordType::Header);

struct EmfHeader {
    uint32_t recordSize = 0;
    RectL bounds;
    RectL frame; // hundredths of a millimetre, inclusive
    uint32_t signature = 0;
    uint32_t version = 0;
    uint32_t totalBytes = 0;
    uint32_t recordCount = 0;
    uint16_t handleCount = 0;
    uint32_t descriptionChars = 0;
    uint32_t descriptionOffset = 0;
    uint32_t paletteEntries = 0;
    SizeL devicePixels;
    SizeL deviceMillimeters;
    bool hasMicrometers = false;
    SizeL deviceMicrometers;
};

// Whether data starts like an EMF: a header record type and, 40 bytes in,
// the " EMF" signature. A quick test before anything is parsed or allocated.
bool StartsLikeEmf(std::span<const uint8_t> data);

// Parses the header record at the start of data (the fields of the base
// header are required; the extensions are read when the record holds them).
platform::Result<EmfHeader> ParseEmfHeader(std::span<const uint8_t> data);

// Checks the record framing of a whole EMF: a header record first, every
// record at least 8 bytes, a multiple of 4 and inside the data, ending with an
// EOF record. This is the test a page must pass to be loaded.
platform::Status ValidateEmf(std::span<const uint8_t> data);

// Windows MulDiv: number × numerator ÷ denominator, rounded to the nearest
// integer with halves away from zero; -1 when the denominator is 0 or the
// result does not fit 32 bits.
int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator);

// Width and height in pixels of the reference device, measured from the
// header's frame as Windows measures a loaded metafile.
int32_t EmfPixelWidth(const EmfHeader& header);
int32_t EmfPixelHeight(const EmfHeader& header);

} // namespace emf
