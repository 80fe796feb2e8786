/*
 * Sends a PostgreSQL URI to the server's store and any other name to the opener of local indexes.
 */
#include "archive/open_store.h"
#include "archive/postgres_store.h"

namespace archive {

std::unique_ptr<IndexStore> OpenIndexStore(const std::string& db, bool create, const WriteWait& wait) {
    if (IsPostgresUri(db))
        return OpenPostgresStore(db, MachineName(), create);
    return OpenLocalIndexStore(db, create, wait);
}

} // namespace archive
