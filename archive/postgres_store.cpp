#include "archive/postgres_store.h"

#include "archive/page_match.h"
#include "archive/pg_connection.h"
#include "archive/pg_merging.h"
#include "archive/pg_part_search.h"
#include "archive/pg_sealing.h"
#include "archive/pg_text_search.h"
#include "archive/stored_path.h"

#include <algorithm>

namespace archive {

namespace {

constexpr int64_t SchemaVersion = 4;
// Held while the schema is checked and upgraded, so that two indexers
// starting at once do not both create it.
constexpr const char* SchemaLock = "SELECT pg_advisory_lock(hashtext('corvanta archive schema'))";
constexpr const char* SchemaUnlock = "SELECT pg_advisory_unlock(hashtext('corvanta archive schema'))";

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
    // Pages under RUM are sealed into segments (archive/pg_sealing.h): those
    // under the RUM index of the version before wait, found without an
    // index, until the run that upgrades seals them.
    R"(CREATE TABLE corvanta.segments (id integer PRIMARY KEY, pages bigint NOT NULL);
       CREATE SEQUENCE corvanta.segment_ids;
       DROP INDEX IF EXISTS corvanta.pages_rum;
       DO $$ BEGIN
           ALTER TABLE corvanta.pages ALTER COLUMN tsv SET COMPRESSION lz4;
       EXCEPTION WHEN feature_not_supported THEN NULL;
       END $$;)",
    // A segment's approximate pages are counted as it is listed, so that a
    // phrase reads the text only in the segments that have some (one not
    // counted, NULL, is read).
    R"(ALTER TABLE corvanta.segments ADD COLUMN approximate_pages bigint;
       DO $$ DECLARE s record; BEGIN
           FOR s IN SELECT id FROM corvanta.segments LOOP
               EXECUTE format('UPDATE corvanta.segments SET approximate_pages = (SELECT count(*) FROM '
                              'corvanta.pages_%s WHERE approximate) WHERE id = %s', s.id, s.id);
           END LOOP; END $$;)",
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
        m_search = std::make_unique<PgPartSearch>(m_db, m_uri, m_rum);
        if (create && !m_rum.empty())
            m_sealer = std::make_shared<PgSealer>(m_uri, m_rum, SegmentPages(m_db));
    }
    // A second connection to an index already checked.
    PostgresStore(const PostgresStore& other)
        : m_uri(other.m_uri), m_db(other.m_uri), m_machine(other.m_machine), m_rum(other.m_rum),
          m_search(std::make_unique<PgPartSearch>(m_db, m_uri, m_rum)), m_sealer(other.m_sealer) {}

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
        PgResult stored =
            m_db.Exec(R"(INSERT INTO corvanta.reports
                         (machine, path, size, modified_ns, inode, page_count, lost_pages)
                     VALUES ($1, $2, $3, $4, $5, $6, $7)
                     ON CONFLICT (machine, path) DO UPDATE SET size = excluded.size,
                         modified_ns = excluded.modified_ns, inode = excluded.inode,
                         page_count = excluded.page_count, lost_pages = excluded.lost_pages,
                         indexed_at = now()
                     RETURNING xmax = 0)",
                      {m_machine, path, std::to_string(report.stamp.size),
                       std::to_string(report.stamp.modifiedNs), std::to_string(report.stamp.inode),
                       std::to_string(report.pageCount), JoinPageNumbers(report.lostPages)});
        // A report new to the index has no pages anywhere yet.
        if (stored.Text(0, 0) != "t")
            DeleteEverywhere(path);
        m_db.Exec(R"(INSERT INTO corvanta.pages (machine, path, page, words, body, tsv, approximate)
                     SELECT $1, $2, n, w, b, v, a FROM unnest($3::integer[], $4::integer[], $5::text[],
                         $6::tsvector[], $7::boolean[]) AS t (n, w, b, v, a))",
                  {m_machine, path, IntArrayLiteral(numbers), IntArrayLiteral(words), TextArrayLiteral(texts),
                   TextArrayLiteral(vectors), TextArrayLiteral(approximate)});
        transaction.Commit();
        if (m_sealer)
            m_sealer->Stored(int64_t(report.pages.size()));
    }

    // Each writer has a connection of its own: the server stores the
    // reports of every writer at once.
    std::unique_ptr<IndexStore> OpenWriter() override { return std::make_unique<PostgresStore>(*this); }

    void RemoveReport(const std::string& path) override {
        PgTransaction transaction(m_db);
        m_db.Exec("DELETE FROM corvanta.reports WHERE machine = $1 AND path = $2",
                  {m_machine, StoredPath(path)});
        DeleteEverywhere(StoredPath(path));
        transaction.Commit();
    }

    // The best pages by the server's rank. A query that needs the places of
    // words is answered from the places on every page that keeps them all,
    // and from the text on the approximate ones.
    std::vector<SearchHit> Search(const QueryNode& query, int limit) override {
        bool places = NeedsPlaces(query);
        std::vector<PgPartQuery> queries = {
            {PgTsQuery(query), places ? " AND NOT p.approximate" : "", std::to_string(limit)}};
        if (places)
            queries.push_back({PgLooseTsQuery(query), " AND p.approximate", "ALL", true});
        std::vector<std::vector<PgRankedPage>> ranked = m_search->Run(queries);
        std::vector<PgRankedPage>& found = ranked[0];
        if (places) {
            for (PgRankedPage& page : ranked[1])
                if (PageMatches(query, page.body))
                    found.push_back(std::move(page));
            std::stable_sort(found.begin(), found.end(),
                             [](const PgRankedPage& a, const PgRankedPage& b) { return a.rank > b.rank; });
            found.resize(std::min(found.size(), size_t(limit)));
        }
        std::vector<SearchHit> hits;
        for (const PgRankedPage& page : found)
            hits.push_back(
                {page.machine, PathFromStored(page.path), page.number, MarkedPassage(query, page.body)});
        return hits;
    }

    IndexStats Stats() override {
        IndexStats stats;
        PgPartsInUse inUse(m_db);
        PgTransaction transaction(m_db, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
        std::string pages, bytes;
        for (const PgPart& part : PageParts(m_db)) {
            pages += std::string(pages.empty() ? "" : " UNION ALL ") + "SELECT words FROM " + part.table;
            bytes += " + pg_total_relation_size('" + part.table + "')";
        }
        PgResult totals =
            m_db.Exec("SELECT (SELECT count(*) FROM corvanta.reports), count(*), coalesce(sum(words), "
                      "0), pg_total_relation_size('corvanta.reports')" +
                      bytes + " FROM (" + pages + ") p");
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

    // Seals what the run stored before noting it.
    void RecordRun(const std::string& summary) override {
        if (m_sealer)
            m_sealer->SealAll();
        m_db.Exec(R"(INSERT INTO corvanta.runs (machine, ended_at, summary) VALUES ($1, now(), $2)
                     ON CONFLICT (machine) DO UPDATE SET ended_at = now(), summary = excluded.summary)",
                  {m_machine, summary});
    }

private:
    // Takes the report's pages out of every part, in the transaction that
    // locked its row.
    void DeleteEverywhere(const std::string& path) {
        std::string sql;
        PgPartsInUse::InTransaction(m_db);
        std::vector<PgPart> parts = PageParts(m_db);
        for (size_t i = 1; i < parts.size(); ++i)
            sql += std::string(sql.empty() ? "WITH " : ", ") + "s" + std::to_string(i) + " AS (DELETE FROM " +
                   parts[i].table + " WHERE machine = $1 AND path = $2)";
        m_db.Exec(sql + " DELETE FROM corvanta.pages WHERE machine = $1 AND path = $2", {m_machine, path});
    }

    int64_t StoredVersion() {
        // to_regclass gives NULL for a missing table where naming it in a query would raise an
        // error, hence two statements. Version 0 thus means no schema, or one with no step
        // completed.
        PgResult exists = m_db.Exec("SELECT to_regclass('corvanta.schema_version') IS NOT NULL");
        if (exists.Text(0, 0) != "t")
            return 0;
        return m_db.Exec("SELECT max(version) FROM corvanta.schema_version").Int(0, 0);
    }

    void CheckVersion(int64_t version) {
        if (version > SchemaVersion)
            throw IndexError(Name(),
                             "the index was made by a newer qrptool (schema version " +
                                 std::to_string(version) + ")",
                             IndexFailure::NewerVersion);
        if (version == 0)
            throw IndexError(Name(), "no index here yet; make one with qrptool index",
                             IndexFailure::NoIndexYet);
        if (version < SchemaVersion)
            throw IndexError(Name(), "the index is of an older version; run qrptool index",
                             IndexFailure::OlderVersion);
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

    // Installs RUM, under which the pages are sealed, when the server has
    // it and the role may (it needs a superuser); the GIN index serves
    // otherwise. Under RUM the pages waiting to be sealed need no index of
    // their own: there are few, and taken in faster without one.
    void UseRum() {
        if (m_db.Exec("SELECT NOT EXISTS (SELECT FROM pg_extension WHERE extname = 'rum') AND EXISTS "
                      "(SELECT FROM pg_available_extensions WHERE name = 'rum')")
                .Text(0, 0) == "t") {
            try {
                m_db.Exec("CREATE EXTENSION IF NOT EXISTS rum SCHEMA corvanta");
            } catch (const IndexError&) {
                // No RUM for this role.
            }
        }
        if (!RumSchema().empty())
            m_db.Exec("DROP INDEX IF EXISTS corvanta.pages_tsv");
    }

    // The schema of the RUM extension, quoted, when it is installed; empty
    // otherwise.
    std::string RumSchema() {
        PgResult found = m_db.Exec("SELECT quote_ident(n.nspname) FROM pg_extension e JOIN pg_namespace n ON "
                                   "n.oid = e.extnamespace WHERE e.extname = 'rum'");
        return found.Rows() > 0 ? found.Text(0, 0) : "";
    }

    std::string m_uri;
    PgConnection m_db;
    std::string m_machine;
    std::string m_rum; // the RUM extension's schema when it is installed
    std::unique_ptr<PgPartSearch> m_search;
    std::shared_ptr<PgSealer> m_sealer; // the indexer's, shared by its writers; null without RUM
};

} // namespace

std::unique_ptr<IndexStore> OpenPostgresStore(const std::string& uri, const std::string& machine,
                                              bool create) {
    return std::make_unique<PostgresStore>(uri, machine, create);
}

} // namespace archive
