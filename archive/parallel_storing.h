#pragma once

// Storing reports on several threads while the calling thread goes on
// reading: each thread writes through a writer of its own on the same index
// (IndexStore::OpenWriter), so a server that takes many writers at once
// stores as many reports at a time. Each report is still stored in one
// transaction. The calling thread hears how each report went in the order
// it handed them over, so what a run says does not depend on which thread
// was quicker. At most one report waits for a free writer: a slow store
// holds the caller back instead of filling the memory.

#include "archive/index_store.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace archive {

class StoringPool {
public:
    // How a report went: error is the store's message when it failed. On
    // the calling thread, within Put and Finish.
    using Stored = std::function<void(const IndexedReport& report, const std::optional<std::string>& error)>;

    // One thread per writer.
    StoringPool(std::vector<std::unique_ptr<IndexStore>> writers, Stored stored);
    ~StoringPool();
    StoringPool(const StoringPool&) = delete;
    StoringPool& operator=(const StoringPool&) = delete;

    // Hands a report over, waiting while every writer is busy and one report
    // already waits. What a writer raised beyond IndexError is raised here.
    void Put(IndexedReport&& report);
    // Waits until every report handed over is stored.
    void Finish();

private:
    struct Slot {
        IndexedReport report;
        bool done = false;
        std::optional<std::string> error;
    };

    void Write(IndexStore& writer);
    // Tells the caller of the reports done at the front, in order; holds the lock.
    void HandOn(std::unique_lock<std::mutex>& lock);

    std::vector<std::unique_ptr<IndexStore>> m_writers;
    Stored m_stored;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::shared_ptr<Slot>> m_order;   // every report not yet handed on, in order
    std::deque<std::shared_ptr<Slot>> m_waiting; // those no writer has taken yet
    bool m_closing = false;
    std::exception_ptr m_failure;
    std::vector<std::thread> m_threads;
};

} // namespace archive
