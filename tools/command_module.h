#pragma once

// qrptool's modules: the commands that need more libraries than search on
// this machine's index does are built as shared modules of their own,
// installed in one folder with the executable's build (QRPTOOL_MODULE_DIR),
// and loaded only to run one of those commands, so that such a search loads
// Qt Core, Xapian and SQLite alone:
// - the commands module: every command but search, which read or draw
//   reports' pages with Qt's GUI, printing and SVG libraries;
// - the PostgreSQL module: search on a PostgreSQL server's index, with
//   libpq and what it brings (Kerberos, LDAP, TLS).

#include "tools/tool_command.h"

#include <string>

namespace qrptool {

inline constexpr const char* CommandsModule = "qrptool-commands.so";
inline constexpr const char* PostgresModule = "qrptool-postgres.so";

// What each module exports, found by its name ModuleEntry: runs the command
// named as main() would have, or says that the module holds no such command.
extern "C" int QrptoolRunCommand(const char* name, const ToolArgs& tool);
inline constexpr const char* ModuleEntry = "QrptoolRunCommand";

// Loads the module (one of the files above) and runs the command named
// there. When the module cannot be loaded, says so and why (naming the file)
// and returns failure, the command's status for a file it cannot read.
int RunInModule(const char* module, const std::string& name, const ToolArgs& tool, int failure);

} // namespace qrptool
