// The store contract and the qrptool scenarios on a PostgreSQL server of the
// tests' own; skipped, with the reason, when it cannot be started.

#include "tests/archive/archive_scenario.h"
#include "tests/archive/pg_test_server.h"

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

const StoreKind Postgres{
    "PostgreSQL",
    [](const std::string&) { return SharedPgServer().NewDatabase(); },
    [] { return SharedPgServer().Problem(); },
    {Trigger("diskFullOnOneReport", "RAISE EXCEPTION 'could not extend file: No space left on device'"),
     // The server ends the session in the middle of the report's transaction.
     Trigger("connectionCutMidReport",
             "PERFORM pg_terminate_backend(pg_backend_pid()); PERFORM pg_sleep(5)")}};

INSTANTIATE_TEST_SUITE_P(Stores, StoreContract, testing::Values(Postgres), PrintStoreKind);
INSTANTIATE_TEST_SUITE_P(Stores, ArchiveScenario, testing::Values(Postgres), PrintStoreKind);

} // namespace
} // namespace archivetest
