#pragma once

// Reading a range of pages of a page list in order with one walk of the
// record links, for whatever visits every page (text, search, checks,
// rewriting). The walk goes forward from the first record; where a record
// breaks the chain it goes on from the last record backwards along the back
// links, so that the pages beyond the break are still found; what neither
// direction reaches is reported once as a run of lost pages. Every step moves
// by at least a whole record, so the work is bounded by the file's size
// whatever the header's page count says.

#include <cstdint>
#include <functional>
#include <string>

namespace emf {
class TMetafile;
}

namespace storage {

class TQRPageList;

// Pages first..last that could not be read, and why (the first one's error,
// naming the page).
struct PageDamage {
    int32_t first = 0, last = 0;
    std::string message;
};

// What a walk calls, in page order: each page read, and each run of pages
// that could not be. Either returns false to stop the walk.
struct PageVisit {
    std::function<bool(int32_t number, const emf::TMetafile& page)> page;
    std::function<bool(const PageDamage& damage)> damage;
};

struct PageWalkResult {
    bool stopped = false; // a call returned false
    // Records that follow, by their links, the record of the last page the
    // header counts (looked for only when the walk goes up to that page).
    int32_t recordsBeyondCount = 0;
};

// Walks pages first..last (clamped to 1..StoredPages) of the list under its
// page lock. The list's position is left at its first record.
PageWalkResult WalkPages(TQRPageList& list, int32_t first, int32_t last, const PageVisit& visit);

// The message of a page that failed to read: the error's own when it names
// the page ("Page 7 is missing or damaged"), else "page 7: MESSAGE".
std::string PageErrorMessage(int32_t pageNumber, const std::function<void()>& read);

} // namespace storage
