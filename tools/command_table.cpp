/*
 * Holds the fixed list of subcommands, with the usage text, argument counts and options of each,
 * and hands it out as a read-only view. Nothing is parsed or run here. Handlers lean on the
 * counts: RunSalvage reads args[0] and args[1] without checking how many there are.
 */
#include "tools/tool_command.h"

namespace qrptool {

namespace {

// The two numbers are the fewest and the most arguments, -1 meaning no upper limit: build needs
// OUT and at least one EMF, hence 2, -1. Option names share one string, separated by spaces.
const ToolCommand Commands[] = {
    {"info", "FILE", "pages, header layout, compressed flag, date, size and paper of a report", 1, 1},
    {"check", "FILE", "reads every page; reports the first damaged one", 1, 1},
    {"extract", "FILE PAGE OUT.emf", "writes the EMF of one page as stored", 3, 3},
    {"copy", "IN OUT", "writes the report again as the viewer saves it (a byte-for-byte copy)", 2, 2},
    {"pack", "IN OUT", "rewrites the report with every page compressed", 2, 2},
    {"unpack", "IN OUT", "rewrites the report with no page compressed", 2, 2},
    {"build", "OUT PAGE.emf...", "makes a report of EMF files, one per page", 2, -1},
    {"render", "FILE... -o OUT", "draws pages as PNG, SVG or PDF (see below)", 1, -1,
     "-o --page --dpi --format -j"},
    {"text", "FILE [--page N]", "the text of each page in reading order, pages split by form feeds", 1, 1,
     "--page"},
    {"find", "FILE WORD...", "\"PAGE: LINE\" for each line holding a word (any case, any accents)", 2, -1},
    {"salvage", "IN OUT", "writes every page that can still be read from a damaged report", 2, 2},
    {"print", "FILE [--printer NAME] [--pages FROM-TO] [--copies N]", "prints a report as the viewer does", 1,
     1, "--printer --pages --copies"},
    {"printers", "", "lists the print queues: the default marked \"*\", state, make and model", 0, 0},
    {"index", "PATH...", "indexes the reports under folders for search (see below)", 0, -1,
     "--db -j --stats --watch"},
    {"search", "QUERY...", "\"FILE:PAGE: snippet\" for indexed pages that match, best first", 1, -1,
     "--db --limit --json"},
};

} // namespace

// The span views a static array, so it stays valid after the return and its length follows the
// table.
std::span<const ToolCommand> ToolCommands() {
    return Commands;
}

} // namespace qrptool
