#include "tools/tool_command.h"

namespace qrptool {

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
    {"render", "FILE... -o OUT", "draws pages as PNG, SVG or PDF (see below)", 1, -1, RunRender,
     "-o --page --dpi --format -j"},
    {"text", "FILE [--page N]", "the text of each page in reading order, pages split by form feeds", 1, 1,
     RunText, "--page"},
    {"find", "FILE WORD...", "\"PAGE: LINE\" for each line holding a word (any case, any accents)", 2, -1,
     RunFind},
    {"salvage", "IN OUT", "writes every page that can still be read from a damaged report", 2, 2, RunSalvage},
    {"print", "FILE [--printer NAME] [--pages FROM-TO] [--copies N]", "prints a report as the viewer does", 1,
     1, RunPrint, "--printer --pages --copies"},
    {"printers", "", "lists the print queues: the default marked \"*\", state, make and model", 0, 0,
     RunPrinters},
    {"index", "PATH...", "indexes the reports under folders for search (see below)", 0, -1, RunIndex,
     "--db -j --stats --watch"},
    {"search", "QUERY...", "\"FILE:PAGE: snippet\" for indexed pages that match, best first", 1, -1,
     RunSearch, "--db --limit --json"},
};

} // namespace

std::span<const ToolCommand> ToolCommands() {
    return Commands;
}

} // namespace qrptool
