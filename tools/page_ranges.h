#pragma once

// Page numbers as the tool prints them: runs of pages as ranges.

#include <cstdint>
#include <string>
#include <vector>

namespace qrptool {

// "7" for one page, "3-17400" for a run.
std::string PageRangeText(int32_t first, int32_t last);
// The pages (in any order, each once or more) as runs: "1, 3-17400, 17402".
std::string PageRangesText(std::vector<int32_t> pages);

} // namespace qrptool
