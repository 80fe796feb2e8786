// The slice pool the indexer and the batch render share: how reports are
// cut, every slice done once, a report handed on once all its slices are
// done, the bound on reports open at once, and a stop.

#include "document/slice_pool.h"

#include "tests/support/row_name.h"

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <stdexcept>
#include <string>

namespace {

using document::PageRange;
using document::PageSlice;
using document::SliceRule;

// Reports as page ranges with both ends included, and the slices expected from them. A range that
// ends before it begins, such as {5, 4}, is empty.
struct CutCase {
    const char* name;
    std::vector<PageRange> reports;
    SliceRule rule;
    int workers;
    const char* slices; // "report.part:first-last" joined by spaces
};

QRV_ROW_PRINTS_NAME(CutCase)

class SliceCut : public testing::TestWithParam<CutCase> {};

TEST_P(SliceCut, CutsEachReportsPagesInOrder) {
    std::string text;
    // Joins the slices in the order CutSlices returns them, so the comparison covers order and
    // numbering as well as the page bounds. Reports and parts count from 0, pages from 1.
    for (const PageSlice& s : document::CutSlices(GetParam().reports, GetParam().rule, GetParam().workers))
        text += (text.empty() ? "" : " ") + std::to_string(s.report) + "." + std::to_string(s.part) + ":" +
                std::to_string(s.first) + "-" + std::to_string(s.last);
    EXPECT_EQ(text, GetParam().slices);
}

// Seven pages cut by 3 give 1-3, 4-6 and a short last slice, 7-7.
constexpr SliceRule Fixed3{SliceRule::Cut::Fixed, 3};
// With four workers, 40 pages give four slices of 10, while 20 pages give three, of 6, 7 and 7.
constexpr SliceRule Spread8{SliceRule::Cut::Spread, 8};

// An empty report yields no slice but keeps its index, so the report after it is still number 1.
INSTANTIATE_TEST_SUITE_P(
    Rules, SliceCut,
    testing::Values(
        // Fixed slices do not depend on the workers.
        CutCase{"fixed", {{1, 7}, {4, 4}}, Fixed3, 8, "0.0:1-3 0.1:4-6 0.2:7-7 1.0:4-4"},
        // Spread: one per worker, none under the pages asked for.
        CutCase{"spreadOverWorkers", {{1, 40}}, Spread8, 4, "0.0:1-10 0.1:11-20 0.2:21-30 0.3:31-40"},
        CutCase{"spreadNoneTooShort", {{1, 20}, {1, 3}}, Spread8, 4, "0.0:1-6 0.1:7-13 0.2:14-20 1.0:1-3"},
        CutCase{"emptyRangeHasNone", {{5, 4}, {1, 1}}, Fixed3, 2, "1.0:1-1"}),
    [](const testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

TEST(SlicePool, HandsOnEachReportOnceAllItsSlicesAreDone) {
    std::vector<PageRange> reports(30, PageRange{1, 50});
    // Fifty pages cut by 4 make twelve full slices and one of 2 pages: 13 a report, 390 in all.
    auto slices = document::CutSlices(reports, {SliceRule::Cut::Fixed, 4}, 4);
    // Guards the five records below, which the work and done callbacks change from several
    // threads.
    std::mutex mutex;
    std::vector<std::set<size_t>> done(reports.size());
    std::vector<size_t> handed;
    size_t open = 0, mostOpen = 0;
    std::set<size_t> begun;
    document::SlicePool pool;
    pool.workers = 4;
    pool.maxOpenReports = 3;
    pool.work = [&](const PageSlice& slice, int worker) {
        std::lock_guard lock(mutex);
        EXPECT_TRUE(worker >= 0 && worker < 4);
        // insert gives false for a part already in the set, which means the slice was handed out
        // twice.
        EXPECT_TRUE(done[slice.report].insert(slice.part).second) << "slice done twice";
        // A report counts as open from its first slice until it is handed on. The peak is taken
        // here because this is where the number grows.
        if (begun.insert(slice.report).second)
            mostOpen = std::max(mostOpen, ++open);
    };
    pool.done = [&](size_t report) {
        std::lock_guard lock(mutex);
        // Checked at the moment of handing on: a report passed on early would have fewer than its
        // 13 parts.
        EXPECT_EQ(done[report].size(), 13u)
            << "report " << report << " handed on before its slices were done";
        handed.push_back(report);
        --open;
    };
    document::RunSlices(slices, reports.size(), pool);
    // These reads take no lock, so they rely on RunSlices returning after the last callback has
    // ended.
    EXPECT_EQ(handed.size(), reports.size());
    // With the count above, this shows that every report came exactly once: 30 calls and 30
    // different numbers.
    EXPECT_EQ(std::set<size_t>(handed.begin(), handed.end()).size(), reports.size());
    EXPECT_LE(mostOpen, 3u);
}

TEST(SlicePool, AStopBeginsNoNewSliceAndAFailureHandingOnIsRaised) {
    // One page and one slice to a report, so the first slice finished already completes a report
    // and leads to a call of done.
    std::vector<PageRange> reports(100, PageRange{1, 1});
    auto slices = document::CutSlices(reports, {SliceRule::Cut::Fixed, 1}, 2);
    std::atomic<bool> stop{false};
    std::atomic<int> worked{0};
    document::SlicePool pool;
    pool.workers = 2;
    pool.maxOpenReports = 2;
    // The pool holds a pointer, so the flag must outlive the runs. Setting it from a callback
    // takes effect during the run.
    pool.stop = &stop;
    pool.work = [&](const PageSlice&, int) { ++worked; };
    pool.done = [&](size_t) { stop = true; };
    document::RunSlices(slices, reports.size(), pool);
    // Slices already begun may still finish after the stop, so the test allows a few instead of an
    // exact number; a stop that was ignored would reach 100.
    EXPECT_LT(worked, 10);

    // The pool still points at this flag. Left set, it would stop the second run before report 5
    // is handed on.
    stop = false;
    pool.done = [&](size_t report) {
        if (report == 5)
            throw std::runtime_error("the store failed");
    };
    // The exception leaves done and must come out of RunSlices to its caller with its type kept.
    EXPECT_THROW(document::RunSlices(slices, reports.size(), pool), std::runtime_error);
}

} // namespace
