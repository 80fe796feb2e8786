#pragma once

// The archive index in one SQLite database: reports and pages in plain
// tables, page text in an FTS5 table (tokenizer corvanta_fold) whose rowid is
// the page's id. The schema's version is the database's user_version; the
// journal is a write-ahead log, so readers keep searching while a report is
// written and a run cut short at any point (even by SIGKILL or a full disk)
// leaves the last committed report as the end of the index.

#include "archive/index_store.h"

#include <memory>
#include <string>

namespace archive {

// Opens the index in fileName. With create, a missing database is created
// and an older schema upgraded; without it, a missing index raises
// IndexError ("no index here yet").
std::unique_ptr<IndexStore> OpenSqliteStore(const std::string& fileName, const std::string& machine,
                                            bool create);

// The FTS5 query for a parsed search query.
std::string Fts5Expression(const QueryNode& query);

} // namespace archive
