// The store contract and the qrptool scenarios on a PostgreSQL server of the
// tests' own; skipped, with the reason, when it cannot be started.

#include "tests/archive/archive_scenario.h"
#include "tests/archive/pg_test_server.h"

using namespace archive;

namespace archivetest {
namespace {

const StoreKind Postgres{"PostgreSQL", [](const std::string&) { return SharedPgServer().NewDatabase(); },
                         [] { return SharedPgServer().Problem(); }};

INSTANTIATE_TEST_SUITE_P(Stores, StoreContract, testing::Values(Postgres), PrintStoreKind);
INSTANTIATE_TEST_SUITE_P(Stores, ArchiveScenario, testing::Values(Postgres), PrintStoreKind);

} // namespace
} // namespace archivetest
