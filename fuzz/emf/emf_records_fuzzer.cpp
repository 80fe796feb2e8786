// Walks arbitrary bytes as the records of an EMF and parses every record the
// walk hands out with the format layer's parser. Errors are expected; crashes
// and sanitizer reports are not.
#include "emf/format/emf_record_table.h"
#include "emf/format/emf_record_walker.h"

#include <cstddef>
#include <cstdint>
#include <span>

using namespace platform;
using namespace emf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EmfRecordWalker walker(std::span<const uint8_t>(data, size));
    for (auto next = walker.Next(); next.Ok() && *next; next = walker.Next())
        (void)ParseEmfRecord(**next);
    return 0;
}
