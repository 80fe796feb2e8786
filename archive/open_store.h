#pragma once

// Choosing the index a command works on: --db FILE (SQLite), --db
// postgresql://... (PostgreSQL), or by default the SQLite database
// $XDG_DATA_HOME/corvanta/index.sqlite (~/.local/share when XDG_DATA_HOME is
// not set).

#include "archive/index_store.h"

#include <memory>
#include <string>

namespace archive {

std::string DefaultIndexFile();
// This machine's name, which keys the reports it indexes.
std::string MachineName();

// Opens the index db names (empty: the default one). With create, for
// indexing: a missing index is made (with its folder) and an older one
// upgraded. Raises IndexError.
std::unique_ptr<IndexStore> OpenIndexStore(const std::string& db, bool create);

} // namespace archive
