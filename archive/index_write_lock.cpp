/*
 * Takes an exclusive flock on a lock file, trying again until it is granted, the stop flag is set
 * or an error ends the wait; the object then keeps the descriptor, and with it the lock, until it
 * is destroyed.
 */
#include "archive/index_write_lock.h"

#include "archive/index_store.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace archive {

namespace {
constexpr auto RetryPause = std::chrono::milliseconds(100);
} // namespace

IndexWriteLock::IndexWriteLock(const std::string& lockFile, const std::string& index, const WriteWait& wait) {
    m_fd = open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        // Kept first, since the calls that build the message may change errno.
        const int number = errno;
        throw IndexError(index,
                         "cannot open the index's write lock " + lockFile + ": " + std::strerror(number),
                         FailureOfErrno(number, IndexFailure::CannotOpen));
    }
    for (bool told = false;;) {
        if (flock(m_fd, LOCK_EX | LOCK_NB) == 0)
            return;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK) {
            const int number = errno;
            // A constructor that throws gets no destructor call, so the descriptor has to be
            // closed here.
            close(m_fd);
            throw IndexError(index,
                             std::string("cannot lock the index for writing: ") + std::strerror(number),
                             FailureOfErrno(number, IndexFailure::CannotOpen));
        }
        // Without a stop flag the first refusal raises Busy; with one, the flag is looked at again
        // after each pause.
        if (!wait.stop || *wait.stop) {
            close(m_fd);
            throw IndexError(index, "another qrptool index is writing this index", IndexFailure::Busy);
        }
        if (!told && wait.waiting)
            wait.waiting(index);
        told = true;
        std::this_thread::sleep_for(RetryPause);
    }
}

IndexWriteLock::~IndexWriteLock() {
    close(m_fd); // lets the lock go
}

} // namespace archive
