// The number of render workers: capped by the request, the cores and the
// memory budget at what one worker may take.

#include "tests/support/row_name.h"
#include "tools/worker_budget.h"

#include <gtest/gtest.h>

using namespace qrptool;

namespace {

constexpr int64_t MB = int64_t(1) << 20;
constexpr int64_t GB = int64_t(1) << 30;

struct CapCase {
    const char* name;
    int requested, cores;
    int64_t budget, worker;
    int workers;
};

QRV_ROW_PRINTS_NAME(CapCase)

class WorkerCap : public ::testing::TestWithParam<CapCase> {};

TEST_P(WorkerCap, FollowsTheRequestTheCoresAndTheBudget) {
    const auto& c = GetParam();
    EXPECT_EQ(CapWorkers(c.requested, c.cores, c.budget, c.worker), c.workers);
}

INSTANTIATE_TEST_SUITE_P(
    Tool, WorkerCap,
    ::testing::Values(CapCase{"asRequested", 2, 8, 16 * GB, 100 * MB, 2},
                      CapCase{"noMoreThanTheCores", 256, 4, 64 * GB, 100 * MB, 4},
                      // Eight PNG workers at 2,400 dpi would need about 6 GB.
                      CapCase{"budgetHoldsFewer", 8, 8, 4 * GB, WorkerBytes(150'000'000), 5},
                      CapCase{"budgetHoldsNoneStillOne", 8, 8, 512 * MB, WorkerBytes(200'000'000), 1},
                      CapCase{"unknownCoresCountAsOne", 4, 0, 16 * GB, 100 * MB, 1}),
    [](const auto& info) { return info.param.name; });

TEST(WorkerCap, AWorkerTakesItsImageAndMore) {
    EXPECT_GT(WorkerBytes(150'000'000), int64_t(150'000'000) * 4);
    EXPECT_LT(WorkerBytes(0), 100 * MB);
    EXPECT_GT(MemoryBudgetBytes(), 0);
}

} // namespace
