/*
 * Stores the reports of several machines in one SQLite file and searches their text with FTS5. A
 * report has a row in reports, its pages have rows in pages, and each page's text lies in
 * page_text under the rowid of its pages row, the number that leads from a match back to its
 * report. Opening registers the tokenizer, checks the file and settles the schema before other
 * calls run. Reports are changed within a transaction, so a reader sees the old state or the new
 * one. Changes to reports touch this machine's rows, while searches and totals cover all machines.
 */
#include "archive/sqlite_store.h"

#include "archive/fold_tokenizer.h"
#include "archive/sqlite_database.h"

#include <sys/stat.h>

namespace archive {

namespace {

// The version kept in the file as user_version. SchemaSteps[n] takes a file from version n to n +
// 1, so a new step and a higher number here go together.
constexpr int64_t SchemaVersion = 1;

// Each step takes the schema from the version before it to the next one.
const char* const SchemaSteps[] = {
    R"(CREATE TABLE reports (
           id INTEGER PRIMARY KEY,
           machine TEXT NOT NULL,
           path TEXT NOT NULL,
           size INTEGER NOT NULL,
           modified_ns INTEGER NOT NULL,
           inode INTEGER NOT NULL,
           page_count INTEGER NOT NULL,
           lost_pages TEXT NOT NULL,
           indexed_at TEXT NOT NULL DEFAULT (datetime('now')),
           UNIQUE (machine, path));
       CREATE TABLE pages (
           id INTEGER PRIMARY KEY,
           report INTEGER NOT NULL REFERENCES reports (id),
           page INTEGER NOT NULL,
           words INTEGER NOT NULL,
           UNIQUE (report, page));
       CREATE VIRTUAL TABLE page_text USING fts5 (body, tokenize = 'corvanta_fold');
       CREATE TABLE runs (id INTEGER PRIMARY KEY, ended_at TEXT NOT NULL, summary TEXT NOT NULL);)",
};
// Upgrade indexes SchemaSteps by version up to this number, so a missing step would be read past
// the end of the array.
static_assert(std::size(SchemaSteps) == SchemaVersion);

bool FileExists(const std::string& fileName) {
    struct stat info;
    return stat(fileName.c_str(), &info) == 0;
}

int64_t FileSize(const std::string& fileName) {
    struct stat info;
    // A file that cannot be examined counts as 0 bytes, which suits a write-ahead log that does
    // not exist.
    return stat(fileName.c_str(), &info) == 0 ? int64_t(info.st_size) : 0;
}

