#pragma once

// The qrptool index and search scenarios, run against each store (the test
// programs instantiate ArchiveScenario with the stores they can reach).

#include "tests/archive/store_contract.h"
#include "tests/tools/tool_runner.h"

#include <string>
#include <vector>

namespace archivetest {

class ArchiveScenario : public StoreContract {
protected:
    // Runs qrptool in the test's folder.
    tooltest::ToolRun Qrptool(const std::string& args) const;
    // "--db 'DB'" for the test's index.
    std::string Db() const;
};

std::vector<std::string> Lines(const std::string& text);
std::vector<std::string> SortedLines(const std::string& text);
// A folder of `reports` reports of `pages` pages each (every other one compressed).
void WriteLargeTree(const std::string& tree, int reports, int pages);

} // namespace archivetest
