#pragma once

// One shard of the Xapian index and the thread that writes it. Changes are
// handed to the thread and made there, each in a transaction of its own, so
// that the shards of an index are written side by side. Committing makes the
// changes durable and visible to searches; a commit rewrites every block the
// changes touch, so the thread commits when the time since its last commit
// is 25 times what that commit took (then each report costs about a 25th
// more than it would uncommitted: as a shard grows, its commits take longer,
// and with shorter spans they took a seventh of the writing of a million
// pages), when the pages stored since reach a number (Xapian holds
// their changes in memory, some 70 KB a page), and when asked.
// A run killed between commits loses only the reports stored since the last
// one; the index stays whole.

#include <xapian.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace archive {

class XapianShardWriter {
public:
    using Change = std::function<void(Xapian::WritableDatabase&)>;

    // Opens (creating) the shard in folder, to commit at the latest once
    // mostUncommitted pages were stored since the last commit. Raises
    // IndexError.
    XapianShardWriter(const std::string& folder, const std::string& indexName, int64_t mostUncommitted);
    // Commits what is left (a failure then goes unreported: call Commit).
    ~XapianShardWriter();

    // Makes change on the shard's thread, in one transaction with pages
    // counted as its size; waits while a few changes are waiting already.
    // Raises IndexError when an earlier change or commit failed.
    void Post(Change change, int64_t pages);
    // Waits for every change posted, commits and raises IndexError when a
    // change or commit failed.
    void Commit();
    // Whether the pages stored since the shard was opened are a quarter of
    // its pages or more: then compacting it makes it much smaller.
    bool WorthCompacting();
    // Commits, writes the shard compacted into the new folder `into` (what
    // an earlier compaction cut short left there goes first) and goes on
    // writing there (the old folder stays as it was). Raises
    // IndexError (and removes what it wrote of `into`).
    void CompactInto(const std::string& into);

private:
    void Work();
    void Apply(Change& change);
    void CommitNow();

    std::string m_indexName;
    std::string m_folder;
    int64_t m_mostUncommitted;
    Xapian::WritableDatabase m_db;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::pair<Change, int64_t>> m_waiting;
    bool m_busy = false;
    bool m_commitAsked = false;
    bool m_closing = false;
    int64_t m_pagesUncommitted = 0;
    int64_t m_pagesStored = 0;
    bool m_uncommitted = false;
    std::chrono::steady_clock::time_point m_commitDue;
    std::exception_ptr m_failure;
    std::thread m_thread;
};

} // namespace archive
