#include "archive/pg_sealing.h"

#include "archive/pg_merging.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

namespace archive {

namespace {

// Seals at once: RUM builds an index on one core.
constexpr int Sealers = 3;

// The fewest pages sealed into a segment of their own when a run ends;
// fewer wait for the next run, found row by row meanwhile, so that runs of
// a few changes do not leave a trail of small segments.
constexpr int64_t FewestSealed = 1'000;

// Reports whose pages wait, locked a few at a time.
constexpr size_t ReportsPerLock = 64;

// Seals up to segmentPages of the pages waiting, whole reports that no
// writer or other seal holds, when it can take at least least of them;
// the pages sealed.
int64_t SealOne(PgConnection& db, const std::string& rum, int64_t segmentPages, int64_t least) {
    PgTransaction transaction(db);
    PgResult waiting = db.Exec("SELECT machine, path, count(*) FROM corvanta.pages GROUP BY machine, path "
                               "ORDER BY min(ctid)");
    int64_t total = 0;
    for (int row = 0; row < waiting.Rows(); ++row)
        total += waiting.Int(row, 2);
    if (total < std::max<int64_t>(least, 1))
        return 0;
    // A writer replacing one of these reports waits for this seal, then
    // takes its pages out of the segment; one already at it keeps its own.
    std::vector<std::string> machines, paths;
    int64_t pages = 0;
    for (int next = 0; next < waiting.Rows() && pages < segmentPages;) {
        // As many reports as would fill the segment, if none is held.
        std::vector<std::string> someMachines, somePaths;
        std::map<std::pair<std::string, std::string>, int64_t> counts;
        for (int64_t more = 0;
             next < waiting.Rows() && pages + more < segmentPages && someMachines.size() < ReportsPerLock;
             ++next) {
            someMachines.push_back(waiting.Text(next, 0));
            somePaths.push_back(waiting.Text(next, 1));
            counts[{someMachines.back(), somePaths.back()}] = waiting.Int(next, 2);
            more += waiting.Int(next, 2);
        }
        PgResult locked = db.Exec("SELECT r.machine, r.path FROM corvanta.reports r JOIN unnest($1::text[], "
                                  "$2::text[]) AS m (machine, path) ON r.machine = m.machine AND r.path = "
                                  "m.path FOR UPDATE OF r SKIP LOCKED",
                                  {TextArrayLiteral(someMachines), TextArrayLiteral(somePaths)});
        for (int row = 0; row < locked.Rows(); ++row) {
            machines.push_back(locked.Text(row, 0));
            paths.push_back(locked.Text(row, 1));
            pages += counts[{machines.back(), paths.back()}];
        }
    }
    if (machines.empty() || pages < least)
        return 0;
    std::string id = CreateSegment(db);
    std::string table = "corvanta.pages_" + id;
    int64_t sealed =
        db.Exec("WITH moved AS (DELETE FROM corvanta.pages p USING unnest($1::text[], $2::text[]) AS m "
                "(machine, path) WHERE p.machine = m.machine AND p.path = m.path RETURNING p.*), "
                "copied AS (INSERT INTO " +
                    table + " SELECT * FROM moved RETURNING 1) SELECT count(*) FROM copied",
                {TextArrayLiteral(machines), TextArrayLiteral(paths)})
            .Int(0, 0);
    ListSegment(db, rum, id, sealed);
    transaction.Commit();
    return sealed;
}

} // namespace

std::string CreateSegment(PgConnection& db) {
    std::string id = db.Exec("SELECT nextval('corvanta.segment_ids')").Text(0, 0);
    db.Exec("CREATE TABLE corvanta.pages_" + id +
            " (LIKE corvanta.pages INCLUDING DEFAULTS INCLUDING STORAGE INCLUDING COMPRESSION)");
    return id;
}

void ListSegment(PgConnection& db, const std::string& rum, const std::string& id, int64_t pages) {
    // Built in one go, in the memory that takes.
    db.Exec("SET LOCAL maintenance_work_mem = '256MB'");
    db.Exec("CREATE INDEX pages_" + id + "_rum ON corvanta.pages_" + id + " USING rum (tsv " + rum +
            ".rum_tsvector_ops)");
    db.Exec("ALTER TABLE corvanta.pages_" + id + " ADD PRIMARY KEY (machine, path, page)");
    db.Exec("INSERT INTO corvanta.segments (id, pages, approximate_pages) VALUES ($1, $2, (SELECT count(*) "
            "FROM corvanta.pages_" +
                id + " WHERE approximate))",
            {id, std::to_string(pages)});
}

std::vector<PgPart> PageParts(PgConnection& db) {
    std::vector<PgPart> parts = {{"corvanta.pages"}};
    PgResult segments =
        db.Exec("SELECT id, coalesce(approximate_pages <> 0, true) FROM corvanta.segments ORDER BY id");
    for (int row = 0; row < segments.Rows(); ++row)
        parts.push_back({"corvanta.pages_" + segments.Text(row, 0), segments.Text(row, 1) == "t"});
    return parts;
}

int64_t SegmentPages(PgConnection& db) {
    std::string set =
        db.Exec("SELECT coalesce(current_setting('corvanta.segment_pages', true), '')").Text(0, 0);
    int64_t pages = std::atoll(set.c_str());
    return pages > 0 ? pages : DefaultSegmentPages;
}

PgSealer::PgSealer(std::string uri, std::string rum, int64_t segmentPages)
    : m_uri(std::move(uri)), m_rum(std::move(rum)), m_segmentPages(segmentPages) {
    Start();
}

PgSealer::~PgSealer() {
    Stop();
}

void PgSealer::Start() {
    m_closing = false;
    m_waiting = 0;
    for (int i = 0; i < Sealers; ++i)
        m_threads.emplace_back([this] { Background(); });
}

void PgSealer::Stop() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closing = true;
    }
    m_changed.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
    m_threads.clear();
}

