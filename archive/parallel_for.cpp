/*
 * Shares indexes among threads through one atomic counter, so a thread that finishes early simply
 * takes the next. ParallelFor joins its threads before it returns, which lets them use its locals
 * by reference. Its task must not throw, since an exception leaving a started thread ends the
 * program; ParallelForAll catches inside the task instead.
 */
#include "archive/parallel_for.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace archive {

void ParallelFor(size_t count, int workers, const std::atomic<bool>& stop,
                 const std::function<void(size_t)>& task) {
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t index = next++; index < count && !stop; index = next++)
            task(index);
    };
    std::vector<std::thread> threads;
    for (int i = 1; i < std::min<int64_t>(workers, int64_t(count)); ++i) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break; // no more threads to be had: those started share the work
        }
    }
    work();
    for (auto& thread : threads)
        thread.join();
}

void ParallelForAll(size_t count, int workers, const std::function<void(size_t)>& task) {
    std::vector<std::exception_ptr> failures(count);
    const std::atomic<bool> never{false};
    ParallelFor(count, workers, never, [&](size_t index) {
        try {
            task(index);
        } catch (...) {
            // Each index has its own slot, so the threads need no lock here.
            failures[index] = std::current_exception();
        }
    });
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

} // namespace archive
