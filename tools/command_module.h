#pragma once

// The commands module: every command of qrptool but search, built as a shared
// module of its own (qrptool-commands.so) beside the executable, or in the
// folder its run path names once installed. The executable loads it only to
// run one of those commands, so that a search does not load Qt's GUI, printing
// and SVG libraries and what they bring, which would take most of its start.

#include "tools/tool_command.h"

#include <string>

namespace qrptool {

inline constexpr const char* CommandModuleFile = "qrptool-commands.so";

// What the module exports, found by its name CommandModuleEntry: runs the
// command named as main() would have, or says that it holds no such command.
extern "C" int QrptoolRunCommand(const char* name, const ToolArgs& tool);
inline constexpr const char* CommandModuleEntry = "QrptoolRunCommand";

// Loads the module and runs the command named there. When the module cannot
// be loaded, says so and why (naming the file) and returns ExitFailure.
int RunInCommandModule(const std::string& name, const ToolArgs& tool);

} // namespace qrptool
