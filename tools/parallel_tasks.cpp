/*
 * Deals out task numbers from one shared atomic counter, so a worker that finishes early takes the
 * next, while the calling thread redraws the bar every 100 ms from progress.done.
 */
#include "tools/parallel_tasks.h"

#include "tools/progress_bar.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace qrptool {

void RunTasks(int count, int workers, TaskProgress& progress, const std::function<void(int, int)>& task) {
    std::atomic<int> next{0};
    std::mutex mutex;
    std::condition_variable finished;
    // Eight workers for 3 tasks start 3 threads; no tasks still start one.
    int running = std::clamp(workers, 1, std::max(count, 1));
    std::vector<std::thread> threads;
    for (int worker = 0, started = running; worker < started; ++worker)
        threads.emplace_back([&, worker] {
            for (int index = next++; index < count; index = next++)
                task(index, worker);
            // The count changes under the waiter's mutex, so the last notification cannot be
            // missed.
            std::lock_guard lock(mutex);
            --running;
            finished.notify_all();
        });
    ProgressBar bar(progress.total);
    std::unique_lock lock(mutex);
    while (!finished.wait_for(lock, std::chrono::milliseconds(100), [&] { return running == 0; }))
        bar.Show(progress.done);
    lock.unlock();
    for (auto& thread : threads)
        thread.join();
}

} // namespace qrptool
