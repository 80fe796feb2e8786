#pragma once

// The commands of qrptool. Each command lives in a file of its own
// (command_<name>.cpp) and is described once in the table of
// command_table.cpp; main() parses the options, finds the command, checks the
// number of its arguments and runs it. search runs in the executable itself;
// every other command reads or draws reports' pages with Qt's GUI, printing
// and SVG libraries, and runs in the commands module (command_module.h),
// loaded only then, so that a search starts without loading those.

#include <iosfwd>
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
    int maxArgs;              // -1: no limit
    const char* options = ""; // the value options it takes, separated by spaces
};

// Every command, in the order of the usage text.
std::span<const ToolCommand> ToolCommands();

using CommandRun = int (*)(const ToolArgs&);

// A command's name and the function that runs it, as the executable and the
// commands module each list those they hold.
struct CommandRunner {
    const char* name;
    CommandRun run;
};

// The runner of the command named, or nullptr when runners lists none.
CommandRun FindRunner(std::span<const CommandRunner> runners, const std::string& name);

// The usage text: the commands and their options.
void PrintUsage(std::ostream& out);
// Prints "qrptool: MESSAGE" and the usage text on stderr; returns ExitUsage.
int UsageError(const std::string& message);
// Prints "qrptool: FILE: MESSAGE" on stderr and returns ExitFailure. Here
// and in every message the tool prints, control characters and bytes that
// are not UTF-8 are shown escaped (see shown_text.h).
int Fail(const std::string& file, const std::string& message);
// Prints "qrptool: MESSAGE" on stderr and returns status.
int Complain(const std::string& message, int status);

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
