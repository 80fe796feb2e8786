// Several machines' worth of qrptool index runs into one PostgreSQL index at
// once, over folders of their own and one they share: every page stored
// once, none lost.

#include "archive/open_store.h"
#include "tests/archive/archive_scenario.h"
#include "tests/archive/pg_test_server.h"

#include <set>
#include <sys/wait.h>

using namespace archive;

namespace archivetest {
namespace {

TEST(PostgresIndex, TwoRunsAtOnceStoreEveryPageOnce) {
    PgTestServer& server = SharedPgServer();
    if (!server.Running())
        GTEST_SKIP() << "PostgreSQL is not available: " << server.Problem();
    qrvtest::TempFolder folder;
    for (const char* tree : {"first", "second", "shared"})
        WriteLargeTree(folder.File(tree), 8, 6);
    std::string db = server.NewDatabase();
    // Both start at once and race to make the schema too.
    std::string run = "cd '" + folder.Path() + "' && '" + QRPTOOL_PATH + "' index --db '" + db + "' -j 1 ";
    std::string both = "(" + run + "first shared >first.out 2>&1 & " + run +
                       "second shared >second.out 2>&1 & " + "wait %1; a=$?; wait %2; b=$?; exit $((a + b)))";
    int status = std::system(both.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << tooltest::Capture(folder.Path(), "cat first.out second.out");

    auto store = OpenIndexStore(db, false);
    IndexStats stats = store->Stats();
    EXPECT_EQ(stats.reports, 24);
    EXPECT_EQ(stats.pages, 24 * 6);
    auto hits = store->Search(ParseSearchQuery("statement"), 1000);
    std::set<std::string> places;
    for (const SearchHit& hit : hits)
        places.insert(hit.path + ":" + std::to_string(hit.page));
    EXPECT_EQ(hits.size(), size_t(24 * 6));
    EXPECT_EQ(places.size(), hits.size());
}

} // namespace
} // namespace archivetest
