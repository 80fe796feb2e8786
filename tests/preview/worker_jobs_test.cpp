// The preview's worker jobs as the long ones use them: steps reported on the
// way come back in order and before the result; a stopped job hands over no
// more steps but still what it gives; a cancelled job, or one whose jobs object has gone,
// hands over nothing more.
#include "preview/worker_jobs.h"

#include <QTest>

#include <thread>
#include <vector>

using namespace preview;

namespace {
constexpr int Key = 7;
constexpr std::chrono::minutes Generously{1};

// Reports a step until told to stop (or, having no one to stop it, a bound),
// then gives the number of steps.
int StepUntilStopped(const std::atomic<bool>& cancel, const std::function<void(int)>& report) {
    int steps = 0;
    for (; !cancel && steps < 100000; ++steps) {
        report(steps + 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return steps;
}

// What came back to the interface thread, in order: steps, then -1 and the
// result.
struct Arrivals {
    std::vector<int> seen;
    int result = -1;
};
} // namespace

class WorkerJobsTest : public QObject {
    Q_OBJECT

private slots:
    void StepsComeInOrderBeforeTheResult() {
        Arrivals arrivals;
        WorkerJobs<int, int> jobs(
            this,
            [&](int key, int result) {
                QCOMPARE(key, Key);
                arrivals.result = result;
                arrivals.seen.push_back(-1);
            },
            [&](int, int step) { arrivals.seen.push_back(step); });
        jobs.StartReporting(Key, [](const std::atomic<bool>&, const std::function<void(int)>& report) {
            for (int step = 1; step <= 50; ++step)
                report(step);
            return 50;
        });
        QTRY_VERIFY_WITH_TIMEOUT(arrivals.result != -1, 60000);
        std::vector<int> expected;
        for (int step = 1; step <= 50; ++step)
            expected.push_back(step);
        expected.push_back(-1);
        QCOMPARE(arrivals.seen, expected);
        QVERIFY(!jobs.Running(Key));
    }

    void StoppedJobHandsOverItsEndOnly() {
        Arrivals arrivals;
        WorkerJobs<int, int> jobs(
            this, [&](int, int result) { arrivals.result = result; },
            [&](int, int step) { arrivals.seen.push_back(step); });
        const auto job = jobs.StartReporting(Key, StepUntilStopped);
        QTRY_VERIFY_WITH_TIMEOUT(!arrivals.seen.empty(), 60000);
        jobs.Stop(Key);
        const size_t stepsThen = arrivals.seen.size();
        QVERIFY(jobs.Running(Key));
        QTRY_VERIFY_WITH_TIMEOUT(arrivals.result != -1, 60000);
        QVERIFY(job->Cancelled());
        QVERIFY(arrivals.result < 100000);
        QVERIFY(arrivals.result >= int(stepsThen));
        QCOMPARE(arrivals.seen.size(), stepsThen);
        QVERIFY(!jobs.Running(Key));
    }

    void DroppedJobHandsNothingOver_data() {
        QTest::addColumn<bool>("jobsEnd");
        QTest::newRow("cancelled") << false;
        QTest::newRow("jobs gone") << true;
    }
    void DroppedJobHandsNothingOver() {
        QFETCH(bool, jobsEnd);
        Arrivals arrivals;
        auto jobs = std::make_unique<WorkerJobs<int, int>>(
            this, [&](int, int result) { arrivals.result = result; },
            [&](int, int step) { arrivals.seen.push_back(step); });
        const auto job = jobs->StartReporting(Key, StepUntilStopped);
        QTRY_VERIFY_WITH_TIMEOUT(!arrivals.seen.empty(), 60000);
        if (jobsEnd)
            jobs.reset();
        else
            jobs->Cancel(Key);
        const size_t stepsThen = arrivals.seen.size();
        QVERIFY(job->WaitEnded(Generously));
        QTest::qWait(50);
        QCOMPARE(arrivals.seen.size(), stepsThen);
        QCOMPARE(arrivals.result, -1);
    }
};

QTEST_MAIN(WorkerJobsTest)
#include "worker_jobs_test.moc"
