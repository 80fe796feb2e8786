/*
 * Turns physical memory and image size into byte figures whose quotient limits a worker count.
 */
#include "tools/worker_budget.h"

#include <algorithm>
#include <unistd.h>

namespace qrptool {

namespace {

constexpr int64_t WorkerOverheadBytes = int64_t(64) << 20;

} // namespace

int64_t MemoryBudgetBytes() {
    long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGESIZE);
    // sysconf returns -1 on failure, hence the 1 GiB fallback.
    return pages > 0 && pageSize > 0 ? int64_t(pages) * pageSize / 2 : int64_t(1) << 30;
}

int64_t WorkerBytes(int64_t imagePixels) {
    // The image, and a quarter more for its PNG encoding.
    return WorkerOverheadBytes + std::max<int64_t>(imagePixels, 0) * 5;
}

int CapWorkers(int requested, int cores, int64_t budgetBytes, int64_t workerBytes) {
    // Rounds down: 1 GiB at 104 MiB each fits 9; a zero quotient still yields one worker below.
    int64_t fit = workerBytes > 0 ? budgetBytes / workerBytes : requested;
    return int(std::max<int64_t>(1, std::min<int64_t>({requested, std::max(cores, 1), fit})));
}

} // namespace qrptool
