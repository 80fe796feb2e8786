// qrptool and a PostgreSQL server that misbehaves or is set up by someone
// else: a server that stops answering is given up on in bounded time, named
// in the message; a password in the URI is never shown; a search_path in
// the URI or the database swaps in nothing.

#include "archive/open_store.h"
#include "archive/pg_connection.h"
#include "tests/archive/archive_fixtures.h"
#include "tests/archive/archive_scenario.h"
#include "tests/archive/pg_test_server.h"
#include "tests/support/row_name.h"

#include <csignal>
#include <sys/stat.h>

using namespace archive;

namespace archivetest {
namespace {

class PostgresServer : public testing::Test {
protected:
    void SetUp() override {
        if (!SharedPgServer().Running())
            GTEST_SKIP() << "PostgreSQL is not available: " << SharedPgServer().Problem();
        m_db = SharedPgServer().NewDatabase();
    }

    tooltest::ToolRun Qrptool(const std::string& args) const {
        return tooltest::RunQrptool(m_folder.Path(), args);
    }

    qrvtest::TempFolder m_folder;
    std::string m_db;
};

// A process stopped for the length of a scope, as a server that hangs is.
class Stopped {
public:
    explicit Stopped(pid_t pid) : m_pid(pid) { kill(pid, SIGSTOP); }
    ~Stopped() { kill(m_pid, SIGCONT); }

private:
    pid_t m_pid;
};

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The server's socket still takes connections while the server is stopped,
// and nothing ever answers them.
TEST_F(PostgresServer, AServerThatNeverAnswersIsGivenUpNamingIt) {
    WriteStandardTree(m_folder.File("tree"));
    ASSERT_EQ(Qrptool("index --db '" + m_db + "' tree").status, 1);
    std::string database = m_db.substr(m_db.find(":///") + 4, m_db.find('?') - m_db.find(":///") - 4);
    Stopped server(SharedPgServer().Pid());
    for (const char* command : {"search", "index"}) {
        auto run = Qrptool(std::string(command) + " --db '" + m_db + "&connect_timeout=1' tree");
        EXPECT_GE(run.status, 1) << command;
        EXPECT_TRUE(Contains(run.err, "cannot connect (host /tmp/")) << run.err;
        EXPECT_TRUE(Contains(run.err, ", port 5432, database " + database + "): ")) << run.err;
    }
}

TEST_F(PostgresServer, AStatementTheServerNeverAnswersIsGivenUp) {
    PgConnection connection(m_db, PgWaits{5, 1});
    pid_t backend = pid_t(connection.Exec("SELECT pg_backend_pid()").Int(0, 0));
    {
        Stopped session(backend);
        try {
            connection.Exec("SELECT 1");
            ADD_FAILURE() << "a statement the server never answered returned";
        } catch (const IndexError& error) {
            EXPECT_TRUE(Contains(error.what(), ") did not answer within 1 s")) << error.what();
            EXPECT_TRUE(std::string(error.what()).starts_with(m_db + ": the server (host /tmp/"))
                << error.what();
        }
    }
    // The next statement opens a new session.
    EXPECT_EQ(connection.Exec("SELECT 41 + 1").Int(0, 0), 42);
}

TEST_F(PostgresServer, APasswordIsNeverShown) {
    WriteStandardTree(m_folder.File("tree"));
    // The tests' server trusts every local connection, so any password does.
    for (const std::string& uri :
         {m_db + "&password=hunter22", m_db + "&%70assword=hunter22&sslmode=disable"}) {
        Qrptool("index --db '" + uri + "' tree");
        auto stats = Qrptool("index --stats --db '" + uri + "'");
        EXPECT_EQ(stats.status, 0) << stats.err;
        EXPECT_TRUE(Contains(stats.out, "index: " + m_db + "\n") ||
                    Contains(stats.out, "index: " + m_db + "&sslmode=disable\n"))
            << stats.out;
        EXPECT_FALSE(Contains(stats.out + stats.err, "hunter22")) << stats.out << stats.err;
    }
    std::string host = m_db.substr(m_db.find('?'));
    for (const std::string& uri : {"postgresql://postgres:hunter22@/nowhere" + host,
                                   "postgresql:///nowhere" + host + "&password=hunter22"}) {
        auto failed = Qrptool("search --db '" + uri + "' customer");
        EXPECT_GE(failed.status, 1);
        EXPECT_TRUE(Contains(failed.err, "database nowhere")) << failed.err;
        EXPECT_FALSE(Contains(failed.err, "hunter22")) << failed.err;
    }
}

struct UriCase {
    const char* name;
    const char* uri;
    const char* shown;
};

QRV_ROW_PRINTS_NAME(UriCase)

class ShownUri : public testing::TestWithParam<UriCase> {};

TEST_P(ShownUri, HasNoPassword) {
    EXPECT_EQ(UriWithoutPassword(GetParam().uri), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Uris, ShownUri,
    testing::Values(
        UriCase{"none", "postgresql://ana@db/archive", "postgresql://ana@db/archive"},
        UriCase{"userPart", "postgresql://ana:s3cret@db:5433/archive", "postgresql://ana@db:5433/archive"},
        UriCase{"parameter", "postgres://db/archive?sslmode=require&password=s3cret&user=ana",
                "postgres://db/archive?sslmode=require&user=ana"},
        UriCase{"onlyParameter", "postgresql:///archive?password=s3cret", "postgresql:///archive"},
        UriCase{"encodedName", "postgresql:///a?pass%77ord=s3cret&sslpassword=k", "postgresql:///a"}),
    [](const testing::TestParamInfo<UriCase>& info) { return std::string(info.param.name); });

// Another schema's functions first in the search_path (set by the URI or on
// the database) are not the ones the index calls.
TEST_F(PostgresServer, ASearchPathSwapsInNothing) {
    std::string name = m_db.substr(m_db.find(":///") + 4, m_db.find('?') - m_db.find(":///") - 4);
    PgExecute(
        m_db,
        "CREATE SCHEMA evil; "
        "CREATE FUNCTION evil.ts_rank_cd(tsvector, tsquery) RETURNS real LANGUAGE sql AS 'SELECT 1 / 0'; "
        "CREATE FUNCTION evil.unnest(text[]) RETURNS SETOF text LANGUAGE sql AS 'SELECT 1 / 0'; "
        "ALTER DATABASE " +
            name + " SET search_path = evil, pg_catalog");
    WriteStandardTree(m_folder.File("tree"));
    std::string uri = m_db + "&options=-csearch_path%3Devil,pg_catalog";
    auto run = Qrptool("index --db '" + uri + "' tree");
    EXPECT_TRUE(run.out.starts_with("indexed 4 reports (11 pages)")) << run.out << run.err;
    auto search = Qrptool("search --db '" + uri + "' periodo");
    EXPECT_EQ(search.status, 0) << search.err;
    EXPECT_TRUE(Contains(search.out, "statements/march.qrp:2: ")) << search.out;
}

// An index made by the first version (pages parsed by the server's own
// parser) is upgraded by the next run, which reads every report again in
// the index's own words, though the files are unchanged.
TEST_F(PostgresServer, AnIndexOfTheFirstVersionIsUpgradedAndReadAgain) {
    std::string tree = m_folder.File("tree");
    WriteStandardTree(tree);
    std::string march = tree + "/statements/march.qrp";
    struct stat info;
    ASSERT_EQ(stat(march.c_str(), &info), 0);
    std::string stamp = std::to_string(info.st_size) + ", " +
                        std::to_string(int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec) +
                        ", " + std::to_string(info.st_ino);
    PgExecute(m_db, R"(CREATE SCHEMA corvanta; CREATE EXTENSION IF NOT EXISTS unaccent;
        CREATE TABLE corvanta.schema_version (version integer NOT NULL);
        INSERT INTO corvanta.schema_version VALUES (1);
        CREATE TEXT SEARCH CONFIGURATION corvanta.fold (COPY = pg_catalog.simple);
        ALTER TEXT SEARCH CONFIGURATION corvanta.fold
            ALTER MAPPING FOR hword, hword_part, word WITH unaccent, simple;
        CREATE TABLE corvanta.reports (machine text NOT NULL, path text NOT NULL, size bigint NOT NULL,
            modified_ns bigint NOT NULL, inode bigint NOT NULL, page_count integer NOT NULL,
            lost_pages text NOT NULL, indexed_at timestamptz NOT NULL DEFAULT now(), PRIMARY KEY (machine, path));
        CREATE TABLE corvanta.pages (machine text NOT NULL, path text NOT NULL, page integer NOT NULL,
            words integer NOT NULL, body text NOT NULL, tsv tsvector NOT NULL, PRIMARY KEY (machine, path, page),
            FOREIGN KEY (machine, path) REFERENCES corvanta.reports ON DELETE CASCADE);
        CREATE INDEX pages_tsv ON corvanta.pages USING gin (tsv);
        CREATE TABLE corvanta.runs (machine text PRIMARY KEY, ended_at timestamptz NOT NULL, summary text NOT NULL);
        INSERT INTO corvanta.reports VALUES (')" +
                        MachineName() + "', '" + march + "', " + stamp + R"(, 3, '');
        INSERT INTO corvanta.pages VALUES (')" +
                        MachineName() + "', '" + march +
                        R"(', 1, 2, 'Fortaleza/CE', to_tsvector('corvanta.fold', 'Fortaleza/CE'));)");
    auto older = Qrptool("search --db '" + m_db + "' fortaleza");
    EXPECT_GE(older.status, 1);
    EXPECT_TRUE(Contains(older.err, "the index is of an older version; run qrptool index")) << older.err;
    auto run = Qrptool("index --db '" + m_db + "' tree");
    EXPECT_TRUE(run.out.starts_with("indexed 4 reports (11 pages), 0 unchanged, ")) << run.out << run.err;
    auto found = Qrptool("search --db '" + m_db + "' periodo");
    EXPECT_EQ(found.status, 0) << found.err;
    EXPECT_TRUE(Contains(found.out, "statements/march.qrp:2: ")) << found.out;
    EXPECT_EQ(Qrptool("search --db '" + m_db + "' fortaleza").out, "");
}

// An index of the second version, its pages under one RUM index grown page
// by page, is sealed by the next run, which reads none of the unchanged
// reports again.
TEST_F(PostgresServer, AnIndexOfTheSecondVersionUnderRumIsSealedByTheNextRun) {
    // Segments of four pages, so that the run seals them all.
    std::string db = SharedPgServer().NewDatabase(4);
    PgConnection connection(db);
    if (connection.Exec("SELECT FROM pg_available_extensions WHERE name = 'rum'").Rows() == 0)
        GTEST_SKIP() << "the server has no RUM extension (postgresql-15-rum)";
    std::string tree = m_folder.File("tree");
    WriteStandardTree(tree);
    ASSERT_EQ(Qrptool("index --db '" + db + "' tree").status, 1);
    // The same reports as the second version kept them.
    PgExecute(db, R"(CREATE TABLE corvanta.kept AS SELECT * FROM corvanta.pages WHERE false;
        DO $$ DECLARE s record; BEGIN
            FOR s IN SELECT id FROM corvanta.segments LOOP
                EXECUTE format('INSERT INTO corvanta.kept SELECT * FROM corvanta.pages_%s', s.id);
                EXECUTE format('DROP TABLE corvanta.pages_%s', s.id);
            END LOOP; END $$;
        INSERT INTO corvanta.pages SELECT * FROM corvanta.kept;
        DROP TABLE corvanta.kept, corvanta.segments; DROP SEQUENCE corvanta.segment_ids;
        CREATE INDEX pages_rum ON corvanta.pages USING rum (tsv corvanta.rum_tsvector_ops);
        UPDATE corvanta.schema_version SET version = 2;)");
    EXPECT_TRUE(Contains(Qrptool("search --db '" + db + "' statement").err,
                         "the index is of an older version; run qrptool index"));
    auto run = Qrptool("index --db '" + db + "' tree");
    EXPECT_TRUE(run.out.starts_with("indexed 0 reports (0 pages), 4 unchanged, ")) << run.out << run.err;
    EXPECT_EQ(connection.Exec("SELECT count(*) FROM corvanta.pages").Int(0, 0), 0);
    EXPECT_EQ(connection.Exec("SELECT sum(pages) FROM corvanta.segments").Int(0, 0), 11);
    EXPECT_EQ(connection.Exec("SELECT to_regclass('corvanta.pages_rum') IS NULL").Text(0, 0), "t");
    auto search = Qrptool("search --db '" + db + "' statement");
    EXPECT_EQ(search.status, 0) << search.err;
    EXPECT_EQ(Lines(search.out).size(), 11u) << search.out;
}

// With RUM on the server (scripts/setup installs it), a run leaves its
// pages sealed into segments under RUM indexes (archive/pg_sealing.h).
TEST_F(PostgresServer, PagesGoUnderRumIndexesWhenTheServerHasIt) {
    // Segments of four pages, so that the run seals them all.
    std::string db = SharedPgServer().NewDatabase(4);
    WriteStandardTree(m_folder.File("tree"));
    ASSERT_EQ(Qrptool("index --db '" + db + "' tree").status, 1);
    PgConnection connection(db);
    if (connection.Exec("SELECT FROM pg_available_extensions WHERE name = 'rum'").Rows() == 0)
        GTEST_SKIP() << "the server has no RUM extension (postgresql-15-rum)";
    EXPECT_EQ(connection.Exec("SELECT count(*) FROM corvanta.pages").Int(0, 0), 0);
    EXPECT_EQ(connection.Exec("SELECT sum(pages) FROM corvanta.segments").Int(0, 0), 11);
    EXPECT_EQ(
        connection
            .Exec("SELECT count(*) FROM corvanta.segments s WHERE (SELECT string_agg(indexdef, ' ') FROM "
                  "pg_indexes WHERE schemaname = 'corvanta' AND tablename = 'pages_' || s.id) NOT "
                  "LIKE '%USING rum%'")
            .Int(0, 0),
        0);
    auto search = Qrptool("search --db '" + db + "' statement");
    EXPECT_EQ(search.status, 0) << search.err;
    EXPECT_EQ(Lines(search.out).size(), 11u) << search.out;
}

} // namespace
} // namespace archivetest
