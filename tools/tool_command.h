#pragma once

// The commands of qrptool. Each command lives in a file of its own
// (command_<name>.cpp) and is listed once in the table of command_table.cpp;
// main() parses the options, finds the command, checks the number of its
// arguments and runs it.

#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qrptool {

inline constexpr int ExitOk = 0;
inline constexpr int ExitFailure = 1; // a file cannot be read or written, is damaged, or lacks a page
inline constexpr int ExitUsage = 2;
inline constexpr int ExitTrouble = 2; // search, as grep: the index cannot be read

// The output name that stands for standard output.
inline constexpr const char* StandardOutput = "-";

// How page data is read: "auto" follows the header's compressed flag.
enum class CompressedOption { Auto, Yes, No };

struct ToolArgs {
    std::vector<std::string> args; // the command's arguments, options removed
    CompressedOption compressed = CompressedOption::Auto;
    std::map<std::string, std::string> options; // "-o", "--page", ... with their values

    std::optional<std::string> Option(const std::string& name) const {
        auto found = options.find(name);
        return found == options.end() ? std::nullopt : std::optional(found->second);
    }
};

struct ToolCommand {
    const char* name;
    const char* arguments; // as shown in the usage text
    const char* summary;
    int minArgs;
    int maxArgs; // -1: no limit
    int (*run)(const ToolArgs&);
    const char* options = ""; // the value options it takes, separated by spaces
};

std::span<const ToolCommand> ToolCommands();

// Prints "qrptool: MESSAGE" and the usage text on stderr; returns ExitUsage.
int UsageError(const std::string& message);

int RunInfo(const ToolArgs&);
int RunCheck(const ToolArgs&);
int RunExtract(const ToolArgs&);
int RunCopy(const ToolArgs&);
int RunPack(const ToolArgs&);
int RunUnpack(const ToolArgs&);
int RunBuild(const ToolArgs&);
int RunRender(const ToolArgs&);
int RunText(const ToolArgs&);
int RunFind(const ToolArgs&);
int RunSalvage(const ToolArgs&);
int RunPrint(const ToolArgs&);
int RunPrinters(const ToolArgs&);
int RunIndex(const ToolArgs&);
int RunSearch(const ToolArgs&);

} // namespace qrptool
