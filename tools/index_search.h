#pragma once

// The work of search, the same wherever it runs: in the executable for an
// index on this machine, in the PostgreSQL module for a server's
// (command_module.h).

#include "archive/open_store.h"
#include "tools/tool_command.h"

#include <memory>
#include <string>

namespace qrptool {

// How the index that --db names is opened (archive/open_store.h).
using IndexOpening = std::unique_ptr<archive::IndexStore> (*)(const std::string& db, bool create,
                                                              const archive::WriteWait& wait);

// search, on the index that open opens.
int SearchIndex(const ToolArgs& tool, IndexOpening open);

} // namespace qrptool
