// Storing reports on several writers at once: the caller hears of each
// report in the order it handed them over, a report the store refuses is
// named with the store's message while the others are stored, and a failure
// beyond the store reaches the caller.

#include "archive/parallel_storing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

using namespace archive;

namespace {

// Stores nothing but the paths it was given; "slow" reports take a while,
// "refused" ones fail as a store fails, "broken" ones fail as a bug does.
class PathWriter : public IndexStore {
public:
    PathWriter(std::mutex& mutex, std::set<std::string>& stored) : m_mutex(mutex), m_stored(stored) {}

    std::string Name() const override { return "paths"; }
    const std::string& Machine() const override { return m_machine; }
    std::map<std::string, FileStamp> KnownReports() override { return {}; }
    void PutReport(const IndexedReport& report) override {
        if (report.path.find("slow") != std::string::npos)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (report.path.find("refused") != std::string::npos)
            throw IndexError("paths: " + report.path + " refused");
        if (report.path.find("broken") != std::string::npos)
            throw std::logic_error("broken");
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stored.insert(report.path);
    }
    void RemoveReport(const std::string&) override {}
    std::vector<SearchHit> Search(const QueryNode&, int) override { return {}; }
    IndexStats Stats() override { return {}; }
    void RecordRun(const std::string&) override {}

private:
    std::string m_machine = "here";
    std::mutex& m_mutex;
    std::set<std::string>& m_stored;
};

class StoringPoolTest : public testing::Test {
protected:
    std::vector<std::unique_ptr<IndexStore>> Writers(int count) {
        std::vector<std::unique_ptr<IndexStore>> writers;
        for (int i = 0; i < count; ++i)
            writers.push_back(std::make_unique<PathWriter>(m_mutex, m_stored));
        return writers;
    }

    StoringPool::Stored Note() {
        return [this](const IndexedReport& report, const std::optional<std::string>& error) {
            m_outcomes.push_back(report.path + (error ? " (" + *error + ")" : ""));
        };
    }

    static IndexedReport Report(const std::string& path) { return {path, {}, 1, {}, {}}; }

    std::mutex m_mutex;
    std::set<std::string> m_stored;
    std::vector<std::string> m_outcomes;
};

TEST_F(StoringPoolTest, TellsOfEachReportInTheOrderHandedOver) {
    StoringPool pool(Writers(3), Note());
    for (const char* path : {"/a-slow", "/b", "/c-refused", "/d", "/e-slow", "/f"})
        pool.Put(Report(path));
    pool.Finish();
    EXPECT_EQ(m_outcomes, (std::vector<std::string>{"/a-slow", "/b", "/c-refused (paths: /c-refused refused)",
                                                    "/d", "/e-slow", "/f"}));
    EXPECT_EQ(m_stored, (std::set<std::string>{"/a-slow", "/b", "/d", "/e-slow", "/f"}));
}

TEST_F(StoringPoolTest, AFailureBeyondTheStoreReachesTheCaller) {
    StoringPool pool(Writers(2), Note());
    pool.Put(Report("/a"));
    pool.Put(Report("/b-broken"));
    EXPECT_THROW(pool.Finish(), std::logic_error);
}

} // namespace
