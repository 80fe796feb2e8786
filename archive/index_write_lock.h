#pragma once

// One run at a time writes an index kept in files: a run that writes holds
// the index's write lock (a lock on a file in the index's folder, which the
// kernel lets go when the process ends, however it ends) for as long as it
// writes, and a second run waits for it, saying so, until the lock is free
// or the run is stopped.

#include <atomic>
#include <functional>
#include <string>

namespace archive {

// How a run that would write waits for another one writing the same index.
struct WriteWait {
    // Told once, with the index's name, when another run is writing it.
    std::function<void(const std::string& index)> waiting;
    // Set: the run stops waiting. Without it a run does not wait at all.
    const std::atomic<bool>* stop = nullptr;
};

class IndexWriteLock {
public:
    // Takes the lock held in lockFile (made when missing) for the index
    // named index, waiting as wait says. Raises IndexError (Busy when the
    // run does not wait or was stopped waiting).
    IndexWriteLock(const std::string& lockFile, const std::string& index, const WriteWait& wait);
    ~IndexWriteLock();
    IndexWriteLock(const IndexWriteLock&) = delete;
    IndexWriteLock& operator=(const IndexWriteLock&) = delete;

private:
    int m_fd = -1;
};

} // namespace archive
