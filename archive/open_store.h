#pragma once

// Choosing the index a command works on: --db postgresql://... (PostgreSQL);
// --db PATH, a SQLite database when PATH is a file (not a folder) or, not made yet,
// ends in .sqlite, .sqlite3 or .db, and otherwise the folder of a Xapian
// index; by default the Xapian index $XDG_DATA_HOME/corvanta/index.xapian
// (~/.local/share when XDG_DATA_HOME is not set). Until that index is made,
// searches read the SQLite index an older qrptool made beside it
// (index.sqlite), if there is one.

#include "archive/index_store.h"
#include "archive/index_write_lock.h"

#include <memory>
#include <string>

namespace archive {

// The default index's folder, and the older default index's file.
std::string DefaultIndexFolder();
std::string OlderDefaultIndexFile();
// This machine's name, which keys the reports it indexes.
std::string MachineName();

// Opens the index db names (empty: the default one). With create, for
// indexing: a missing index is made (with its folder) and an older one
// upgraded; a Xapian index another run is writing is waited for as wait says
// (SQLite waits on its own a while, PostgreSQL takes many writers). Raises
// IndexError.
std::unique_ptr<IndexStore> OpenIndexStore(const std::string& db, bool create, const WriteWait& wait = {});
// The same for an index on this machine (db is no server's URI): what opens
// only those links none of the PostgreSQL store (nor libpq).
std::unique_ptr<IndexStore> OpenLocalIndexStore(const std::string& db, bool create,
                                                const WriteWait& wait = {});

} // namespace archive