void PgSealer::Stored(int64_t pages) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_waiting += pages;
    if (m_waiting >= m_segmentPages)
        m_changed.notify_one();
}

void PgSealer::Background() {
    std::unique_ptr<PgConnection> db;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [&] { return m_closing || m_waiting >= m_segmentPages; });
        if (m_closing)
            return;
        m_waiting -= m_segmentPages;
        if (m_waiting >= m_segmentPages)
            m_changed.notify_one();
        lock.unlock();
        try {
            if (!db)
                db = std::make_unique<PgConnection>(m_uri);
            // The room the sealed pages took is given back at once, for
            // the pages stored next: else the run takes the disk of its
            // pages twice over until the server's own vacuum comes by.
            if (SealOne(*db, m_rum, m_segmentPages, m_segmentPages) > 0)
                db->Exec("VACUUM (SKIP_LOCKED) corvanta.pages");
        } catch (const IndexError&) {
            // The pages stay where they were; the run's end seals them
            // again, and says so if it cannot.
            db.reset();
        }
        lock.lock();
    }
}

void PgSealer::SealAll() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closing = true;
    }
    m_changed.notify_all();
    // The seals under way go on beside those of what is left.
    std::vector<std::exception_ptr> failures(Sealers + 1);
    try {
        PgConnection db(m_uri);
        int64_t left = db.Exec("SELECT count(*) FROM corvanta.pages").Int(0, 0);
        int64_t fewest = std::min(FewestSealed, m_segmentPages);
        int64_t share = std::clamp<int64_t>((left + Sealers - 1) / Sealers, fewest, m_segmentPages);
        std::vector<std::thread> sealers;
        for (int i = 0; i < Sealers; ++i)
            sealers.emplace_back([this, &failures, i, share, fewest] {
                try {
                    PgConnection db(m_uri);
                    while (SealOne(db, m_rum, share, fewest) > 0) {
                    }
                } catch (...) {
                    failures[i] = std::current_exception();
                }
            });
        for (std::thread& sealer : sealers)
            sealer.join();
        Stop();
        // What a seal under way had to leave (a writer held it) is sealed too.
        while (SealOne(db, m_rum, m_segmentPages, fewest) > 0) {
        }
        ReclaimWaitingRoom(db);
        MergeSegments(db, m_rum, m_segmentPages);
    } catch (...) {
        failures[Sealers] = std::current_exception();
    }
    Stop();
    Start(); // for the next run
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

} // namespace archive
