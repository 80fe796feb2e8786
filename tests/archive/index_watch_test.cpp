// qrptool index --watch as a user runs it (or its user service does): a real
// qrptool process watching folders, reports written, moved in and removed
// there, and qrptool search finding each change; SIGTERM ends it cleanly.
// Without folders named it watches the folders chosen in the viewer, and
// takes a new choice as the list changes. Between its runs another qrptool
// index may write the index; a run that finds another writing a Xapian
// index waits for it, saying so, until Ctrl+C.
#include "tests/archive/archive_fixtures.h"
#include "tests/support/qrp_builder.h"
#include "tests/tools/tool_runner.h"

#include <QProcess>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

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

    // Starts "qrptool index [OPTIONS] --db DB FOLDERS".
    void StartIndexing(QProcess& run, const QStringList& options, const QStringList& folders) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(folder.File("config")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        run.setProcessEnvironment(environment);
        run.start(QStringLiteral(QRPTOOL_PATH),
                  QStringList{QStringLiteral("index")} + options +
                      QStringList{QStringLiteral("--db"), QString::fromStdString(db)} + folders);
        ASSERT_TRUE(run.waitForStarted());
    }

    void StartWatching(const QStringList& folders) {
        StartIndexing(watcher, {QStringLiteral("--watch")}, folders);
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

namespace {

// The same on a Xapian index, which takes one writer at a time.
class SecondWriter : public IndexWatch {
protected:
    SecondWriter() { db = folder.File("index.xapian"); }

    QString Archive() { return QString::fromStdString(folder.File("archive")); }

    // Whether a run other than this process holds the index's write lock.
    bool WriteLockHeld() {
        const int fd = open((db + "/corvanta-index.lock").c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool held = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        close(fd);
        return held;
    }

    // Sends a signal to the run while it runs (a pid of 0 would signal the
    // test's own process group).
    static void Signal(QProcess& run, int signal) {
        ASSERT_NE(run.state(), QProcess::NotRunning);
        ASSERT_GT(run.processId(), 0);
        ASSERT_EQ(::kill(pid_t(run.processId()), signal), 0);
    }

    // Reads the run's stderr until it says it waits for another run.
    bool SaysItWaits(QProcess& run, QByteArray& said) {
        return WaitUntil([&] {
            run.waitForReadyRead(100);
            said += run.readAllStandardError();
            return said.contains("qrptool: waiting for another qrptool index to finish with " +
                                 QByteArray(db.c_str()) + "\n");
        });
    }
};

// The watch holds the index only while it indexes: a run between its runs
// writes the index without waiting.
TEST_F(SecondWriter, RunsWhileTheWatchWaitsForChanges) {
    WriteReport(folder.File("archive/first.qrp"), "walrus");
    StartWatching({Archive()});
    WriteReport(folder.File("elsewhere/second.qrp"), "penguin");
    const tooltest::ToolRun run =
        tooltest::RunQrptool(folder.Path(), "index --db '" + db + "' '" + folder.File("archive") + "' '" +
                                                folder.File("elsewhere") + "'");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(Found("penguin", "second.qrp"));
}

// A run that finds another writing the index waits for it, saying so, and
// then indexes; Ctrl+C ends a wait. The first run is held still (SIGSTOP)
// while it holds the index.
TEST_F(SecondWriter, WaitsForTheRunWritingTheIndexUntilCtrlC) {
    const std::vector<archivetest::PageLines> pages(20, {"Ledger walrus"});
    for (int report = 0; report < 300; ++report)
        qrvtest::WriteFile(folder.File("archive/r" + std::to_string(report) + ".qrp"),
                           archivetest::TextReport(pages));
    QProcess first;
    StartIndexing(first, {QStringLiteral("-j"), QStringLiteral("1")}, {Archive()});
    while (!WriteLockHeld() && first.state() != QProcess::NotRunning)
        first.waitForFinished(1);
    ASSERT_NE(first.state(), QProcess::NotRunning) << "the first run ended without holding the index";
    Signal(first, SIGSTOP);
    ASSERT_TRUE(WriteLockHeld()) << "the first run ended before it could be held still";

    QProcess stopped;
    StartIndexing(stopped, {}, {Archive()});
    QByteArray said;
    EXPECT_TRUE(SaysItWaits(stopped, said)) << said.toStdString();
    EXPECT_FALSE(stopped.waitForFinished(500));
    Signal(stopped, SIGINT);
    EXPECT_TRUE(stopped.waitForFinished(5000));
    said += stopped.readAllStandardError();
    EXPECT_NE(stopped.exitCode(), 0);
    EXPECT_TRUE(said.contains(": another qrptool index is writing this index\n")) << said.toStdString();

    QProcess second;
    StartIndexing(second, {}, {Archive()});
    said.clear();
    EXPECT_TRUE(SaysItWaits(second, said)) << said.toStdString();
    Signal(first, SIGCONT);
    ASSERT_TRUE(first.waitForFinished(60000));
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_TRUE(second.readAllStandardOutput().contains("300 unchanged"));
}

} // namespace
