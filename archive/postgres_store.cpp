#include "archive/postgres_store.h"

#include "archive/page_match.h"
#include "archive/pg_connection.h"
#include "archive/pg_text_search.h"
#include "archive/stored_path.h"

#include <algorithm>
#include <charconv>

namespace archive {

namespace {

constexpr int64_t SchemaVersion = 2;
// Held while the schema is checked and upgraded, so that two indexers
// starting at once do not both create it.
constexpr const char* SchemaLock = "SELECT pg_advisory_lock(hashtext('corvanta archive schema'))";
constexpr const char* SchemaUnlock = "SELECT pg_advisory_unlock(hashtext('corvanta archive schema'))";

// A number as the server writes it, whatever the process's locale.
double Real(const std::string& text) {
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Each step takes the schema from the version before it to the next one.
const char* const SchemaSteps[] = {
    R"(CREATE TABLE corvanta.schema_version (version integer NOT NULL);
       INSERT INTO corvanta.schema_version VALUES (0);
       CREATE TABLE corvanta.reports (
           machine text NOT NULL,
           path text NOT NULL,
           size bigint NOT NULL,
           modified_ns bigint NOT NULL,
           inode bigint NOT NULL,
           page_count integer NOT NULL,
           lost_pages text NOT NULL,
           indexed_at timestamptz NOT NULL DEFAULT now(),
           PRIMARY KEY (machine, path));
       CREATE TABLE corvanta.pages (
           machine text NOT NULL,
           path text NOT NULL,
           page integer NOT NULL,
           words integer NOT NULL,
           body text NOT NULL,
           tsv tsvector NOT NULL,
           PRIMARY KEY (machine, path, page),
           FOREIGN KEY (machine, path) REFERENCES corvanta.reports ON DELETE CASCADE);
       CREATE INDEX pages_tsv ON corvanta.pages USING gin (tsv);
       CREATE TABLE corvanta.runs (
           machine text PRIMARY KEY,
           ended_at timestamptz NOT NULL,
           summary text NOT NULL);)",
    // The pages' words are the index's own from here on: every report is
    // read again by the next run (its stamp no longer matches).
    R"(ALTER TABLE corvanta.pages ADD COLUMN approximate boolean NOT NULL DEFAULT false;
       UPDATE corvanta.reports SET size = -1;)",
};
static_assert(std::size(SchemaSteps) == SchemaVersion);

class PostgresStore : public IndexStore {
public:
    PostgresStore(const std::string& uri, const std::string& machine, bool create)
        : m_uri(uri), m_db(uri), m_machine(machine) {
        if (create)
            Upgrade();
        else
            CheckVersion(StoredVersion());
        m_rum = RumSchema();
    }
    // A second connection to an index already checked.
    PostgresStore(const PostgresStore& other)
        : m_uri(other.m_uri), m_db(other.m_uri), m_machine(other.m_machine), m_rum(other.m_rum) {}

    std::string Name() const override { return m_db.Name(); }
    const std::string& Machine() const override { return m_machine; }

    std::map<std::string, FileStamp> KnownReports() override {
        PgResult rows = m_db.Exec(
            "SELECT path, size, modified_ns, inode FROM corvanta.reports WHERE machine = $1", {m_machine});
        std::map<std::string, FileStamp> known;
        for (int row = 0; row < rows.Rows(); ++row)
            known[PathFromStored(rows.Text(row, 0))] =
                FileStamp{rows.Int(row, 1), rows.Int(row, 2), rows.Int(row, 3)};
        return known;
    }

