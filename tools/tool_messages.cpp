// What qrptool says on its own: the usage text and the messages of failure,
// the same in the executable and in the commands module.

#include "tools/shown_text.h"
#include "tools/tool_command.h"

#include <iostream>

namespace qrptool {

// The list of commands comes from ToolCommands, so a new table entry shows up by itself. The
// paragraphs around it are fixed text: defaults named there, such as 96 dpi or 20 hits, have to be
// changed by hand along with the code.
void PrintUsage(std::ostream& out) {
    out << "usage: qrptool [--compressed=auto|yes|no] COMMAND ARGUMENTS...\n\n"
        << "--compressed says whether page data is read (or, for build, written)\n"
        << "compressed; auto, the default, follows the flag in the report's header.\n\n"
        << "commands:\n";
    for (const auto& command : ToolCommands()) {
        std::string head = std::string(command.name) + " " + command.arguments;
        // Lines the summaries up in one column: a head of 9 characters gets 17 spaces. One of 26
        // or more gets a single space, which also keeps the unsigned subtraction from wrapping
        // round.
        out << "  " << head << std::string(head.size() < 26 ? 26 - head.size() : 1, ' ') << command.summary
            << "\n";
    }
    out << "\n-- ends the options: the words after it are the command and its arguments.\n"
        << "\nrender: FILE is a report or a bare EMF; OUT ending in .png or .svg gets one page\n"
        << "(--page N, default 1; --dpi D, default 96, for PNG), .pdf every page (or --page N).\n"
        << "With several files, or -o naming a folder (existing, or ending in '/'), each\n"
        << "report becomes DIR/BASE.pdf, or DIR/BASE-N.png per page with --format png;\n"
        << "-j N sets the number of worker threads (default: one per core). -o - writes\n"
        << "the one PNG, SVG or PDF (--format, default pdf) to standard output.\n"
        << "find exits with 1 when no word is found anywhere; salvage with 1 when a page\n"
        << "was lost (OUT still holds every page that could be read).\n\n"
        << "index walks folders (links followed) and indexes every report in them, whatever\n"
        << "its name, skipping those unchanged since the last run; -j N sets the workers;\n"
        << "index --watch stays and indexes again as reports are written, moved in or\n"
        << "removed (without PATH: the folders chosen in the viewer, as listed in\n"
        << "$XDG_CONFIG_HOME/corvanta/archive-folders); index --stats describes the index.\n"
        << "--db FOLDER (Xapian), FILE (SQLite) or postgresql://... names the index\n"
        << "(default $XDG_DATA_HOME/corvanta/index.xapian). search takes words,\n"
        << "\"phrases\", prefixes (statem*), AND, OR, NOT and parentheses; --limit N hits\n"
        << "(default 20), --json for one JSON object per hit (a name that is not UTF-8\n"
        << "as file_base64 or machine_base64, its bytes in base64, in place of file or\n"
        << "machine). As grep, search exits with 0 when something is found, 1 when nothing\n"
        << "is, and 2 on trouble: a malformed query, an index that cannot be read.\n\n"
        << "A command that writes refuses an output that is one of its inputs (by any\n"
        << "link, or inside DIR/) or a read-only file. Control characters of page text and\n"
        << "file names are printed escaped, as \\xHH (C1 as \\u00HH).\n";
}

// Only the message goes through ShownText; the usage text has line breaks of its own, which would
// come out as \x0a.
int UsageError(const std::string& message) {
    std::cerr << "qrptool: " << ShownText(message) << "\n";
    PrintUsage(std::cerr);
    return ExitUsage;
}

// File and message are each escaped, so a line feed in either cannot split the report over two
// lines. The fixed status lets a caller end with the call itself, as ToolFailure::Report does.
int Fail(const std::string& file, const std::string& message) {
    std::cerr << "qrptool: " << ShownText(file) << ": " << ShownText(message) << "\n";
    return ExitFailure;
}

// Unlike Fail, this names no file and leaves the status to the caller: search needs ExitTrouble
// for an error, since its 1 means that nothing was found.
int Complain(const std::string& message, int status) {
    std::cerr << "qrptool: " << ShownText(message) << "\n";
    return status;
}

// The comparison is by characters, exact and case-sensitive, because name is a std::string; the
// first match wins if a name is listed twice. The result has to be tested before it is called, as
// an unknown name gives nullptr.
CommandRun FindRunner(std::span<const CommandRunner> runners, const std::string& name) {
    for (const CommandRunner& runner : runners)
        if (name == runner.name)
            return runner.run;
    return nullptr;
}

} // namespace qrptool
