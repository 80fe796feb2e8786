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
//
// The file is read in blocks as the scan goes, and each page is handed on as
// it is found, so memory holds a block and one page, whatever the file's size.

#include "emf/format/metafile.h"
#include "storage/block_reader.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class TStream;
}

namespace storage {

struct SalvagedPage {
    int32_t number; // as the record numbers it
    emf::TMetafile page;
};

// Pages first..last that were kept.
struct KeptPages {
    int32_t first, last;
};

// Pages first..last that could not be read, and why.
struct LostPages {
    int32_t first, last;
    std::string why;
};

struct SalvageResult {
    std::vector<KeptPages> kept; // runs of consecutive page numbers, in page order
    int32_t keptCount = 0;
    std::vector<LostPages> lost; // in page order
    int32_t headerLength = 128;
};

class SalvageScan {
public:
    // Scans the report in file (its position is moved). `compressed` says how
    // the pages are stored; when it is not given, the header's flag does.
    // Raises the file's read errors.
    SalvageScan(platform::TStream& file, std::optional<bool> compressed,
                int32_t blockSize = BlockReader::DefaultBlockSize);
    ~SalvageScan();
    SalvageScan(const SalvageScan&) = delete;
    SalvageScan& operator=(const SalvageScan&) = delete;

    // How the pages are read.
    bool Compressed() const;
    // Goes through the file once, handing each page that can be read to keep
    // as it is found, in page order. What keep raises ends the scan and is
    // passed on, as are the file's read errors outside a page.
    SalvageResult Run(const std::function<void(SalvagedPage)>& keep);

private:
    class Scanner;
    std::unique_ptr<Scanner> m_scanner;
};

} // namespace storage
