#include "archive/pg_merging.h"

#include "archive/pg_part_search.h"
#include "archive/pg_sealing.h"

#include <algorithm>

#include <vector>

namespace archive {

namespace {

constexpr const char* PartsKey = "hashtext('corvanta archive parts')";
// One run merges at a time; another run's end leaves the merging to it.
constexpr const char* MergingKey = "hashtext('corvanta archive merging')";

struct Segment {
    std::string id;
    int64_t pages;
};

std::vector<Segment> Segments(PgConnection& db) {
    PgResult rows = db.Exec("SELECT id, pages FROM corvanta.segments ORDER BY id");
    std::vector<Segment> segments;
    for (int row = 0; row < rows.Rows(); ++row)
        segments.push_back({rows.Text(row, 0), rows.Int(row, 1)});
    return segments;
}

// Tier 0 is below the segment size, each tier above MergeFactor times the
// one below; segments of largest pages or more are merged no more.
int Tier(int64_t pages, int64_t segmentPages) {
    int tier = 0;
    for (int64_t bound = segmentPages; pages >= bound; bound *= MergeFactor)
        ++tier;
    return tier;
}

// The oldest segments of the lowest tier that holds MergeFactor of them, as
// many as take the merged segment to largest; none when no tier is full.
std::vector<Segment> NextMerge(const std::vector<Segment>& segments, int64_t segmentPages, int64_t largest) {
    for (int tier = 0; tier < Tier(largest, segmentPages); ++tier) {
        std::vector<Segment> members;
        for (const Segment& segment : segments)
            if (Tier(segment.pages, segmentPages) == tier)
                members.push_back(segment);
        if (int64_t(members.size()) < MergeFactor)
            continue;
        std::vector<Segment> merged;
        int64_t pages = 0;
        for (size_t i = 0; i < members.size() && (merged.size() < 2 || pages < largest); ++i) {
            merged.push_back(members[i]);
            pages += members[i].pages;
        }
        return merged;
    }
    return {};
}

// How large a merge may make a segment: small segments are merged up to
// the segment size always; segments of that size are merged into larger
// ones only while the index keeps MergeFactor parts for each of a search's
// connections. Many parts of the segment size search no slower than a few
// large ones (at a million pages, a hundred of ten thousand answered a
// heavy search faster than ten of a hundred thousand), and a merge that is
// not made costs the run no second index build.
int64_t LargestMerged(const std::vector<Segment>& segments, int64_t segmentPages) {
    int64_t pages = 0;
    for (const Segment& segment : segments)
        pages += segment.pages;
    return std::clamp(pages / (int64_t(PgSearchConnections) * MergeFactor), segmentPages,
                      segmentPages * MergeFactor);
}

std::vector<std::string> Ids(const std::vector<Segment>& segments) {
    std::vector<std::string> ids;
    for (const Segment& segment : segments)
        ids.push_back(segment.id);
    return ids;
}

// Moves the segments' pages into one new segment, in one transaction.
void MergeOne(PgConnection& db, const std::string& rum, const std::vector<Segment>& segments) {
    PgTransaction transaction(db);
    std::string pages;
    for (const Segment& segment : segments)
        pages +=
            std::string(pages.empty() ? "" : " UNION ALL ") + "SELECT * FROM corvanta.pages_" + segment.id;
    // A writer at one of these reports finishes first, and its changes are
    // merged; one coming to them now waits, then finds the merged segment.
    db.Exec("SELECT FROM corvanta.reports r WHERE (r.machine, r.path) IN (SELECT machine, path FROM (" +
            pages + ") p) ORDER BY r.machine, r.path FOR UPDATE OF r");
    std::string id = CreateSegment(db);
    int64_t merged = db.Exec("WITH copied AS (INSERT INTO corvanta.pages_" + id + " " + pages +
                             " RETURNING 1) SELECT count(*) FROM copied")
                         .Int(0, 0);
    db.Exec("DELETE FROM corvanta.segments WHERE id = ANY($1::integer[])", {TextArrayLiteral(Ids(segments))});
    ListSegment(db, rum, id, merged);
    transaction.Commit();
}

// Takes the segments that removals emptied off the list: those the
// server's statistics count no page in (a removal shows there within a
// second or so; one not shown yet waits for the next run), once looked in.
void UnlistEmptied(PgConnection& db) {
    PgResult counted = db.Exec(
        "SELECT s.id FROM corvanta.segments s LEFT JOIN pg_stat_user_tables t ON t.schemaname = 'corvanta' "
        "AND t.relname = 'pages_' || s.id WHERE coalesce(t.n_live_tup, 0) = 0 ORDER BY s.id");
    std::vector<std::string> emptied;
    for (int row = 0; row < counted.Rows(); ++row)
        if (db.Exec("SELECT NOT EXISTS (SELECT FROM corvanta.pages_" + counted.Text(row, 0) + ")")
                .Text(0, 0) == "t")
            emptied.push_back(counted.Text(row, 0));
    if (!emptied.empty())
        db.Exec("DELETE FROM corvanta.segments WHERE id = ANY($1::integer[])", {TextArrayLiteral(emptied)});
}

// The segment tables no longer listed, as a list for DROP TABLE.
std::string Unlisted(PgConnection& db) {
    PgResult unlisted =
        db.Exec("SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE "
                "n.nspname = 'corvanta' AND c.relkind = 'r' AND c.relname ~ '^pages_[0-9]+$' AND NOT EXISTS "
                "(SELECT FROM corvanta.segments s WHERE 'pages_' || s.id = c.relname)");
    std::string tables;
    for (int row = 0; row < unlisted.Rows(); ++row)
        tables += std::string(tables.empty() ? "" : ", ") + "corvanta." + unlisted.Text(row, 0);
    return tables;
}

// Drops the segment tables no longer listed, once nothing reads them.
void DropUnlisted(PgConnection& db) {
    if (Unlisted(db).empty())
        return;
    PgTransaction transaction(db);
    db.Exec(std::string("SELECT pg_advisory_xact_lock(") + PartsKey + ")");
    if (std::string tables = Unlisted(db); !tables.empty())
        db.Exec("DROP TABLE " + tables);
    transaction.Commit();
}

} // namespace

PgPartsInUse::PgPartsInUse(PgConnection& db) : m_db(db) {
    m_db.Exec(std::string("SELECT pg_advisory_lock_shared(") + PartsKey + ")");
}

PgPartsInUse::~PgPartsInUse() {
    try {
        m_db.Exec(std::string("SELECT pg_advisory_unlock_shared(") + PartsKey + ")");
    } catch (const IndexError&) {
        // The connection is lost, and the lock with it.
    }
}

void PgPartsInUse::InTransaction(PgConnection& db) {
    db.Exec(std::string("SELECT pg_advisory_xact_lock_shared(") + PartsKey + ")");
}

void ReclaimWaitingRoom(PgConnection& db) {
    try {
        PgTransaction transaction(db);
        // No search's snapshot may still see pages there that were sealed
        // since, and no writer is storing there; else nothing waits for them.
        bool alone =
            db.Exec(std::string("SELECT pg_try_advisory_xact_lock(") + PartsKey + ")").Text(0, 0) == "t";
        if (alone)
            db.Exec("LOCK TABLE corvanta.pages IN ACCESS EXCLUSIVE MODE NOWAIT");
        if (alone && db.Exec("SELECT NOT EXISTS (SELECT FROM corvanta.pages)").Text(0, 0) == "t") {
            db.Exec("TRUNCATE corvanta.pages");
            transaction.Commit();
            return;
        }
    } catch (const IndexError&) {
        // A writer holds the table: vacuumed instead.
    }
    db.Exec("VACUUM corvanta.pages");
}

void MergeSegments(PgConnection& db, const std::string& rum, int64_t segmentPages) {
    if (db.Exec(std::string("SELECT pg_try_advisory_lock(") + MergingKey + ")").Text(0, 0) != "t")
        return;
    auto unlock = [&db] {
        try {
            db.Exec(std::string("SELECT pg_advisory_unlock(") + MergingKey + ")");
        } catch (const IndexError&) {
            // The connection is lost, and the lock with it.
        }
    };
    try {
        for (std::vector<Segment> segments; !(segments = Segments(db)).empty();) {
            std::vector<Segment> next =
                NextMerge(segments, segmentPages, LargestMerged(segments, segmentPages));
            if (next.empty())
                break;
            MergeOne(db, rum, next);
        }
        UnlistEmptied(db);
        DropUnlisted(db);
    } catch (const IndexError& failure) {
        unlock();
        throw IndexError(std::string(failure.what()) +
                         " (while merging segments; those listed stay as they were)");
    }
    unlock();
}

} // namespace archive
