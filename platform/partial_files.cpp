/*
 * Keeps a fixed table of paths that a signal handler deletes before the process ends. Add claims a
 * slot, fills it and publishes it; Remove frees it. The atomic state of each slot is all that
 * orders these threads and the handler, which may take no lock.
 */
#include "platform/partial_files.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <mutex>
#include <unistd.h>

namespace platform {

namespace {

// Enough for one output per render worker and then some.
constexpr int Slots = 512;
constexpr int EndingSignals[] = {SIGTERM, SIGINT, SIGHUP};

// A slot goes from Free through Changing to Listed and back to Free; the static table starts
// zeroed, which is Free.
enum SlotState : int { Free, Changing, Listed };

// Fixed storage, so that the handler reads it without allocating or locking.
char g_paths[Slots][PATH_MAX];
std::atomic<int> g_states[Slots];

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the slots");

void RemoveListedAndRaise(int signal) {
    const int savedErrno = errno;
    for (int i = 0; i < Slots; ++i)
        if (g_states[i].load(std::memory_order_acquire) == Listed)
            ::unlink(g_paths[i]);
    errno = savedErrno;
    // The handler was installed with SA_RESETHAND: the default action is back.
    ::raise(signal);
}

void InstallHandler() {
    for (int signal : EndingSignals) {
        struct sigaction current {};
        // With SA_SIGINFO set the handler is not in sa_handler, so the flag is tested as well.
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL ||
            (current.sa_flags & SA_SIGINFO))
            continue;
        struct sigaction action {};
        action.sa_handler = RemoveListedAndRaise;
        sigemptyset(&action.sa_mask);
        // Blocks all three signals while the handler runs: another cannot interrupt the removal,
        // and the one it raises waits until it returns.
        for (int other : EndingSignals)
            sigaddset(&action.sa_mask, other);
        action.sa_flags = SA_RESETHAND;
        ::sigaction(signal, &action, nullptr);
    }
}

} // namespace

namespace PartialFiles {

int Add(const char* path) {
    static std::once_flag installed;
    std::call_once(installed, InstallHandler);
    const size_t length = std::strlen(path);
    if (length >= PATH_MAX)
        return -1;
    for (int i = 0; i < Slots; ++i) {
        int expected = Free;
        // Only one thread can win the slot, and the handler skips it while the path is being
        // copied.
        if (!g_states[i].compare_exchange_strong(expected, Changing, std::memory_order_acquire))
            continue;
        std::memcpy(g_paths[i], path, length + 1);
        // Pairs with the handler's acquire load: whoever sees Listed also sees the whole path.
        g_states[i].store(Listed, std::memory_order_release);
        return i;
    }
    return -1;
}

void Remove(int slot) {
    if (slot < 0 || slot >= Slots)
        return;
    g_states[slot].store(Free, std::memory_order_release);
}

} // namespace PartialFiles

} // namespace platform
