#pragma once

// The PostgreSQL index's pages under RUM, which ranks a query in its own
// order but grows slowly page by page: new pages go into corvanta.pages,
// which takes them fast under its GIN index, and are sealed, a segment's
// worth at a time, into a table of their own (corvanta.pages_N, listed in
// corvanta.segments) whose RUM index is built in one go. A segment is never
// written again but for the pages of reports replaced or removed. Sealing
// runs on connections of its own, beside the writers: each report moves
// whole, under its row's lock, in the transaction that lists its segment, so
// a search finds it in one part or the other and a writer replacing it waits
// for the move. Reports a writer holds stay for the next seal.

#include "archive/pg_connection.h"

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace archive {

struct PgPart {
    std::string table;
    // False only for a segment known to hold no approximate page (one whose
    // words were cut, archive/pg_text_search.h), which a query that checks
    // those pages' text need not ask.
    bool mayHoldApproximate = true;
};

// Every part of the pages: corvanta.pages, then the segments as sealed.
std::vector<PgPart> PageParts(PgConnection& db);

// Pages of a segment, unless the database sets corvanta.segment_pages.
inline constexpr int64_t DefaultSegmentPages = 10'000;
int64_t SegmentPages(PgConnection& db);

// A new segment table, empty, in the transaction under way; its id.
std::string CreateSegment(PgConnection& db);
// Builds the RUM index of the segment filled in the transaction under way
// and lists it with its pages and how many of them are approximate.
void ListSegment(PgConnection& db, const std::string& rum, const std::string& id, int64_t pages);

class PgSealer {
public:
    // rum is the RUM extension's schema, quoted.
    PgSealer(std::string uri, std::string rum, int64_t segmentPages);
    ~PgSealer();
    PgSealer(const PgSealer&) = delete;
    PgSealer& operator=(const PgSealer&) = delete;

    // Notes pages stored; each segment's worth starts a seal in the
    // background (a few at once, each on a connection of its own).
    void Stored(int64_t pages);
    // Seals the pages not yet sealed that no writer holds, beside the
    // seals under way, and waits for them all; fewer than a thousand may be
    // left waiting for the next run. Then merges the segments
    // (archive/pg_merging.h). Raises IndexError when a seal or a merge
    // failed; its pages stay where they were, found as before.
    void SealAll();

private:
    void Start();
    void Stop();
    void Background();

    std::string m_uri, m_rum;
    int64_t m_segmentPages;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int64_t m_waiting = 0; // pages stored since the last seal began
    bool m_closing = false;
    std::vector<std::thread> m_threads;
};

} // namespace archive
