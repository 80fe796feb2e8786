// Walking the folders given to the index: links followed, each folder walked
// once, loops and unreadable folders reported while the walk goes on, and
// paths made absolute as the index keys them.

#include "archive/folder_walk.h"
#include "tests/support/qrp_builder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace archive;

namespace {

namespace fs = std::filesystem;
using qrvtest::TempFolder;

// The path must lie below root; the + 1 drops the slash after it.
std::string Relative(const std::string& path, const TempFolder& root) {
    return path.substr(root.Path().size() + 1);
}

// Joins the paths in the order the walk returned them, without sorting, so the tests also fix that
// order.
std::string Names(const FolderWalk& walk, const TempFolder& root) {
    std::string names;
    for (const FoundFile& file : walk.files)
        names += (names.empty() ? "" : " ") + Relative(file.path, root);
    return names;
}

void Touch(const std::string& path) {
    qrvtest::WriteFile(path, {'x'});
}

// The files of b appear under a/to-b because the walk reaches the link in a before b itself, and b
// is then not walked again. Only folders are held to one visit: alias.qrp is listed beside its
// target two.dat. From a/deep the link ../.. leads to the root, which is still being walked, hence
// the loop.
TEST(FolderWalk, FollowsLinksOnceAndReportsLoops) {
    TempFolder root;
    fs::create_directories(root.File("a/deep"));
    fs::create_directories(root.File("b"));
    Touch(root.File("a/deep/one.qrp"));
    Touch(root.File("b/two.dat"));
    fs::create_directory_symlink("../b", root.File("a/to-b"));     // b reached twice: walked once
    fs::create_directory_symlink("../..", root.File("a/deep/up")); // leads back above itself
    fs::create_symlink("missing", root.File("b/dangling"));        // nothing to index, nothing to say
    fs::create_symlink("two.dat", root.File("b/alias.qrp"));       // a link to a file is a file
    std::atomic<bool> stop{false};
    FolderWalk walk = WalkFolders({root.Path()}, stop);
    EXPECT_EQ(Names(walk, root), "a/deep/one.qrp a/to-b/alias.qrp a/to-b/two.dat");
    ASSERT_EQ(walk.problems.size(), 1u);
    EXPECT_EQ(Relative(walk.problems[0].path, root), "a/deep/up");
    EXPECT_EQ(walk.problems[0].message, "symlink loop: leads back to " + root.Path());
    EXPECT_TRUE(walk.unreadFolders.empty());
}

// A root may be a file, which then is the only entry of the walk.
TEST(FolderWalk, StampsTellAChangedFile) {
    TempFolder root;
    qrvtest::WriteFile(root.File("r.qrp"), {1, 2, 3});
    std::atomic<bool> stop{false};
    FileStamp before = WalkFolders({root.File("r.qrp")}, stop).files.at(0).stamp;
    EXPECT_EQ(before.size, 3);
    // UTIME_OMIT leaves the access time alone. The size stays 3, so only the modification time can
    // make the stamps differ.
    struct timespec times[2] = {{0, UTIME_OMIT}, {1'700'000'000, 5}};
    ASSERT_EQ(utimensat(AT_FDCWD, root.File("r.qrp").c_str(), times, 0), 0);
    FileStamp after = WalkFolders({root.File("r.qrp")}, stop).files.at(0).stamp;
    // 1,700,000,000 seconds and 5 nanoseconds as one count of nanoseconds; the final 5 shows that
    // nothing is rounded away.
    EXPECT_EQ(after.modifiedNs, 1'700'000'000'000'000'005);
    EXPECT_NE(before, after);
}

TEST(FolderWalk, AMissingRootIsReported) {
    TempFolder root;
    std::atomic<bool> stop{false};
    FolderWalk walk = WalkFolders({root.File("nowhere")}, stop);
    EXPECT_TRUE(walk.files.empty());
    ASSERT_EQ(walk.problems.size(), 1u);
    EXPECT_EQ(walk.problems[0].message, "No such file or directory (what was indexed there stays indexed)");
    EXPECT_EQ(walk.unreadFolders, std::vector<std::string>{root.File("nowhere")});
}

// Root reads every folder, so the walk runs in a child that has given up its
// privileges; the child's status says whether it saw what it should.
TEST(FolderWalk, AnUnreadableFolderIsReportedAndTheRestWalked) {
    TempFolder root;
    fs::create_directories(root.File("open"));
    fs::create_directories(root.File("shut"));
    Touch(root.File("open/a.qrp"));
    Touch(root.File("shut/b.qrp"));
    // The other user must be able to enter the root, while mode 0 on shut keeps out even its
    // owner, so the test works for ordinary users too.
    chmod(root.Path().c_str(), 0755);
    chmod(root.File("shut").c_str(), 0);
    const passwd* nobody = getpwnam("nobody");
    if (geteuid() == 0 && !nobody)
        GTEST_SKIP() << "running as root with no user nobody to walk as";
    // Failed expectations in the child would not reach the parent's test result, so the child
    // answers by exit status: 0 as expected, 1 for a different walk, 2 when it could not change
    // user. Using _exit also keeps it from running the destructor of root, which belongs to the
    // parent.
    pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && setuid(nobody->pw_uid) != 0)
            _exit(2);
        std::atomic<bool> stop{false};
        FolderWalk walk = WalkFolders({root.Path()}, stop);
        bool seen = Names(walk, root) == "open/a.qrp" && walk.problems.size() == 1 &&
                    walk.problems[0].message == "cannot read the folder: Permission denied" &&
                    walk.unreadFolders == std::vector<std::string>{root.File("shut")};
        _exit(seen ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Without this an ordinary user could not list or delete what is in shut.
    chmod(root.File("shut").c_str(), 0755);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

struct PathCase {
    const char* path;
    const char* absolute;
};

class AbsolutePaths : public testing::TestWithParam<PathCase> {};

// The path is worked on as text: ".." removes the name before it, even if that name were a link,
// and at the top it has nothing to remove, so "/../.." gives "/".
TEST_P(AbsolutePaths, AreNormalisedWithoutResolvingLinks) {
    EXPECT_EQ(AbsolutePath(GetParam().path), GetParam().absolute);
}

INSTANTIATE_TEST_SUITE_P(Paths, AbsolutePaths,
                         testing::Values(PathCase{"/a/b", "/a/b"}, PathCase{"/a//b/./c/", "/a/b/c"},
                                         PathCase{"/a/b/../c", "/a/c"}, PathCase{"/../..", "/"},
                                         PathCase{"/", "/"}));

TEST(AbsolutePaths, RelativeOnesStartAtTheCurrentFolder) {
    // With a null buffer getcwd allocates the result, which is why it is freed below.
    char* cwd = getcwd(nullptr, 0);
    EXPECT_EQ(AbsolutePath("x/./y"), AbsolutePath(std::string(cwd) + "/x/y"));
    std::free(cwd);
    // A path counts as under itself, and the match must end at a slash: "/a/bc" begins with "/a/b"
    // but is not in it. The root needs care because it already ends in a slash.
    EXPECT_TRUE(IsUnder("/a/b/c", "/a/b"));
    EXPECT_TRUE(IsUnder("/a/b", "/a/b"));
    EXPECT_FALSE(IsUnder("/a/bc", "/a/b"));
    EXPECT_TRUE(IsUnder("/x", "/"));
}

} // namespace
