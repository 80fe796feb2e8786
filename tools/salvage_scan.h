#pragma once

// Finding the pages that can still be read in a damaged saved report. The
// scan follows the record links while they hold; where one breaks (it points
// backwards, at its own record, past the end, or at bytes that are no
// record) it goes on at the end of the page's EMF, and failing that scans
// forward, byte by byte, for the next record whose page number and EMF
// signature fit: page number k above the last one seen, forward link past
// the record's start and inside the file, an EMF header record (type 1) at
// S + 8 and " EMF" at S + 48. Every step moves forward, so the work is
// bounded by the file's size. Only uncompressed pages can be recognised.

#include "metafile.h"

#include <cstdint>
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
};

SalvageResult SalvageReport(std::span<const uint8_t> file);
