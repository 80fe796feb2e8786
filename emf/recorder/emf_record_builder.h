#pragma once

#include "emf/format/emf_records.h"
#include "emf/recorder/le_byte_writer.h"

#include <cstdint>
#include <vector>

namespace emf {

// Builds the bytes of one EMF record: the type and size words, then the fields
// in the order they are appended. Offsets that a record stores (offString,
// offBmi, ...) are measured from its start, which is what Position() returns.
class EmfRecordBuilder : public LeByteWriter {
public:
    explicit EmfRecordBuilder(EmfRecordType type) {
        U32(uint32_t(type));
        U32(0); // the size, filled in by Finish
    }

    // The finished record: padded to four bytes, with its size filled in.
    std::vector<uint8_t> Finish() && {
        Align4();
        PatchU32(4, Position());
        return std::move(*this).Take();
    }
};

} // namespace emf
