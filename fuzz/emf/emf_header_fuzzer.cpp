// Feeds arbitrary bytes to the EMF header parser and the framing check a page
// must pass to be loaded. Errors are expected; crashes and sanitizer reports
// are not.
#include "emf/format/emf_header.h"

#include <cstddef>
#include <cstdint>
#include <span>

using namespace platform;
using namespace emf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    (void)StartsLikeEmf(bytes);
    (void)ValidateEmf(bytes);
    auto header = ParseEmfHeader(bytes);
    if (header.Ok()) {
        (void)EmfPixelWidth(*header);
        (void)EmfPixelHeight(*header);
    }
    return 0;
}
