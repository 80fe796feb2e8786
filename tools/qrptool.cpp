// qrptool: inspects and converts saved reports from the command line.
// Output goes to stdout, errors to stderr as "qrptool: FILE: MESSAGE"; the
// exit status is 0 on success, 1 when a file cannot be read or written, is
// damaged or lacks a page, and 2 on wrong usage.

#include "tool_command.h"

#include <cstdio>
#include <iostream>
#include <optional>
#include <string_view>

namespace {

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
    std::cerr << "qrptool: " << message << "\n";
    PrintUsage(std::cerr);
    return ExitUsage;
}

int main(int argc, char** argv) {
    ToolArgs tool;
    std::optional<std::string> commandName;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            PrintUsage(std::cout);
            return ExitOk;
        }
        if (arg.starts_with("--compressed=")) {
            auto value = ParseCompressed(arg.substr(arg.find('=') + 1));
            if (!value)
                return UsageError("--compressed takes auto, yes or no");
            tool.compressed = *value;
        } else if (arg.starts_with("-") && arg.size() > 1) {
            return UsageError("unknown option " + std::string(arg));
        } else if (!commandName) {
            commandName = std::string(arg);
        } else {
            tool.args.emplace_back(arg);
        }
    }
    if (!commandName)
        return UsageError("no command given");
    for (const auto& command : ToolCommands()) {
        if (*commandName != command.name)
            continue;
        int count = static_cast<int>(tool.args.size());
        if (count < command.minArgs || (command.maxArgs >= 0 && count > command.maxArgs))
            return UsageError(std::string("wrong number of arguments for ") + command.name + " (" +
                              command.arguments + ")");
        return command.run(tool);
    }
    return UsageError("unknown command " + *commandName);
}
