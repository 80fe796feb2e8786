#include "archive/xapian_shard_writer.h"

#include "archive/index_store.h"
#include "archive/xapian_failure.h"

#include <filesystem>

namespace archive {

namespace {

constexpr size_t MaxWaiting = 4;
constexpr int CommitCostShare = 25; // commits take at most a 25th of the time
// Blocks of twice Xapian's usual size for a shard made here: the compressed
// text of a page and its term list each fit in one item. A shard compacted
// has blocks of 32 KB: a block then leaves less room unused after its last
// item (the index is 2 % smaller), and neither searching nor writing it
// later is slower.
constexpr int BlockSize = 16384;
constexpr int CompactedBlockSize = 32768;

Xapian::WritableDatabase OpenShard(const std::string& folder, const std::string& indexName) {
    try {
        return Xapian::WritableDatabase(folder, Xapian::DB_CREATE_OR_OPEN | Xapian::DB_BACKEND_GLASS,
                                        BlockSize);
    } catch (const Xapian::DatabaseLockError&) {
        throw IndexError(indexName, "another qrptool index is writing this index", IndexFailure::Busy);
    } catch (const Xapian::Error& error) {
        throw IndexError(indexName, "cannot open the index for writing: " + error.get_description(),
                         FailureOfXapian(error, IndexFailure::CannotOpen));
    }
}

} // namespace

XapianShardWriter::XapianShardWriter(const std::string& folder, const std::string& indexName,
                                     int64_t mostUncommitted)
    : m_indexName(indexName), m_folder(folder), m_mostUncommitted(mostUncommitted),
      m_db(OpenShard(folder, indexName)), m_commitDue(std::chrono::steady_clock::now()),
      m_thread([this] { Work(); }) {}

XapianShardWriter::~XapianShardWriter() {
    {
        std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void XapianShardWriter::Post(Change change, int64_t pages) {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_waiting.size() < MaxWaiting || m_failure; });
    if (m_failure)
        std::rethrow_exception(m_failure);
    m_waiting.emplace_back(std::move(change), pages);
    m_changed.notify_all();
}

void XapianShardWriter::Commit() {
    std::unique_lock lock(m_mutex);
    m_commitAsked = true;
    m_changed.notify_all();
    m_changed.wait(lock, [&] { return !m_commitAsked || m_failure; });
    if (m_failure)
        std::rethrow_exception(m_failure);
}

bool XapianShardWriter::WorthCompacting() {
    Commit();
    std::lock_guard lock(m_mutex); // the thread waits for work: the database is ours
    return m_pagesStored > 0 && m_pagesStored * 4 >= int64_t(m_db.get_doccount());
}

void XapianShardWriter::CompactInto(const std::string& into) {
    Commit();
    std::lock_guard lock(m_mutex);
    std::error_code ignored;
    std::filesystem::remove_all(into, ignored); // left by a compaction cut short
    try {
        Xapian::Database(m_folder).compact(into, Xapian::DBCOMPACT_NO_RENUMBER, CompactedBlockSize);
        Xapian::WritableDatabase compacted(into, Xapian::DB_OPEN | Xapian::DB_BACKEND_GLASS);
        m_db.close();
        m_db = compacted;
    } catch (const Xapian::Error& error) {
        std::filesystem::remove_all(into, ignored);
        throw IndexError(m_indexName,
                         "cannot compact the index into " + into + ": " + error.get_description(),
                         FailureOfXapian(error));
    }
    m_folder = into;
    m_pagesStored = 0;
}

void XapianShardWriter::Apply(Change& change) {
    try {
        m_db.begin_transaction(false);
        change(m_db);
        m_db.commit_transaction();
    } catch (const Xapian::Error& error) {
        try {
            m_db.cancel_transaction();
        } catch (const Xapian::Error&) {
        }
        throw IndexError(m_indexName, "cannot store a change: " + error.get_description(),
                         FailureOfXapian(error));
    }
}

void XapianShardWriter::CommitNow() {
    auto start = std::chrono::steady_clock::now();
    try {
        m_db.commit();
    } catch (const Xapian::Error& error) {
        throw IndexError(m_indexName, "cannot commit the index: " + error.get_description(),
                         FailureOfXapian(error));
    }
    auto end = std::chrono::steady_clock::now();
    m_commitDue = end + (end - start) * (CommitCostShare - 1);
}

void XapianShardWriter::Work() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        // Once a change or commit failed, nothing more is made or committed:
        // the thread only waits to be asked (its caller then hears why).
        auto ready = [&] { return m_closing || m_commitAsked || (!m_waiting.empty() && !m_failure); };
        if (m_uncommitted && !m_failure)
            m_changed.wait_until(lock, m_commitDue, ready);
        else
            m_changed.wait(lock, ready);
        if (!m_waiting.empty() && !m_failure) {
            auto [change, pages] = std::move(m_waiting.front());
            m_waiting.pop_front();
            m_busy = true;
            m_changed.notify_all();
            lock.unlock();
            std::exception_ptr failure;
            try {
                Apply(change);
            } catch (...) {
                failure = std::current_exception();
            }
            lock.lock();
            m_busy = false;
            if (failure)
                m_failure = failure;
            m_uncommitted = m_uncommitted || !failure;
            m_pagesUncommitted += pages;
            m_pagesStored += failure ? 0 : pages;
        }
        bool drained = m_waiting.empty() || m_failure;
        bool due = std::chrono::steady_clock::now() >= m_commitDue ||
                   m_pagesUncommitted >= m_mostUncommitted || ((m_commitAsked || m_closing) && drained);
        if (m_uncommitted && due && !m_failure) {
            lock.unlock();
            std::exception_ptr failure;
            try {
                CommitNow();
            } catch (...) {
                failure = std::current_exception();
            }
            lock.lock();
            m_failure = failure ? failure : m_failure;
            m_uncommitted = false;
            m_pagesUncommitted = 0;
        }
        // Changes may have come while the lock was let go for the commit.
        drained = m_waiting.empty() || m_failure;
        if (m_failure || (m_commitAsked && drained && !m_uncommitted)) {
            m_commitAsked = false;
            m_changed.notify_all();
        }
        if (m_closing && drained)
            return;
    }
}

} // namespace archive
