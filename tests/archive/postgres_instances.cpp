// The store contract and the qrptool scenarios on a PostgreSQL server of the
// tests' own; skipped, with the reason, when it cannot be started.

#include "tests/archive/archive_scenario.h"
#include "tests/archive/pg_test_server.h"

using namespace archive;

namespace archivetest {
namespace {

// A trigger on the reports' table that does `action` for the report.
StoreFailure Trigger(const std::string& name, const std::string& action) {
    return {name,
            [action](const std::string& db, const std::string& file) {
                PgExecute(db,
                          "CREATE FUNCTION corvanta.refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                          "IF NEW.path LIKE '%/" +
                              file + "' THEN " + action +
                              "; END IF; RETURN NEW; END $$; CREATE TRIGGER refuse BEFORE INSERT ON "
                              "corvanta.reports FOR EACH ROW EXECUTE FUNCTION corvanta.refuse()");
            }};
}

const std::vector<StoreFailure> Failures = {
    Trigger("diskFullOnOneReport", "RAISE EXCEPTION 'could not extend file: No space left on device'"),
    // The server ends the session in the middle of the report's transaction.
    Trigger("connectionCutMidReport", "PERFORM pg_terminate_backend(pg_backend_pid()); PERFORM pg_sleep(5)")};

// A database of its own as the superuser (which may install RUM, when the
// server has it), or as an office's plain role that may only create in its
// database (the pages then stay under the GIN index).
const StoreKind Postgres{"PostgreSQL", [](const std::string&) { return SharedPgServer().NewDatabase(); },
                         [] { return SharedPgServer().Problem(); }, Failures};

std::string PlainRoleDatabase() {
    std::string uri = SharedPgServer().NewDatabase();
    std::string name = uri.substr(uri.find(":///") + 4, uri.find('?') - uri.find(":///") - 4);
    PgExecute(uri, "DO $$ BEGIN CREATE ROLE clerk LOGIN; EXCEPTION WHEN duplicate_object THEN NULL; END $$; "
                   "GRANT CREATE ON DATABASE " +
                       name + " TO clerk");
    return uri.replace(uri.find("user=postgres"), 13, "user=clerk");
}

const StoreKind PostgresPlainRole{"PostgreSQLPlainRole",
                                  [](const std::string&) { return PlainRoleDatabase(); },
                                  [] { return SharedPgServer().Problem(); }, Failures};

// Pages sealed one report at a time, in the background, while the tests
// store and search (where the server has RUM).
const StoreKind PostgresSealing{"PostgreSQLSealing",
                                [](const std::string&) { return SharedPgServer().NewDatabase(1); },
                                [] { return SharedPgServer().Problem(); }, Failures};

INSTANTIATE_TEST_SUITE_P(Stores, StoreContract, testing::Values(Postgres, PostgresPlainRole, PostgresSealing),
                         PrintStoreKind);
INSTANTIATE_TEST_SUITE_P(Stores, ArchiveScenario, testing::Values(Postgres, PostgresPlainRole),
                         PrintStoreKind);

} // namespace
} // namespace archivetest
