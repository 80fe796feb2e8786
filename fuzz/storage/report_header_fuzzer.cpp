// Reads arbitrary bytes as a saved report's header, in both layouts, and
// writes back what was read. Crashes and sanitizer reports are faults.
#include "storage/report_header.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

using namespace storage;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::array<uint8_t, ReportHeaderLength> bytes{};
    std::copy_n(data, std::min<size_t>(size, bytes.size()), bytes.begin());
    for (int32_t length : {ReportHeaderLength, OldReportHeaderLength})
        (void)BuildReportHeader(ParseReportHeader(bytes, length));
    return 0;
}
