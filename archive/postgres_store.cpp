#include "archive/postgres_store.h"

#include "archive/pg_connection.h"

namespace archive {

namespace {

constexpr int64_t SchemaVersion = 1;
// Held while the schema is checked and upgraded, so that two indexers
// starting at once do not both create it.
constexpr const char* SchemaLock = "SELECT pg_advisory_lock(hashtext('corvanta archive schema'))";
constexpr const char* SchemaUnlock = "SELECT pg_advisory_unlock(hashtext('corvanta archive schema'))";
constexpr const char* Config = "'corvanta.fold'";

const char* const SchemaSteps[] = {
    R"(CREATE EXTENSION IF NOT EXISTS unaccent;
       CREATE TABLE corvanta.schema_version (version integer NOT NULL);
       INSERT INTO corvanta.schema_version VALUES (0);
       CREATE TEXT SEARCH CONFIGURATION corvanta.fold (COPY = pg_catalog.simple);
       ALTER TEXT SEARCH CONFIGURATION corvanta.fold
           ALTER MAPPING FOR hword, hword_part, word WITH unaccent, simple;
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
};
static_assert(std::size(SchemaSteps) == SchemaVersion);

class PostgresStore : public IndexStore {
public:
    PostgresStore(const std::string& uri, const std::string& machine, bool create)
        : m_db(uri), m_machine(machine) {
        if (create)
            Upgrade();
        else
            CheckVersion(StoredVersion());
    }

    std::string Name() const override { return m_db.Name(); }
    const std::string& Machine() const override { return m_machine; }

    std::map<std::string, FileStamp> KnownReports() override {
        PgResult rows = m_db.Exec(
            "SELECT path, size, modified_ns, inode FROM corvanta.reports WHERE machine = $1", {m_machine});
        std::map<std::string, FileStamp> known;
        for (int row = 0; row < rows.Rows(); ++row)
            known[rows.Text(row, 0)] = FileStamp{rows.Int(row, 1), rows.Int(row, 2), rows.Int(row, 3)};
        return known;
    }

    void PutReport(const IndexedReport& report) override {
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
                  {m_machine, report.path, std::to_string(report.stamp.size),
                   std::to_string(report.stamp.modifiedNs), std::to_string(report.stamp.inode),
                   std::to_string(report.pageCount), JoinPageNumbers(report.lostPages)});
        m_db.Exec("DELETE FROM corvanta.pages WHERE machine = $1 AND path = $2", {m_machine, report.path});
        std::vector<int64_t> numbers, words;
        std::vector<std::string> texts;
        for (const IndexedPage& page : report.pages) {
            numbers.push_back(page.number);
            words.push_back(page.words);
            texts.push_back(page.text);
        }
        m_db.Exec(std::string(R"(INSERT INTO corvanta.pages (machine, path, page, words, body, tsv)
                                 SELECT $1, $2, n, w, b, to_tsvector()") +
                      Config + R"(, b) FROM unnest($3::integer[], $4::integer[], $5::text[]) AS t (n, w, b))",
                  {m_machine, report.path, IntArrayLiteral(numbers), IntArrayLiteral(words),
                   TextArrayLiteral(texts)});
        transaction.Commit();
    }

    void RemoveReport(const std::string& path) override {
        m_db.Exec("DELETE FROM corvanta.reports WHERE machine = $1 AND path = $2", {m_machine, path});
    }

    std::vector<SearchHit> Search(const QueryNode& query, int limit) override {
        PgQuery tsquery = PgTsQuery(query, 2);
        std::vector<std::optional<std::string>> params = {std::to_string(limit)};
        params.insert(params.end(), tsquery.params.begin(), tsquery.params.end());
        PgResult rows = m_db.Exec(std::string("WITH q AS (SELECT ") + tsquery.sql + R"( AS query),
            hits AS (SELECT p.machine, p.path, p.page, p.body, ts_rank_cd(p.tsv, q.query) AS rank
                     FROM corvanta.pages p, q WHERE p.tsv @@ q.query ORDER BY rank DESC LIMIT $1::integer)
            SELECT machine, path, page, body, ts_headline()" +
                                      Config + R"(, body, q.query,
                'StartSel=)" + HitStart +
                                      ", StopSel=" + HitEnd +
                                      R"(, MaxFragments=1, MaxWords=24, MinWords=10')
            FROM hits, q ORDER BY rank DESC)",
                                  params);
        std::vector<SearchHit> hits;
        for (int row = 0; row < rows.Rows(); ++row)
            hits.push_back({rows.Text(row, 0), rows.Text(row, 1), int32_t(rows.Int(row, 2)),
                            Excerpt(rows.Text(row, 4), rows.Text(row, 3))});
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
            stats.damaged.push_back(
                {damaged.Text(row, 0), damaged.Text(row, 1), SplitPageNumbers(damaged.Text(row, 2))});
        return stats;
    }

    void RecordRun(const std::string& summary) override {
        m_db.Exec(R"(INSERT INTO corvanta.runs (machine, ended_at, summary) VALUES ($1, now(), $2)
                     ON CONFLICT (machine) DO UPDATE SET ended_at = now(), summary = excluded.summary)",
                  {m_machine, summary});
    }

private:
    // The headline with "…" where it leaves out text before or after it.
    static std::string Excerpt(const std::string& headline, const std::string& body) {
        std::string plain;
        for (char c : headline)
            if (c != HitStart && c != HitEnd)
                plain += c;
        bool start = body.starts_with(plain), end = body.ends_with(plain);
        return (start ? "" : "…") + headline + (end ? "" : "…");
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
        } catch (...) {
            m_db.Exec(SchemaUnlock);
            throw;
        }
        m_db.Exec(SchemaUnlock);
    }

    PgConnection m_db;
    std::string m_machine;
};

} // namespace

bool IsPostgresUri(const std::string& db) {
    return db.starts_with("postgresql://") || db.starts_with("postgres://");
}

PgQuery PgTsQuery(const QueryNode& query, int first) {
    auto parameter = [&](std::string value) {
        return PgQuery{"$" + std::to_string(first), {std::move(value)}};
    };
    PgQuery leaf;
    switch (query.kind) {
    case QueryNode::Kind::Word:
    case QueryNode::Kind::Phrase:
        leaf = parameter(query.text);
        return {std::string("phraseto_tsquery(") + Config + ", " + leaf.sql + ")", leaf.params};
    case QueryNode::Kind::Prefix:
        // A prefix is letters and digits only, so it needs no quoting inside
        // the tsquery text.
        leaf = parameter(query.text + ":*");
        return {std::string("to_tsquery(") + Config + ", " + leaf.sql + ")", leaf.params};
    default:
        break;
    }
    // NOT keeps its first operand and takes away the second: a && !!(b).
    const char* join = query.kind == QueryNode::Kind::And  ? " && "
                       : query.kind == QueryNode::Kind::Or ? " || "
                                                           : " && !!";
    PgQuery joined{"(", {}};
    for (const QueryNode& child : query.children) {
        PgQuery part = PgTsQuery(child, first + int(joined.params.size()));
        bool wrap = query.kind == QueryNode::Kind::Not && !joined.params.empty();
        joined.sql += (joined.params.empty() ? "" : join) + (wrap ? "(" + part.sql + ")" : part.sql);
        joined.params.insert(joined.params.end(), part.params.begin(), part.params.end());
    }
    joined.sql += ")";
    return joined;
}

std::unique_ptr<IndexStore> OpenPostgresStore(const std::string& uri, const std::string& machine,
                                              bool create) {
    return std::make_unique<PostgresStore>(uri, machine, create);
}

} // namespace archive
