// The store contract and the qrptool scenarios on SQLite.

#include "tests/archive/archive_scenario.h"

using namespace archive;

namespace archivetest {
namespace {

const StoreKind Sqlite{"SQLite", [](const std::string& folder) { return folder + "/index.sqlite"; },
                       [] { return std::string(); }};

INSTANTIATE_TEST_SUITE_P(Stores, StoreContract, testing::Values(Sqlite), PrintStoreKind);
INSTANTIATE_TEST_SUITE_P(Stores, ArchiveScenario, testing::Values(Sqlite), PrintStoreKind);

} // namespace
} // namespace archivetest
