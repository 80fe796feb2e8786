#include "archive/parallel_for.h"

#include <algorithm>
#include <cstdint>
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

} // namespace archive
