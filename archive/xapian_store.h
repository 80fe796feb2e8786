#pragma once

// The archive index as a Xapian database: a folder holding a format file
// and a few shards, each a Xapian glass database written by a thread of its
// own (see archive/xapian_shard_writer.h), searched together with the exact
// BM25 ranking over all of them. Each report lives whole in one shard: a
// document per page (its words, without positions, a term naming the
// report, and as data the machine, path, number and text), and, in the
// shard's metadata, the report's stamp, page count and pages lost.

#include "archive/index_store.h"
#include "archive/index_write_lock.h"

#include <memory>
#include <string>

namespace archive {

// Whether folder holds an index of this kind.
bool IsXapianIndex(const std::string& folder);

// Opens the index in folder. With create, a missing index is made (in a new
// or empty folder) and the index's write lock is held until the store is
// closed, waiting for another run as wait says; without it, a missing index
// raises IndexError ("no index here yet").
std::unique_ptr<IndexStore> OpenXapianStore(const std::string& folder, const std::string& machine,
                                            bool create, const WriteWait& wait = {});

} // namespace archive