// Makes text an FTS5 string, in which operators and punctuation have no meaning of their own; a
// quote inside is doubled, so a"b becomes "a""b". When the tokenizer finds several words in it,
// FTS5 matches them as a phrase.
std::string Fts5String(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

class SqliteStore : public IndexStore {
public:
    SqliteStore(const std::string& fileName, const std::string& machine, bool create)
        : m_db(fileName, create ? SqliteDatabase::Mode::Write : SqliteDatabase::Mode::Read),
          m_machine(machine) {
        // page_text names this tokenizer, and FTS5 looks it up on the connection in use, so it has
        // to be registered each time before that table is touched.
        RegisterFoldTokenizer(m_db);
        CheckIsIndex();
        // Only the indexer changes the file: a search reads it as it is.
        if (create)
            m_db.Exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL");
        // Runs after the journal mode is set, because SQLite cannot switch to WAL inside a
        // transaction and Upgrade opens one.
        Upgrade(create);
    }

    std::string Name() const override { return m_db.FileName(); }
    const std::string& Machine() const override { return m_machine; }

    std::map<std::string, FileStamp> KnownReports() override {
        // Limited to this machine, since the same path may exist on several; UNIQUE (machine,
        // path) makes each path appear once in the map.
        SqliteStatement select(m_db, "SELECT path, size, modified_ns, inode FROM reports WHERE machine = ?1");
        select.Bind(1, m_machine);
        std::map<std::string, FileStamp> known;
        while (select.Step())
            known[select.Text(0)] = FileStamp{select.Int(1), select.Int(2), select.Int(3)};
        return known;
    }

    void PutReport(const IndexedReport& report) override {
        SqliteTransaction transaction(m_db);
        // Comes before the upsert and in the same transaction: the old pages go first, so the new
        // ones cannot clash with them on UNIQUE (report, page), and a failure later on brings them
        // back.
        DeletePages(report.path);
        SqliteStatement upsert(m_db, R"(
            INSERT INTO reports (machine, path, size, modified_ns, inode, page_count, lost_pages)
            VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)
            ON CONFLICT (machine, path) DO UPDATE SET size = excluded.size,
                modified_ns = excluded.modified_ns, inode = excluded.inode,
                page_count = excluded.page_count, lost_pages = excluded.lost_pages,
                indexed_at = datetime('now')
            RETURNING id)");
        // A report already stored keeps its id, as the conflict updates its row in place;
        // RETURNING gives the id in both cases.
        upsert.Bind(1, m_machine).Bind(2, report.path).Bind(3, report.stamp.size);
        upsert.Bind(4, report.stamp.modifiedNs).Bind(5, report.stamp.inode).Bind(6, report.pageCount);
        upsert.Bind(7, JoinPageNumbers(report.lostPages));
        if (!upsert.Step())
            m_db.Fail("cannot store " + report.path);
        int64_t id = upsert.Int(0);
        // Steps past the returned row to finish the statement; COMMIT fails while a writing
        // statement is still under way.
        upsert.Run();
        InsertPages(id, report.pages);
        transaction.Commit();
    }

    void RemoveReport(const std::string& path) override {
        SqliteTransaction transaction(m_db);
        // Must run before the reports row goes, because it finds the pages through that row.
        DeletePages(path);
        SqliteStatement remove(m_db, "DELETE FROM reports WHERE machine = ?1 AND path = ?2");
        remove.Bind(1, m_machine).Bind(2, path).Run();
        transaction.Commit();
    }

    // The best pages first, then a snippet for each of them only: made in
    // the same statement, a snippet would be made for every page that
    // matches before the sort keeps the best.
    std::vector<SearchHit> Search(const QueryNode& query, int limit) override {
        std::string match = Fts5Expression(query);
        SqliteStatement best(m_db,
                             "SELECT rowid FROM page_text WHERE page_text MATCH ?1 ORDER BY rank LIMIT ?2");
        // rank is lower for a better match, so ascending order puts the best first.
        best.Bind(1, match).Bind(2, limit);
        std::vector<int64_t> ids;
        while (best.Step())
            ids.push_back(best.Int(0));
        SqliteStatement hit(m_db, R"(
            SELECT r.machine, r.path, p.page, snippet(page_text, 0, char(1), char(2), '…', 16)
            FROM page_text JOIN pages p ON p.id = page_text.rowid JOIN reports r ON r.id = p.report
            WHERE page_text MATCH ?1 AND page_text.rowid = ?2)");
        std::vector<SearchHit> hits;
        for (int64_t id : ids) {
            hit.Bind(1, match).Bind(2, id);
            // The two queries do not share a transaction, so an indexer may remove a page between
            // them. Such a page is left out, and the result can be shorter than ids.
            if (hit.Step())
                hits.push_back({hit.Text(0), hit.Text(1), int32_t(hit.Int(2)), hit.Text(3)});
            hit.Reset();
        }
        return hits;
    }

    IndexStats Stats() override {
        IndexStats stats;
        SqliteStatement totals(m_db,
                               "SELECT (SELECT count(*) FROM reports), count(*), coalesce(sum(words), 0) "
                               "FROM pages");
        // An aggregate query gives a row even when the tables are empty, so the result needs no
        // test; coalesce turns the NULL that sum gives for no rows into 0.
        totals.Step();
        stats.reports = totals.Int(0);
        stats.pages = totals.Int(1);
        stats.words = totals.Int(2);
        // Recent changes may still lie in the write-ahead log, so its size is added.
        stats.bytesOnDisk = FileSize(m_db.FileName()) + FileSize(m_db.FileName() + "-wal");
        SqliteStatement last(m_db,
                             "SELECT ended_at || ' UTC: ' || summary FROM runs ORDER BY id DESC LIMIT 1");
        if (last.Step())
            stats.lastRun = last.Text(0);
        SqliteStatement damaged(m_db, "SELECT machine, path, lost_pages FROM reports WHERE lost_pages <> '' "
                                      "ORDER BY machine, path");
        while (damaged.Step())
            stats.damaged.push_back({damaged.Text(0), damaged.Text(1), SplitPageNumbers(damaged.Text(2))});
        return stats;
    }

    void RecordRun(const std::string& summary) override {
        SqliteTransaction transaction(m_db);
        SqliteStatement insert(m_db, "INSERT INTO runs (ended_at, summary) VALUES (datetime('now'), ?1)");
        insert.Bind(1, summary).Run();
        // Leaves the newest run alone: with run 7 stored, the insert makes 8 and this deletes 7.
        // Sharing a transaction, the two steps never leave the table without a run.
        m_db.Exec("DELETE FROM runs WHERE id < (SELECT max(id) FROM runs)");
        transaction.Commit();
    }

private:
    // Refuses, before anything is written, a file that is not a database or
    // a database of something else.
    void CheckIsIndex() {
        int64_t objects = 0;
        try {
            SqliteStatement count(m_db, "SELECT count(*) FROM sqlite_schema");
            count.Step();
            objects = count.Int(0);
        } catch (const IndexError&) {
            // Raises again from the connection's last error: the message now begins with "not an
            // index", while the kind of failure still follows SQLite's code.
            m_db.Fail("not an index");
        }
        // An SQLite file starts with user_version 0, so tables together with version 0 mean that
        // no schema step made them. An empty database passes and is left to Upgrade.
        if (objects > 0 && StoredVersion() == 0)
            throw IndexError(Name(), "not an index: the database holds other tables",
                             IndexFailure::NotAnIndex);
    }

    int64_t StoredVersion() {
        SqliteStatement read(m_db, "PRAGMA user_version");
        read.Step();
        return read.Int(0);
    }

    // Brings the schema to this version; another process may be doing the
    // same, so the version is read again once the write lock is held.
    void Upgrade(bool create) {
        int64_t version = StoredVersion();
        if (version > SchemaVersion)
            throw IndexError(Name(),
                             "the index was made by a newer qrptool (schema version " +
                                 std::to_string(version) + ")",
                             IndexFailure::NewerVersion);
        if (version == SchemaVersion)
            return;
        if (!create)
            throw version == 0 ? IndexError(Name(), "no index here yet; make one with qrptool index",
                                            IndexFailure::NoIndexYet)
                               : IndexError(Name(), "the index is of an older version; run qrptool index",
                                            IndexFailure::OlderVersion);
        // The steps and the new version number commit together, so a failure halfway leaves the
        // old schema with its old number.
        SqliteTransaction transaction(m_db);
        // If another process has finished the upgrade in the meantime, the version read here
        // already equals SchemaVersion and no step runs twice.
        for (version = StoredVersion(); version < SchemaVersion; ++version)
            m_db.Exec(SchemaSteps[version]);
        m_db.Exec("PRAGMA user_version = " + std::to_string(SchemaVersion));
        transaction.Commit();
    }

    void DeletePages(const std::string& path) {
        // The text goes before the pages rows, because its rowids are looked up through them; in
        // the other order it would stay behind and still match searches.
        SqliteStatement text(m_db,
                             "DELETE FROM page_text WHERE rowid IN (SELECT p.id FROM pages p JOIN reports r "
                             "ON r.id = p.report WHERE r.machine = ?1 AND r.path = ?2)");
        text.Bind(1, m_machine).Bind(2, path).Run();
        SqliteStatement pages(m_db,
                              "DELETE FROM pages WHERE report IN (SELECT id FROM reports WHERE machine = ?1 "
                              "AND path = ?2)");
        pages.Bind(1, m_machine).Bind(2, path).Run();
    }

    void InsertPages(int64_t report, const std::vector<IndexedPage>& pages) {
        SqliteStatement page(m_db, "INSERT INTO pages (report, page, words) VALUES (?1, ?2, ?3)");
        // last_insert_rowid() is the id of the pages row inserted just before, which gives the
        // text the same number. No other insert may come between the two in the loop.
        SqliteStatement text(m_db, "INSERT INTO page_text (rowid, body) VALUES (last_insert_rowid(), ?1)");
        for (const IndexedPage& entry : pages) {
            page.Bind(1, report).Bind(2, entry.number).Bind(3, entry.words).Run();
            page.Reset();
            text.Bind(1, entry.text).Run();
            text.Reset();
        }
    }

    SqliteDatabase m_db;
    std::string m_machine;
};

} // namespace

