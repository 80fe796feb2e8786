#pragma once

// Runs numbered tasks on worker threads while the calling thread shows the
// progress; each worker takes the next task in order until none are left.

#include <atomic>
#include <cstdint>
#include <functional>

namespace qrptool {

struct TaskProgress {
    std::atomic<int64_t> done{0}; // units of work finished (pages)
    int64_t total = 0;
};

// Calls task(index, worker) for every index in [0, count) on `workers`
// threads (worker in [0, workers)), and returns when all have run.
void RunTasks(int count, int workers, TaskProgress& progress, const std::function<void(int, int)>& task);

} // namespace qrptool