    void PutReport(const IndexedReport& report) override {
        std::string path = StoredPath(report.path);
        std::vector<int64_t> numbers, words;
        std::vector<std::string> texts, vectors, approximate;
        // The pages' words are cut out on the writer's thread: a run stores
        // on as many writers as it reads on (archive/parallel_storing.h).
        for (const IndexedPage& page : report.pages) {
            PgPageVector cut = PgTsVector(page.text);
            numbers.push_back(page.number);
            words.push_back(page.words);
            texts.push_back(page.text);
            vectors.push_back(std::move(cut.literal));
            approximate.push_back(cut.approximate ? "t" : "f");
        }
        PgTransaction transaction(m_db);
        // The upsert locks the report's row until the commit: a second run
        // storing the same report waits here, then replaces this one whole.
        m_db.Exec(R"(INSERT INTO corvanta.reports
                         (machine, path, size, modified_ns, inode, page_count, lost_pages)
                     VALUES ($1, $2, $3, $4, $5, $6, $7)
                     ON CONFLICT (machine, path) DO UPDATE SET size = excluded.size,
                         modified_ns = excluded.modified_ns, inode = excluded.inode,
                         page_count = excluded.page_count, lost_pages = excluded.lost_pages,
                         indexed_at = now())",
                  {m_machine, path, std::to_string(report.stamp.size),
                   std::to_string(report.stamp.modifiedNs), std::to_string(report.stamp.inode),
                   std::to_string(report.pageCount), JoinPageNumbers(report.lostPages)});
        m_db.Exec("DELETE FROM corvanta.pages WHERE machine = $1 AND path = $2", {m_machine, path});
        m_db.Exec(R"(INSERT INTO corvanta.pages (machine, path, page, words, body, tsv, approximate)
                     SELECT $1, $2, n, w, b, v, a FROM unnest($3::integer[], $4::integer[], $5::text[],
                         $6::tsvector[], $7::boolean[]) AS t (n, w, b, v, a))",
                  {m_machine, path, IntArrayLiteral(numbers), IntArrayLiteral(words), TextArrayLiteral(texts),
                   TextArrayLiteral(vectors), TextArrayLiteral(approximate)});
        transaction.Commit();
    }

    // Each writer has a connection of its own: the server stores the
    // reports of every writer at once.
    std::unique_ptr<IndexStore> OpenWriter() override { return std::make_unique<PostgresStore>(*this); }

    void RemoveReport(const std::string& path) override {
        m_db.Exec("DELETE FROM corvanta.reports WHERE machine = $1 AND path = $2",
                  {m_machine, StoredPath(path)});
    }

    // The best pages by the server's rank. A query that needs the places of
    // words is answered from the places on every page that keeps them all,
    // and from the text on the approximate ones.
    std::vector<SearchHit> Search(const QueryNode& query, int limit) override {
        bool places = NeedsPlaces(query);
        std::vector<RankedPage> found =
            Ranked(PgTsQuery(query), places ? " AND NOT p.approximate" : "", std::to_string(limit));
        if (places) {
            for (RankedPage& page : Ranked(PgLooseTsQuery(query), " AND p.approximate", "ALL"))
                if (PageMatches(query, page.body))
                    found.push_back(std::move(page));
            std::stable_sort(found.begin(), found.end(),
                             [](const RankedPage& a, const RankedPage& b) { return a.rank > b.rank; });
            found.resize(std::min(found.size(), size_t(limit)));
        }
        std::vector<SearchHit> hits;
        for (const RankedPage& page : found)
            hits.push_back(
                {page.machine, PathFromStored(page.path), page.number, MarkedPassage(query, page.body)});
        return hits;
    }

    IndexStats Stats() override {
        IndexStats stats;
        PgResult totals = m_db.Exec(R"(SELECT (SELECT count(*) FROM corvanta.reports), count(*),
            coalesce(sum(words), 0), pg_total_relation_size('corvanta.pages') +
            pg_total_relation_size('corvanta.reports') FROM corvanta.pages)");
        stats.reports = totals.Int(0, 0);
        stats.pages = totals.Int(0, 1);
        stats.words = totals.Int(0, 2);
        stats.bytesOnDisk = totals.Int(0, 3);
        PgResult last =
            m_db.Exec("SELECT to_char(ended_at AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS') || ' UTC: ' "
                      "|| summary FROM corvanta.runs WHERE machine = $1",
                      {m_machine});
        if (last.Rows() > 0)
            stats.lastRun = last.Text(0, 0);
        PgResult damaged =
            m_db.Exec("SELECT machine, path, lost_pages FROM corvanta.reports WHERE lost_pages <> '' "
                      "ORDER BY machine, path");
        for (int row = 0; row < damaged.Rows(); ++row)
            stats.damaged.push_back({damaged.Text(row, 0), PathFromStored(damaged.Text(row, 1)),
                                     SplitPageNumbers(damaged.Text(row, 2))});
        return stats;
    }

    void RecordRun(const std::string& summary) override {
        m_db.Exec(R"(INSERT INTO corvanta.runs (machine, ended_at, summary) VALUES ($1, now(), $2)
                     ON CONFLICT (machine) DO UPDATE SET ended_at = now(), summary = excluded.summary)",
                  {m_machine, summary});
    }

