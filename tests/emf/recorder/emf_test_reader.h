/*
 * Cuts a metafile's bytes into one view per record and reads fields from a view by byte offset,
 * counted from the start of that record. SplitRecords does the cutting, and TypesOf and OfType
 * work on its result, keeping file order. The views point into the caller's bytes and own nothing,
 * so those bytes must outlive them.
 */
#pragma once

#include "emf/format/byte_reader.h"
#include "emf/format/emf_records.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

// Splits recorded EMF bytes into records so tests can look at their fields.
// The recorder's output is trusted to be framed (tests check that with
// ValidateEmf first); field reads are still bounds-checked by span.
struct RecordView {
    emf::EmfRecordType type;
    std::span<const uint8_t> bytes;

    uint32_t U32(size_t offset) const { return emf::ReadU32At(bytes, offset); }
    int32_t I32(size_t offset) const { return emf::ReadI32At(bytes, offset); }
    // Low byte first: the bytes 0x34 0x12 give 0x1234, and 0xFF 0xFF become -1 in the cast.
    int16_t I16(size_t offset) const { return int16_t(bytes[offset] | bytes[offset + 1] << 8); }
    float F32(size_t offset) const {
        uint32_t bits = U32(offset);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    std::u16string Utf16(size_t offset, size_t chars) const {
        std::u16string text;
        for (size_t i = 0; i < chars; ++i)
            text.push_back(char16_t(bytes[offset + 2 * i] | bytes[offset + 2 * i + 1] << 8));
        return text;
    }
};

inline std::vector<RecordView> SplitRecords(std::span<const uint8_t> emf) {
    std::vector<RecordView> records;
    size_t offset = 0;
    while (offset + 8 <= emf.size()) {
        const uint32_t size = emf::ReadU32At(emf, offset + 4);
        // A size under 8 could not cover the record's own type and size fields, and a size of 0
        // would loop forever. A size past the end would overrun the buffer. Either one ends the
        // walk and keeps the records found so far.
        if (size < 8 || size > emf.size() - offset)
            break;
        records.push_back({emf::EmfRecordType(emf::ReadU32At(emf, offset)), emf.subspan(offset, size)});
        offset += size;
    }
    return records;
}

inline std::vector<emf::EmfRecordType> TypesOf(const std::vector<RecordView>& records) {
    std::vector<emf::EmfRecordType> types;
    for (const RecordView& record : records)
        types.push_back(record.type);
    return types;
}

inline std::vector<RecordView> OfType(const std::vector<RecordView>& records, emf::EmfRecordType type) {
    std::vector<RecordView> found;
    for (const RecordView& record : records)
        if (record.type == type)
            found.push_back(record);
    return found;
}
