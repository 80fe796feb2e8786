#pragma once

// The kind of index failure a Xapian error is: a damaged database, a lock
// another writer holds, or a system error (no permission, no room left on
// the disk) Xapian met reading or writing its files.

#include "archive/index_store.h"

namespace Xapian {
class Error;
} // namespace Xapian

namespace archive {

IndexFailure FailureOfXapian(const Xapian::Error& error, IndexFailure otherwise = IndexFailure::Other);

} // namespace archive
