/*
 * Passes reports from the calling thread to writer threads and reports back in the order they
 * came. A slot stands in m_order until its outcome is handed on and in m_waiting until a writer
 * takes it; m_mutex guards both queues, and m_changed wakes either side. Call Finish before
 * destroying the pool to have everything stored.
 */
#include "archive/parallel_storing.h"

namespace archive {

StoringPool::StoringPool(std::vector<std::unique_ptr<IndexStore>> writers, Stored stored)
    : m_writers(std::move(writers)), m_stored(std::move(stored)) {
    // The threads keep references into m_writers, so that vector must not change while they run.
    for (auto& writer : m_writers)
        m_threads.emplace_back([this, &writer] { Write(*writer); });
}

StoringPool::~StoringPool() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Writers finish the report in hand and then leave, without taking those still in
        // m_waiting.
        m_closing = true;
    }
    m_changed.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

void StoringPool::Put(IndexedReport&& report) {
    std::unique_lock<std::mutex> lock(m_mutex);
    // Reports done behind a slow one wait to be handed on in order; they
    // count against the bound too.
    size_t most = 2 * m_writers.size() + 1;
    // With 2 writers at most 5 reports are in m_order. The state is checked again after each wake,
    // as any change wakes this thread.
    for (;;) {
        HandOn(lock);
        if (m_waiting.empty() && m_order.size() < most)
            break;
        m_changed.wait(lock);
    }
    auto slot = std::make_shared<Slot>();
    slot->report = std::move(report);
    m_order.push_back(slot);
    m_waiting.push_back(slot);
    m_changed.notify_all();
}

void StoringPool::Finish() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        HandOn(lock);
        if (m_order.empty())
            return;
        m_changed.wait(lock);
    }
}

void StoringPool::HandOn(std::unique_lock<std::mutex>& lock) {
    if (m_failure)
        std::rethrow_exception(m_failure);
    while (!m_order.empty() && m_order.front()->done) {
        std::shared_ptr<Slot> slot = m_order.front();
        m_order.pop_front();
        // The callback runs without the lock, so writers can go on meanwhile; the slot is already
        // off the queue.
        lock.unlock();
        m_stored(slot->report, slot->error);
        lock.lock();
    }
}

void StoringPool::Write(IndexStore& writer) {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [&] { return m_closing || !m_waiting.empty(); });
        if (m_closing)
            return;
        std::shared_ptr<Slot> slot = m_waiting.front();
        m_waiting.pop_front();
        lock.unlock();
        std::optional<std::string> error;
        std::exception_ptr failure;
        try {
            // Stored without the lock, or only one writer could work at a time. An IndexError
            // concerns this report alone; anything else is kept in m_failure and raised by HandOn
            // on the calling thread.
            writer.PutReport(slot->report);
        } catch (const IndexError& problem) {
            error = problem.what();
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        slot->done = true;
        slot->error = std::move(error);
        if (failure && !m_failure)
            m_failure = failure;
        m_changed.notify_all();
    }
}

} // namespace archive
