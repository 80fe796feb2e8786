#pragma once

#include "emf/format/emf_record_walker.h"
#include "platform/result.h"

namespace emf {

class EmfPlayback;

// What the player knows of one record type: its fixed size (the least a
// record of it may hold, from the record list) and how to parse and play it.
// A type without an entry is unknown and skipped by size.
struct RecordHandler {
    using PlayFn = platform::Status (*)(EmfPlayback&, const EmfRecord&);

    uint32_t minSize = 8;
    PlayFn play = nullptr; // nullptr: known but not drawn (skipped as unsupported)
};

// The entry for a record type, or nullptr when the type is not in the list.
const RecordHandler* FindRecordHandler(uint32_t type);

} // namespace emf
