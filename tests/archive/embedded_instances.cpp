// The store contract and the qrptool scenarios on the stores of one machine:
// the Xapian index (the default) and SQLite.

#include "tests/archive/archive_scenario.h"

using namespace archive;

namespace archivetest {
namespace {

const StoreKind Xapian{"Xapian", [](const std::string& folder) { return folder + "/index.xapian"; },
                       [] { return std::string(); }};
const StoreKind Sqlite{"SQLite", [](const std::string& folder) { return folder + "/index.sqlite"; },
                       [] { return std::string(); }};

INSTANTIATE_TEST_SUITE_P(Stores, StoreContract, testing::Values(Xapian, Sqlite), PrintStoreKind);
INSTANTIATE_TEST_SUITE_P(Stores, ArchiveScenario, testing::Values(Xapian, Sqlite), PrintStoreKind);

} // namespace
} // namespace archivetest
