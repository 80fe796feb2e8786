// The store contract and the qrptool scenarios on the stores of one machine:
// the Xapian index (the default) and SQLite.

#include "tests/archive/archive_scenario.h"

#include <sqlite3.h>

#include <stdexcept>

using namespace archive;

namespace archivetest {
namespace {

const StoreKind Xapian{"Xapian",
                       [](const std::string& folder) { return folder + "/index.xapian"; },
                       [] { return std::string(); },
                       {}};
void Execute(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    bool done = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
                sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    std::string message = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    if (!done)
        throw std::runtime_error(file + ": " + message);
}

// The index refuses the report as a full disk would.
const StoreFailure DiskFull{
    "diskFullOnOneReport",
    [](const std::string& db, const std::string& file) {
        Execute(db, "CREATE TRIGGER refuse BEFORE INSERT ON reports WHEN NEW.path LIKE '%/" + file +
                        "' BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
    }};

const StoreKind Sqlite{"SQLite",
                       [](const std::string& folder) { return folder + "/index.sqlite"; },
                       [] { return std::string(); },
                       {DiskFull}};

INSTANTIATE_TEST_SUITE_P(Stores, StoreContract, testing::Values(Xapian, Sqlite), PrintStoreKind);
INSTANTIATE_TEST_SUITE_P(Stores, ArchiveScenario, testing::Values(Xapian, Sqlite), PrintStoreKind);

} // namespace
} // namespace archivetest