private:
    struct RankedPage {
        std::string machine, path;
        int32_t number = 0;
        std::string body;
        double rank = 0;
    };

    // The pages the tsquery matches (and the condition on p keeps), best
    // first: in the RUM index's order by its distance when the pages have
    // one, else by ts_rank_cd over every page that matches.
    std::vector<RankedPage> Ranked(const std::string& tsquery, const char* condition,
                                   const std::string& limit) {
        std::string rank = m_rum.empty() ? "ts_rank_cd(p.tsv, $1::tsquery)"
                                         : "-(p.tsv OPERATOR(" + m_rum + ".<=>) $1::tsquery)";
        std::string order = m_rum.empty() ? "rank DESC" : "p.tsv OPERATOR(" + m_rum + ".<=>) $1::tsquery";
        PgResult rows = m_db.Exec("SELECT p.machine, p.path, p.page, p.body, " + rank +
                                      " AS rank FROM corvanta.pages p WHERE p.tsv @@ $1::tsquery" +
                                      condition + " ORDER BY " + order + " LIMIT " + limit,
                                  {tsquery});
        std::vector<RankedPage> pages;
        for (int row = 0; row < rows.Rows(); ++row)
            pages.push_back({rows.Text(row, 0), rows.Text(row, 1), int32_t(rows.Int(row, 2)),
                             rows.Text(row, 3), Real(rows.Text(row, 4))});
        return pages;
    }

    int64_t StoredVersion() {
        PgResult exists = m_db.Exec("SELECT to_regclass('corvanta.schema_version') IS NOT NULL");
        if (exists.Text(0, 0) != "t")
            return 0;
        return m_db.Exec("SELECT max(version) FROM corvanta.schema_version").Int(0, 0);
    }

    void CheckVersion(int64_t version) {
        if (version > SchemaVersion)
            throw IndexError(Name() + ": the index was made by a newer qrptool (schema version " +
                             std::to_string(version) + ")");
        if (version < SchemaVersion)
            throw IndexError(Name() + (version == 0
                                           ? ": no index here yet; make one with qrptool index"
                                           : ": the index is of an older version; run qrptool index"));
    }

    void Upgrade() {
        m_db.Exec(SchemaLock);
        try {
            m_db.Exec("CREATE SCHEMA IF NOT EXISTS corvanta");
            int64_t version = StoredVersion();
            if (version > SchemaVersion)
                CheckVersion(version);
            for (; version < SchemaVersion; ++version) {
                PgTransaction transaction(m_db);
                m_db.Exec(SchemaSteps[version]);
                m_db.Exec("UPDATE corvanta.schema_version SET version = $1", {std::to_string(version + 1)});
                transaction.Commit();
            }
            UseRum();
        } catch (...) {
            m_db.Exec(SchemaUnlock);
            throw;
        }
        m_db.Exec(SchemaUnlock);
    }

    // Puts the pages under a RUM index in place of the GIN one when the
    // server has the extension and the role may use it (it needs a
    // superuser to be installed); the GIN index serves otherwise.
    void UseRum() {
        if (m_db.Exec("SELECT to_regclass('corvanta.pages_rum') IS NULL AND EXISTS "
                      "(SELECT FROM pg_available_extensions WHERE name = 'rum')")
                .Text(0, 0) != "t")
            return;
        try {
            PgTransaction transaction(m_db);
            m_db.Exec("CREATE EXTENSION IF NOT EXISTS rum SCHEMA corvanta");
            m_db.Exec("CREATE INDEX pages_rum ON corvanta.pages USING rum (tsv " + RumSchema(false) +
                      ".rum_tsvector_ops)");
            m_db.Exec("DROP INDEX corvanta.pages_tsv");
            transaction.Commit();
        } catch (const IndexError&) {
            // No RUM for this role: the GIN index stays.
        }
    }

    // The schema of the RUM extension, quoted, when the pages have its index
    // (or, with indexed false, whenever it is installed); empty otherwise.
    std::string RumSchema(bool indexed = true) {
        PgResult found =
            m_db.Exec(std::string("SELECT quote_ident(n.nspname) FROM pg_extension e JOIN "
                                  "pg_namespace n ON n.oid = e.extnamespace WHERE e.extname = 'rum'") +
                      (indexed ? " AND to_regclass('corvanta.pages_rum') IS NOT NULL" : ""));
        return found.Rows() > 0 ? found.Text(0, 0) : "";
    }

    std::string m_uri;
    PgConnection m_db;
    std::string m_machine;
    std::string m_rum; // the RUM extension's schema when the pages are under its index
};

} // namespace

bool IsPostgresUri(const std::string& db) {
    return db.starts_with("postgresql://") || db.starts_with("postgres://");
}

std::unique_ptr<IndexStore> OpenPostgresStore(const std::string& uri, const std::string& machine,
                                              bool create) {
    return std::make_unique<PostgresStore>(uri, machine, create);
}

} // namespace archive
