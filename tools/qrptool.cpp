// qrptool: inspects and converts saved reports from the command line.
// Output goes to stdout, errors to stderr as "qrptool: FILE: MESSAGE"; the
// exit status is 0 on success, 1 when a file cannot be read or written, is
// damaged or lacks a page, and 2 on wrong usage (search: 2 on trouble, as
// grep).

#include "tools/shown_text.h"
#include "tools/tool_command.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <optional>
#include <sstream>
#include <string_view>
#include <utility>

namespace qrptool {

namespace {

// Options that take a value, given as "-o VALUE", "--page VALUE" or
// "--page=VALUE"; each command lists those it takes.
constexpr std::string_view ValueOptions[] = {"-o",        "--page",  "--dpi",    "--format", "-j",
                                             "--printer", "--pages", "--copies", "--db",     "--limit"};
// Options that stand alone; a command that takes one finds it with an empty value.
constexpr std::string_view FlagOptions[] = {"--stats", "--json", "--watch"};

void PrintUsage(std::ostream& out) {
    out << "usage: qrptool [--compressed=auto|yes|no] COMMAND ARGUMENTS...\n\n"
        << "--compressed says whether page data is read (or, for build, written)\n"
        << "compressed; auto, the default, follows the flag in the report's header.\n\n"
        << "commands:\n";
    for (const auto& command : ToolCommands()) {
        std::string head = std::string(command.name) + " " + command.arguments;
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

bool IsValueOption(std::string_view name) {
    return std::find(std::begin(ValueOptions), std::end(ValueOptions), name) != std::end(ValueOptions);
}

// Takes a value option at argv[i] (advancing i past a separate value).
// Returns false when arg is not a value option.
bool TakeValueOption(int argc, char** argv, int& i, ToolArgs& tool, std::string& error) {
    std::string_view arg = argv[i];
    size_t equals = arg.find('=');
    std::string_view name = arg.substr(0, equals);
    if (!IsValueOption(name))
        return false;
    if (tool.options.contains(std::string(name)))
        error = std::string(name) + " is given twice";
    else if (equals != std::string_view::npos)
        tool.options[std::string(name)] = std::string(arg.substr(equals + 1));
    else if (i + 1 < argc)
        tool.options[std::string(name)] = argv[++i];
    else
        error = std::string(name) + " needs a value";
    return true;
}

// The first option given that the command does not take, if any.
std::optional<std::string> StrayOption(const ToolCommand& command, const ToolArgs& tool) {
    for (const auto& [name, value] : tool.options) {
        std::istringstream accepted(command.options);
        std::string word;
        bool found = false;
        while (accepted >> word)
            found = found || word == name;
        if (!found)
            return name;
    }
    return std::nullopt;
}

std::optional<CompressedOption> ParseCompressed(std::string_view value) {
    if (value == "auto")
        return CompressedOption::Auto;
    if (value == "yes")
        return CompressedOption::Yes;
    if (value == "no")
        return CompressedOption::No;
    return std::nullopt;
}

} // namespace

int UsageError(const std::string& message) {
    std::cerr << "qrptool: " << ShownText(message) << "\n";
    PrintUsage(std::cerr);
    return ExitUsage;
}

} // namespace qrptool

using namespace qrptool;

int main(int argc, char** argv) {
    ToolArgs tool;
    std::optional<std::string> commandName;
    bool compressedGiven = false;
    bool optionsEnded = false; // after "--" every word is the command or an argument
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (optionsEnded || arg == "-" || !arg.starts_with("-")) {
            if (!commandName)
                commandName = std::string(arg);
            else
                tool.args.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            PrintUsage(std::cout);
            return ExitOk;
        }
        std::string optionError;
        if (TakeValueOption(argc, argv, i, tool, optionError)) {
            if (!optionError.empty())
                return UsageError(optionError);
        } else if (std::find(std::begin(FlagOptions), std::end(FlagOptions), arg) != std::end(FlagOptions)) {
            tool.options[std::string(arg)] = "";
        } else if (arg.starts_with("--compressed=")) {
            auto value = ParseCompressed(arg.substr(arg.find('=') + 1));
            if (!value)
                return UsageError("--compressed takes auto, yes or no");
            if (std::exchange(compressedGiven, true))
                return UsageError("--compressed is given twice");
            tool.compressed = *value;
        } else {
            return UsageError("unknown option " + std::string(arg));
        }
    }
    if (!commandName)
        return UsageError("no command given");
    for (const auto& command : ToolCommands()) {
        if (*commandName != command.name)
            continue;
        if (auto stray = StrayOption(command, tool))
            return UsageError(*stray + " does not apply to " + command.name);
        int count = static_cast<int>(tool.args.size());
        if (count < command.minArgs || (command.maxArgs >= 0 && count > command.maxArgs))
            return UsageError(std::string("wrong number of arguments for ") + command.name + " (" +
                              command.arguments + ")");
        return command.run(tool);
    }
    return UsageError("unknown command " + *commandName);
}
