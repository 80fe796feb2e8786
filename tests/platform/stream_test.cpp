/*
 * Checks the memory and file streams, the stream that replaces a file only on Commit, and the
 * making of temporary files. The file tests work in a new folder each and compare the bytes on
 * disk before and after, read by plain C++ streams and not by the classes under test. What they
 * guard above all is the old file: a refused creation, a dropped stream or a short write must
 * leave it as it was.
 */
#include "platform/exceptions.h"
#include "platform/file_stream.h"
#include "platform/replacing_file_stream.h"
#include "platform/stream.h"
#include "platform/temp_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {

// A file that cannot be opened reads as an empty string, so a missing file shows up as a mismatch
// with the expected text.
std::string ReadWholeFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The unnamed stream is destroyed at the end of the statement, so the bytes are in the file before
// the next line of a test runs.
void WriteWholeFile(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
}

class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // An array and not a pointer to a literal, because mkdtemp writes the folder's real name
        // over the X characters.
        char pattern[] = "/tmp/qrvtestXXXXXX";
        m_dir = ::mkdtemp(pattern);
    }
    void TearDown() override { std::system(("rm -rf " + m_dir).c_str()); }
    std::string Path(const char* name) const { return m_dir + "/" + name; }
    std::string m_dir;
};

} // namespace

TEST(MemoryStream, ShortReadRaisesStreamReadError) {
    TMemoryStream stream;
    stream.WriteInt32(7);
    // Two of the 4 bytes are left from here, so asking for 4 must raise and not return a part.
    stream.SetPosition(2);
    char buffer[4];
    try {
        stream.ReadBuffer(buffer, 4);
        FAIL() << "no error";
    } catch (const EStreamError& error) {
        EXPECT_STREQ(error.what(), "Stream read error");
    }
}

TEST(MemoryStream, SeekOriginsAndSize) {
    TMemoryStream stream;
    for (int i = 0; i < 5; ++i)
        stream.WriteInt32(i);
    // Five integers of 4 bytes make 20. Four back from the end is 16, the last value, 4. Reading
    // it moves the position to 20, and 12 back from there is 8, where the value 2 is stored.
    EXPECT_EQ(stream.Size(), 20);
    EXPECT_EQ(stream.Seek(-4, soFromEnd), 16);
    EXPECT_EQ(stream.ReadInt32(), 4);
    EXPECT_EQ(stream.Seek(-12, soFromCurrent), 8);
    EXPECT_EQ(stream.ReadInt32(), 2);
}

TEST_F(TempFolder, OpenReadOfMissingFileNamesIt) {
    try {
        TFileStream::OpenRead(Path("missing.qrp"));
        FAIL() << "no error";
    } catch (const EFOpenError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot open file " + Path("missing.qrp"));
    }
}

TEST_F(TempFolder, CreatingAFileHeldOpenFailsAndLeavesItIntact) {
    WriteWholeFile(Path("report.qrp"), "original bytes");
    auto reader = TFileStream::OpenRead(Path("report.qrp"));
    // Neither way of creating the file may truncate it before finding out that a reader holds it;
    // the contents are compared right after.
    EXPECT_THROW(TFileStream::Create(Path("report.qrp")), EFCreateError);
    EXPECT_THROW(ReplacingFileStream{Path("report.qrp")}, EFCreateError);
    EXPECT_EQ(ReadWholeFile(Path("report.qrp")), "original bytes");
    // Another program may still write the file while it is open here.
    WriteWholeFile(Path("report.qrp"), "changed");
    reader.reset();
    EXPECT_NO_THROW(TFileStream::Create(Path("report.qrp")));
}

TEST_F(TempFolder, ReadOnlyStreamStoresNothing) {
    WriteWholeFile(Path("a"), "abc");
    auto reader = TFileStream::OpenRead(Path("a"));
    // Writing to a stream opened for reading reports 0 bytes stored and does not raise.
    EXPECT_EQ(reader->Write("xyz", 3), 0);
    EXPECT_EQ(ReadWholeFile(Path("a")), "abc");
}

TEST_F(TempFolder, ReplacingStreamWritesOnlyOnCommit) {
    WriteWholeFile(Path("out.qrp"), "old");
    {
        ReplacingFileStream stream(Path("out.qrp"));
        stream.WriteBuffer("new content", 11);
        // Dropped without commit: the old file stays.
    }
    EXPECT_EQ(ReadWholeFile(Path("out.qrp")), "old");
    {
        ReplacingFileStream stream(Path("out.qrp"));
        stream.WriteBuffer("new content", 11);
        stream.Commit();
    }
    EXPECT_EQ(ReadWholeFile(Path("out.qrp")), "new content");
    // The listing includes hidden names, so one entry means that only out.qrp is left after both
    // the dropped and the committed stream.
    EXPECT_EQ(std::system(("test $(ls -A " + m_dir + " | wc -l) -eq 1").c_str()), 0)
        << "temporary left behind";
}

TEST_F(TempFolder, ShortWriteFailsTheCommitAndKeepsTheOldFile) {
    WriteWholeFile(Path("out.qrp"), "old");
    // A file-size limit stands in for a full disk: writes past it come up short.
    struct rlimit saved;
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // Going past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write just fails or comes up short.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = saved;
    // Only the soft limit is lowered, which lets the process raise it again afterwards.
    limit.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::string big(10000, 'x');
    bool failed = false;
    try {
        ReplacingFileStream stream(Path("out.qrp"));
        // Of the 10000 bytes only 4096 fit. The count returned is not looked at here, so the
        // stream itself must turn the short write into an error by the time of Commit.
        stream.Write(big.data(), int32_t(big.size()));
        stream.Commit();
    } catch (const EStreamError& error) {
        failed = true;
        EXPECT_EQ(std::string(error.what()), "Cannot write file " + Path("out.qrp"));
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // The limit and the handler belong to the whole process and are put back before the last
    // checks.
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(failed);
    EXPECT_EQ(ReadWholeFile(Path("out.qrp")), "old");
}

TEST(TempFile, NewFileInTmpdirWithPrefixAndPrivateMode) {
    std::string name = MakeTempFile("QRP");
    struct stat info;
    ASSERT_EQ(::stat(name.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Searching backwards from position 0 can only match at the start, so this tests that the name
    // begins with the folder and the prefix.
    EXPECT_EQ(name.rfind(TempDirectory() + "/QRP", 0), 0u);
    ::unlink(name.c_str());
}
