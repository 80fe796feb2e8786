#include "tool_command.h"

namespace {

const ToolCommand Commands[] = {
    {"info", "FILE", "pages, header layout, compressed flag, date, size and paper of a report", 1, 1,
     RunInfo},
    {"check", "FILE", "reads every page; reports the first damaged one", 1, 1, RunCheck},
    {"extract", "FILE PAGE OUT.emf", "writes the EMF of one page as stored", 3, 3, RunExtract},
    {"copy", "IN OUT", "writes the report again as the viewer saves it (a byte-for-byte copy)", 2, 2,
     RunCopy},
    {"pack", "IN OUT", "rewrites the report with every page compressed", 2, 2, RunPack},
    {"unpack", "IN OUT", "rewrites the report with no page compressed", 2, 2, RunUnpack},
    {"build", "OUT PAGE.emf...", "makes a report of EMF files, one per page", 2, -1, RunBuild},
};

} // namespace

std::span<const ToolCommand> ToolCommands() {
    return Commands;
}
