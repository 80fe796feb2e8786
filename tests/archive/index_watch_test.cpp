// qrptool index --watch as a user runs it (or its user service does): a real
// qrptool process watching folders, reports written, moved in and removed
// there, and qrptool search finding each change; SIGTERM ends it cleanly.
// Without folders named it watches the folders chosen in the viewer, and
// takes a new choice as the list changes.
#include "tests/archive/archive_fixtures.h"
#include "tests/support/qrp_builder.h"
#include "tests/tools/tool_runner.h"

#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;
using qrvtest::TempFolder;

class IndexWatch : public testing::Test {
protected:
    TempFolder folder;
    std::string db = folder.File("index.sqlite");
    QProcess watcher;

    void SetUp() override {
        fs::create_directories(folder.File("archive"));
        fs::create_directories(folder.File("elsewhere"));
        fs::create_directories(folder.File("config"));
    }
    void TearDown() override {
        if (watcher.state() != QProcess::NotRunning) {
            watcher.kill();
            watcher.waitForFinished(5000);
        }
    }

    void StartWatching(const QStringList& folders) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(folder.File("config")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        watcher.setProcessEnvironment(environment);
        watcher.start(QStringLiteral(QRPTOOL_PATH),
                      QStringList{QStringLiteral("index"), QStringLiteral("--watch"), QStringLiteral("--db"),
                                  QString::fromStdString(db)} +
                          folders);
        ASSERT_TRUE(watcher.waitForStarted());
        // The first run is over when its summary is printed.
        QByteArray said;
        ASSERT_TRUE(WaitUntil([&] {
            watcher.waitForReadyRead(100);
            said += watcher.readAllStandardOutput();
            return said.contains("\n");
        })) << said.toStdString();
    }

    // Polls until done() holds; false after 20 s.
    static bool WaitUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end) {
            if (done())
                return true;
            QThread::msleep(100);
        }
        return false;
    }

    bool Found(const std::string& word, const std::string& file) {
        const tooltest::ToolRun run = tooltest::RunQrptool(folder.Path(), "search --db '" + db + "' " + word);
        return run.out.find(file) != std::string::npos;
    }

    void WriteReport(const std::string& name, const std::string& word) {
        qrvtest::WriteFile(name, archivetest::TextReport({{"Ledger " + word}}));
    }
};

TEST_F(IndexWatch, FindsReportsWrittenMovedInAndRemoved) {
    StartWatching({QString::fromStdString(folder.File("archive"))});
    WriteReport(folder.File("archive/written.qrp"), "walrus");
    EXPECT_TRUE(WaitUntil([&] { return Found("walrus", "written.qrp"); }));

    // Into a folder made after the watch began.
    fs::create_directories(folder.File("archive/2027/01"));
    WriteReport(folder.File("archive/2027/01/deep.qrp"), "narwhal");
    EXPECT_TRUE(WaitUntil([&] { return Found("narwhal", "deep.qrp"); }));

    WriteReport(folder.File("elsewhere/moved.qrp"), "penguin");
    fs::rename(folder.File("elsewhere/moved.qrp"), folder.File("archive/moved.qrp"));
    EXPECT_TRUE(WaitUntil([&] { return Found("penguin", "moved.qrp"); }));

    fs::remove(folder.File("archive/written.qrp"));
    EXPECT_TRUE(WaitUntil([&] { return !Found("walrus", "written.qrp"); }));

    ::kill(pid_t(watcher.processId()), SIGTERM);
    ASSERT_TRUE(watcher.waitForFinished(10000));
    EXPECT_EQ(watcher.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(watcher.exitCode(), 0);
}

TEST_F(IndexWatch, WithoutFoldersWatchesTheChosenOnesAndTheirChanges) {
    const std::string list = folder.File("config/corvanta/archive-folders");
    fs::create_directories(folder.File("config/corvanta"));
    qrvtest::WriteFile(list, {});
    std::string chosen = folder.File("archive") + "\n";
    qrvtest::WriteFile(list, std::vector<uint8_t>(chosen.begin(), chosen.end()));
    StartWatching({});
    WriteReport(folder.File("archive/first.qrp"), "walrus");
    EXPECT_TRUE(WaitUntil([&] { return Found("walrus", "first.qrp"); }));

    chosen += folder.File("elsewhere") + "\n";
    qrvtest::WriteFile(list + ".new", std::vector<uint8_t>(chosen.begin(), chosen.end()));
    fs::rename(list + ".new", list);
    WriteReport(folder.File("elsewhere/second.qrp"), "penguin");
    EXPECT_TRUE(WaitUntil([&] { return Found("penguin", "second.qrp"); }));
}

} // namespace
