// qrptool stopped by a signal while it writes, and qrptool meeting a full
// temporary folder: nothing it made is left behind (neither the hidden
// partial output next to OUT nor the page stream's spill file), and the
// message names the temporary file and the reason. A preloaded library
// (io_fault_shim.cpp) holds the process in fsync, with the output complete
// but not yet renamed into place, or fails its writes to the temporary folder.

#include "tests/support/emf_builder.h"
#include "tests/support/qrp_builder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <tuple>
#include <unistd.h>

using namespace platform;
using namespace emf;

extern char** environ;

namespace {

using namespace qrvtest;
using Bytes = std::vector<uint8_t>;

// Four pages of 60,000 patterned bytes: more than the page stream keeps in
// memory, so pack, unpack and salvage spill to the temporary folder.
Bytes BigReport(bool compress) {
    QrpRecipe recipe;
    for (uint32_t i = 0; i < 4; ++i) {
        EmfRecipe page;
        page.payload = PatternBytes(60000, i);
        recipe.pages.push_back(BuildEmf(page));
    }
    recipe.compress = compress;
    recipe.compressedFlag = compress ? 1 : 0;
    return BuildQrp(recipe);
}

// Every name in folder, hidden ones included.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* entry = ::readdir(dir))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names.push_back(entry->d_name);
        ::closedir(dir);
    }
    return names;
}

// A folder for the run, a private temporary folder, and the shim's settings.
class ToolProcess {
public:
    ToolProcess() {
        ::mkdir(Work().c_str(), 0755);
        ::mkdir(Temporary().c_str(), 0755);
        m_env = {"LD_PRELOAD=" IO_SHIM_PATH, "TMPDIR=" + Temporary(),
                 std::string("ASAN_OPTIONS=") +
                     (std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "") +
                     ":verify_asan_link_order=0"};
    }
    std::string Work() const { return m_tmp.File("work"); }
    std::string Temporary() const { return m_tmp.File("tmp"); }
    std::string Marker() const { return m_tmp.File("in-fsync"); }
    void AddEnvironment(const std::string& setting) { m_env.push_back(setting); }

    // Starts "qrptool ARGS" in Work() with stderr in m_tmp/err and the
    // ending signals as a terminal's foreground process has them.
    pid_t Start(const std::vector<std::string>& args) {
        std::vector<std::string> words = {QRPTOOL_PATH};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv, envp;
        for (auto& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        // The run's own settings replace inherited ones of the same name:
        // getenv() finds the first, so a duplicate would be ignored.
        auto setHere = [this](std::string_view inherited) {
            for (const auto& setting : m_env)
                if (inherited.substr(0, setting.find('=') + 1) == setting.substr(0, setting.find('=') + 1))
                    return true;
            return false;
        };
        for (char** at = environ; *at; ++at)
            if (!setHere(*at))
                envp.push_back(*at);
        for (auto& setting : m_env)
            envp.push_back(setting.data());
        envp.push_back(nullptr);
        std::string work = Work(), err = m_tmp.File("err");
        pid_t pid = ::fork();
        if (pid == 0) {
            int null = ::open("/dev/null", O_RDWR);
            int errFile = ::open(err.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
            if (::chdir(work.c_str()) != 0 || null < 0 || errFile < 0)
                ::_exit(126);
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(errFile, 2);
            for (int signal : {SIGTERM, SIGINT, SIGHUP})
                ::signal(signal, SIG_DFL);
            sigset_t none;
            sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        return pid;
    }
    std::string Errors() const {
        Bytes bytes = ReadFile(m_tmp.File("err"));
        return std::string(bytes.begin(), bytes.end());
    }
    bool WaitForMarker() const {
        for (int i = 0; i < 6000; ++i) {
            if (::access(Marker().c_str(), F_OK) == 0)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

private:
    TempFolder m_tmp;
    std::vector<std::string> m_env;
};

int WaitFor(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

using InterruptCase = std::tuple<const char*, int>; // command, signal

class Interrupted : public ::testing::TestWithParam<InterruptCase> {};

// A command ended by SIGTERM, SIGINT or SIGHUP while its output is written
// leaves the folder of OUT and the temporary folder as they were, and ends
// as the signal ends a process.
TEST_P(Interrupted, LeavesNothingBehind) {
    const auto [command, signal] = GetParam();
    ToolProcess tool;
    tool.AddEnvironment("QRVTEST_HOLD_IN_FSYNC=" + tool.Marker());
    WriteFile(tool.Work() + "/in.qrp", BigReport(std::string(command) == "unpack"));
    pid_t pid = tool.Start({command, "in.qrp", "out.qrp"});
    ASSERT_TRUE(tool.WaitForMarker()) << tool.Errors();
    ::kill(pid, signal);
    int status = WaitFor(pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_EQ(Entries(tool.Work()), std::vector<std::string>{"in.qrp"});
    EXPECT_EQ(Entries(tool.Temporary()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Tool, Interrupted,
                         ::testing::Combine(::testing::Values("pack", "unpack", "copy", "salvage"),
                                            ::testing::Values(SIGTERM, SIGINT, SIGHUP)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) + "_" +
                                    sigabbrev_np(std::get<1>(info.param));
                         });

// SIGKILL cannot be caught: the spill file is gone all the same, since its
// name is removed as soon as it is open.
TEST(Killed, LeavesNoSpillFile) {
    ToolProcess tool;
    tool.AddEnvironment("QRVTEST_HOLD_IN_FSYNC=" + tool.Marker());
    WriteFile(tool.Work() + "/in.qrp", BigReport(false));
    pid_t pid = tool.Start({"pack", "in.qrp", "out.qrp"});
    ASSERT_TRUE(tool.WaitForMarker()) << tool.Errors();
    ::kill(pid, SIGKILL);
    WaitFor(pid);
    EXPECT_EQ(Entries(tool.Temporary()), std::vector<std::string>{});
}

TEST(FullTemporaryFolder, NamesTheTemporaryFileAndTheReason) {
    ToolProcess tool;
    tool.AddEnvironment("QRVTEST_FULL_FOLDER=" + tool.Temporary());
    WriteFile(tool.Work() + "/in.qrp", BigReport(false));
    int status = WaitFor(tool.Start({"pack", "in.qrp", "out.qrp"}));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::string err = tool.Errors();
    std::string start = "qrptool: out.qrp: Cannot write temporary file " + tool.Temporary() + "/QRP";
    std::string end = " (no space left on device)\n";
    EXPECT_EQ(err.substr(0, start.size()), start) << err;
    EXPECT_TRUE(err.size() > end.size() && err.substr(err.size() - end.size()) == end) << err;
    EXPECT_EQ(Entries(tool.Work()), std::vector<std::string>{"in.qrp"});
    EXPECT_EQ(Entries(tool.Temporary()), std::vector<std::string>{});
}

} // namespace
