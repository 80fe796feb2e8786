#pragma once

// Sharing a loop's work among threads: the searches of the Xapian shards, a
// PostgreSQL search's connections, the walk of many folders.

#include <atomic>
#include <cstddef>
#include <functional>

namespace archive {

// Calls task(index) for every index in [0, count) on `workers` threads,
// the calling one among them (fewer when no more threads can be started);
// stops handing out indexes when stop is set.
void ParallelFor(size_t count, int workers, const std::atomic<bool>& stop,
                 const std::function<void(size_t)>& task);
// As ParallelFor, never stopped: every index is done, and once all are, the
// first failure (by index) of task is raised.
void ParallelForAll(size_t count, int workers, const std::function<void(size_t)>& task);

} // namespace archive
