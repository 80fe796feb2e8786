#pragma once

#include "emf/format/emf_record_walker.h"
#include "platform/result.h"

class EmfPlayback;

// What the player knows of one record type: the smallest size a record of it
// may have (header included), how to parse it, and how to play it. Built from
// the record list; a type without an entry is unknown and skipped by size.
struct RecordHandler {
    using ParseFn = Status (*)(const EmfRecord&);
    using PlayFn = Status (*)(EmfPlayback&, const EmfRecord&);

    uint32_t minSize = 8;
    ParseFn parse = nullptr; // nullptr: known but not drawn (skipped as unsupported)
    PlayFn play = nullptr;
};

// The entry for a record type, or nullptr when the type is not in the list.
const RecordHandler* FindRecordHandler(uint32_t type);
