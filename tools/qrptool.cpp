// qrptool: inspects and converts saved reports from the command line.
// Output goes to stdout, errors to stderr as "qrptool: FILE: MESSAGE"; the
// exit status is 0 on success, 1 when a file cannot be read or written, is
// damaged or lacks a page, and 2 on wrong usage (search: 2 on trouble, as
// grep).

#include "archive/postgres_store.h"
#include "tools/command_module.h"
#include "tools/index_search.h"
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

// The commands the executable runs itself; the commands module runs the rest.
constexpr CommandRunner OwnRunners[] = {{"search", RunSearch}};

bool IsValueOption(std::string_view name) {
    return std::find(std::begin(ValueOptions), std::end(ValueOptions), name) != std::end(ValueOptions);
}

// Takes a value option at argv[i] (advancing i past a separate value).
// Returns false when arg is not a value option.
bool TakeValueOption(int argc, char** argv, int& i, ToolArgs& tool, std::string& error) {
    std::string_view arg = argv[i];
    // Only the first equals sign splits the word, so "--db=a=b" gives the name --db and the value
    // a=b. Without one, equals is npos and substr takes the whole word as the name.
    size_t equals = arg.find('=');
    std::string_view name = arg.substr(0, equals);
    if (!IsValueOption(name))
        return false;
    // A repeated option is refused before a value is consumed. A separate value is taken whatever
    // it looks like: "-o -" stores "-", and "--page --stats" stores "--stats" as the page.
    if (tool.options.contains(std::string(name)))
        error = std::string(name) + " is given twice";
    else if (equals != std::string_view::npos)
        tool.options[std::string(name)] = std::string(arg.substr(equals + 1));
    else if (i + 1 < argc)
        tool.options[std::string(name)] = argv[++i];
    else
        error = std::string(name) + " needs a value";
    // True means that the word was recognised, even if error was set, so the caller has to look at
    // error before going on.
    return true;
}

// The first option given that the command does not take, if any.
std::optional<std::string> StrayOption(const ToolCommand& command, const ToolArgs& tool) {
    for (const auto& [name, value] : tool.options) {
        // The command's options are names separated by white space. Whole words are compared,
        // since a substring search would let --page pass for a command that takes only --pages.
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

// The match is exact and in lower case; other text, an empty value included, gives nullopt, which
// main turns into a usage error.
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

// search reads an index on this machine here, a PostgreSQL server's in the
// module that holds libpq.
int RunSearch(const ToolArgs& tool) {
    if (archive::IsPostgresUri(tool.Option("--db").value_or("")))
        return RunInModule(PostgresModule, "search", tool, ExitTrouble);
    return SearchIndex(tool, archive::OpenLocalIndexStore);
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
        if (CommandRun run = FindRunner(OwnRunners, command.name))
            return run(tool);
        return RunInModule(CommandsModule, command.name, tool, ExitFailure);
    }
    return UsageError("unknown command " + *commandName);
}
