// The PostgreSQL module's one export: search on any index, a PostgreSQL
// server's among them (command_module.h).

#include "tools/command_module.h"
#include "tools/index_search.h"

namespace qrptool {

extern "C" [[gnu::visibility("default")]] int QrptoolRunCommand(const char* name, const ToolArgs& tool) {
    if (std::string(name) == "search")
        return SearchIndex(tool, archive::OpenIndexStore);
    return UsageError(std::string("unknown command ") + name);
}

} // namespace qrptool