std::string Fts5Expression(const QueryNode& query) {
    switch (query.kind) {
    case QueryNode::Kind::Word:
    case QueryNode::Kind::Phrase:
        return Fts5String(query.text);
    case QueryNode::Kind::Prefix:
        return Fts5String(query.text) + " *";
    default:
        break;
    }
    // The parser gives these nodes two children or more. The first is preceded by "(" and the
    // others by the operator, so the tree's grouping is spelled out and does not rest on FTS5's
    // precedence: invoice (paid OR due) becomes ("invoice" AND ("paid" OR "due")).
    const char* join = query.kind == QueryNode::Kind::And  ? " AND "
                       : query.kind == QueryNode::Kind::Or ? " OR "
                                                           : " NOT ";
    std::string expression;
    for (const QueryNode& child : query.children)
        expression += (expression.empty() ? "(" : join) + Fts5Expression(child);
    return expression + ")";
}

std::unique_ptr<IndexStore> OpenSqliteStore(const std::string& fileName, const std::string& machine,
                                            bool create) {
    // Tested before opening, so a search without an index gets NoIndexYet with a hint instead of
    // SQLite's failure to open the file.
    if (!create && !FileExists(fileName))
        throw IndexError(fileName, "no index here yet; make one with qrptool index",
                         IndexFailure::NoIndexYet);
    return std::make_unique<SqliteStore>(fileName, machine, create);
}

} // namespace archive
