#pragma once

// The archive index in a PostgreSQL server, shared by an office: everything
// lives in the schema "corvanta". The pages' table holds each page's text
// and its tsvector of the index's own words (archive/pg_text_search.h) under
// a GIN index, or, where the server has RUM, the pages not yet sealed into
// segments under RUM indexes (archive/pg_sealing.h), searched all together
// (archive/pg_part_search.h); a table of reports holds each file's stamp. Paths that are not
// UTF-8 are stored escaped (archive/stored_path.h). Rows are keyed by
// (machine, path[, page]), so machines indexing at the same time never meet,
// and a report is replaced in one transaction that first locks its row: two
// runs over the same folder wait for each other, and a search sees a report
// whole or not at all. A run stores on several connections at once
// (IndexStore::OpenWriter). The schema is created and upgraded by the indexer,
// under an advisory lock, its version kept in corvanta.schema_version.

#include "archive/index_store.h"

#include <memory>
#include <string>

namespace archive {

// Whether a --db value names a PostgreSQL server. Inline, so that what
// only asks links none of the store (nor libpq).
inline bool IsPostgresUri(const std::string& db) {
    return db.starts_with("postgresql://") || db.starts_with("postgres://");
}

// Connects to the index at uri. With create, the schema is created or
// upgraded; without it, a missing schema raises IndexError.
std::unique_ptr<IndexStore> OpenPostgresStore(const std::string& uri, const std::string& machine,
                                              bool create);

} // namespace archive
