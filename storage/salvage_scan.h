#pragma once

// Finding the pages that can still be read in a damaged saved report. The
// scan follows the record links while they hold; where one breaks (it points
// backwards, at its own record, past the end, or at bytes that are no
// record) it goes on at the end of the page's EMF, and failing that scans
// forward, byte by byte, for the next record whose page number and EMF
// signature fit: page number k above the last one seen, forward link past
// the record's start and inside the file, an EMF header record (type 1) at
// S + 8 and " EMF" at S + 48, or, for compressed pages, a length at S + 8 and
// code at S + 12 that decodes to the start of such a header. Every step moves
// forward, so the work is bounded by the file's size.

#include "emf/format/metafile.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct SalvagedPage {
    int32_t number; // as the record numbers it
    TMetafile page;
};

// Pages first..last that could not be read, and why.
struct LostPages {
    int32_t first, last;
    std::string why;
};

struct SalvageResult {
    std::vector<SalvagedPage> kept;
    std::vector<LostPages> lost; // in page order
    int32_t headerLength = 128;
    bool compressed = false; // how the pages were read
};

// `compressed` says how the pages are stored; when it is not given, the
// header's flag does.
SalvageResult SalvageReport(std::vector<uint8_t> file, std::optional<bool> compressed);
