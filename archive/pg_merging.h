#pragma once

// Merging the PostgreSQL index's segments (archive/pg_sealing.h), so that a
// search asks a bounded number of parts whatever the history of runs: the
// segments fall in tiers by size (below the segment size, then each tier
// MergeFactor times the one before), and a tier that gathers MergeFactor
// segments is merged into one, until a segment reaches the largest merged
// size: MergeFactor times the segment size, and no more than the index's
// pages over MergeFactor times PgSearchConnections, so that segments of the
// segment size are merged only in indexes of millions of pages; a page is
// so rebuilt about once per tier. A merge moves whole
// reports under their rows' locks, in one transaction that builds the new
// segment's RUM index, lists it and takes the old ones off the list; a
// writer replacing a report waits for it, or it for the writer. The tables
// taken off the list are dropped afterwards, once no search or writer that
// may still name them is at work (PgPartsInUse).

#include "archive/pg_connection.h"

#include <cstdint>
#include <string>

namespace archive {

inline constexpr int64_t MergeFactor = 10;

// Held while the parts are listed and read; a table taken off the list is
// only dropped once none is held. A search or Stats holds one across its
// transaction (taken before its snapshot); a writer's transaction takes
// PgPartsInUse::InTransaction before listing the parts.
class PgPartsInUse {
public:
    explicit PgPartsInUse(PgConnection& db);
    ~PgPartsInUse();
    PgPartsInUse(const PgPartsInUse&) = delete;
    PgPartsInUse& operator=(const PgPartsInUse&) = delete;

    // The same, to the end of the transaction under way.
    static void InTransaction(PgConnection& db);

private:
    PgConnection& m_db;
};

// Gives back the room of the pages that waited in corvanta.pages for their
// seal: the table is emptied outright when none is left in it and no search
// or writer is at it, else vacuumed (which may not give back all of it);
// waits for neither.
void ReclaimWaitingRoom(PgConnection& db);

// Merges the tiers that are full and takes emptied segments off the list,
// then drops every segment table no longer listed. Raises IndexError when a
// merge failed; the segments it would have merged stay, found as before.
void MergeSegments(PgConnection& db, const std::string& rum, int64_t segmentPages);

} // namespace archive
