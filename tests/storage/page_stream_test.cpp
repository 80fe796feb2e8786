/*
 * These tests cover a stream that keeps its bytes in memory up to a limit and then moves them to a
 * temporary file whose name is removed as soon as it is open. Since no name remains in the folder,
 * the spill file is found through the process's open descriptors. Most tests point TMPDIR at a
 * folder of their own first, because that is where the stream creates the file. The rest cover
 * failed moves, streams opened on an existing file, copying in pieces and locking between threads.
 */
#include "platform/exceptions.h"
#include "platform/file_stream.h"
#include "platform/temp_file.h"
#include "storage/page_stream.h"
#include "tests/support/qrp_builder.h"
#include "tests/support/row_name.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace platform;
using namespace storage;

namespace {

using qrvtest::ReadFile;
using qrvtest::TempFolder;
using qrvtest::WriteFile;
using Bytes = std::vector<uint8_t>;

// Points TMPDIR at a folder of the test's own for its lifetime, so that
// spill files can be counted and found.
class ScopedTmpdir {
public:
    // The old value is copied before setenv, which may invalidate the pointer from getenv. The
    // environment belongs to the whole process, so overlapping instances have to end in reverse
    // order.
    explicit ScopedTmpdir(const std::string& dir) {
        if (const char* old = std::getenv("TMPDIR"))
            m_old = old;
        ::setenv("TMPDIR", dir.c_str(), 1);
    }
    ~ScopedTmpdir() {
        if (m_old.empty())
            ::unsetenv("TMPDIR");
        else
            ::setenv("TMPDIR", m_old.c_str(), 1);
    }

private:
    // Empty when TMPDIR was unset or empty; the destructor removes the variable in both cases.
    std::string m_old;
};

// Leaves out names that start with a dot, which covers the entries for the folder itself and its
// parent. A folder that cannot be opened gives an empty list, the same as an empty folder.
std::vector<std::string> FilesIn(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* entry = ::readdir(d))
            if (entry->d_name[0] != '.')
                names.push_back(entry->d_name);
        ::closedir(d);
    }
    return names;
}

// The first file this process holds open whose name began with prefix and
// has been removed: its /proc/self/fd path and the name it had.
std::pair<std::string, std::string> OpenDeletedFile(const std::string& prefix) {
    // Linux adds this to the link target of a descriptor whose file has been removed.
    const std::string deleted = " (deleted)";
    // The listing includes the descriptor opendir used, which is closed by now. Its readlink
    // normally fails, leaving an empty name that does not match the prefix.
    for (const std::string& fd : FilesIn("/proc/self/fd")) {
        std::string path = "/proc/self/fd/" + fd;
        char target[4096];
        // readlink adds no terminating zero, so the string is built from the returned length.
        ssize_t length = ::readlink(path.c_str(), target, sizeof target);
        std::string name = length > 0 ? std::string(target, size_t(length)) : "";
        if (name.rfind(prefix, 0) == 0 && name.ends_with(deleted))
            return {path, name.substr(0, name.size() - deleted.size())};
    }
    // Two empty strings mean that no such file is open; callers test the first one.
    return {};
}

// Without the i / 251 term the values would repeat every 256 bytes. With it, byte 0 is 0 and byte
// 256 is 1, so a block copied from the wrong offset is noticed. A shorter sequence is always the
// beginning of a longer one.
Bytes Sequence(size_t count) {
    Bytes out(count);
    for (size_t i = 0; i < count; ++i)
        out[i] = uint8_t(i * 7 + i / 251);
    return out;
}

// Rewinds first and leaves the position at the end of the stream.
Bytes ReadAll(TStream& stream) {
    Bytes out(size_t(stream.Size()));
    stream.SetPosition(0);
    stream.ReadBuffer(out.data(), int32_t(out.size()));
    return out;
}

struct SpillCase {
    const char* name;
    int32_t total;
    int32_t piece; // written in pieces of this size
    bool spills;
};

QRV_ROW_PRINTS_NAME(SpillCase)

class PageStreamSpill : public ::testing::TestWithParam<SpillCase> {};

TEST_P(PageStreamSpill, MovesToAPrivateQrpFileOnlyPastTheLimit) {
    const auto& param = GetParam();
    TempFolder tmp;
    // Declared after tmp, so TMPDIR is restored before the folder object is destroyed.
    ScopedTmpdir scoped(tmp.Path());
    Bytes data = Sequence(size_t(param.total));
    std::string spillFile;
    {
        auto stream = TQRStream::CreateInMemory(TQRStream::DefaultSpillLimit);
        for (int32_t at = 0; at < param.total; at += param.piece) {
            // The last piece may be shorter: 100000 bytes in pieces of 7 end with one of 5.
            int32_t count = std::min(param.piece, param.total - at);
            EXPECT_EQ(stream->Write(data.data() + at, count), count);
        }
        EXPECT_EQ(stream->IsResident(), !param.spills);
        EXPECT_EQ(stream->Position(), param.total) << "the move keeps the position at the end";
        EXPECT_EQ(ReadAll(*stream), data);
        EXPECT_TRUE(FilesIn(tmp.Path()).empty()) << "the spill file's name is removed once it is open";
        auto [descriptor, openName] = OpenDeletedFile(tmp.File("QRP"));
        // A spill file must be open exactly when one is expected. The assertion also guards the
        // use of descriptor below.
        ASSERT_EQ(!descriptor.empty(), param.spills);
        if (param.spills) {
            spillFile = stream->SpillFilePath();
            EXPECT_EQ(spillFile, openName);
            struct stat info;
            ASSERT_EQ(::stat(descriptor.c_str(), &info), 0);
            // Only the owner may read or write the file, as it holds report contents.
            EXPECT_EQ(info.st_mode & 0777, 0600u);
            // Opening the /proc path reaches the file even though its name is gone, and shows that
            // the bytes are in the file itself.
            EXPECT_EQ(ReadFile(descriptor), data);
        }
    }
    EXPECT_TRUE(OpenDeletedFile(tmp.File("QRP")).first.empty()) << "destruction closes the spill file";
}

// The limit is inclusive: 100000 bytes stay and 100001 spill. In pieces of 4, the single byte
// after 25000 full writes crosses it; in pieces of 999, the 101st write does, reaching 100899.
INSTANTIATE_TEST_SUITE_P(PageStream, PageStreamSpill,
                         ::testing::Values(SpillCase{"exactlyTheLimitStays", 100000, 100000, false},
                                           SpillCase{"limitInSmallWritesStays", 100000, 7, false},
                                           SpillCase{"oneByteMoreSpills", 100001, 100001, true},
                                           SpillCase{"crossingInSmallWritesSpills", 100001, 4, true},
                                           SpillCase{"writesAfterTheMoveGoToTheFile", 250000, 999, true}),
                         [](const auto& info) { return info.param.name; });

TEST(PageStream, ReadsAfterTheMoveReturnBytesFromBeforeAndAfter) {
    TempFolder tmp;
    ScopedTmpdir scoped(tmp.Path());
    // Two integers make 8 bytes and stay within 10; the third makes 12 and triggers the move.
    auto stream = TQRStream::CreateInMemory(10);
    stream->WriteInt32(1);
    stream->WriteInt32(2);
    EXPECT_TRUE(stream->IsResident());
    stream->WriteInt32(3);
    EXPECT_FALSE(stream->IsResident());
    // Eight bytes back from 12 is offset 4, so the second integer, written before the move, is
    // overwritten in the file.
    stream->Seek(-8, soFromEnd);
    stream->WriteInt32(20);
    stream->SetPosition(0);
    EXPECT_EQ(stream->ReadInt32(), 1);
    EXPECT_EQ(stream->ReadInt32(), 20);
    EXPECT_EQ(stream->ReadInt32(), 3);
}

// Ways to make the move to the temporary file fail.
enum class Sabotage { NoTempFolder, FullDisk };

// gtest finds this overload through the argument's namespace and uses it to describe the parameter
// in failure messages.
void PrintTo(Sabotage value, std::ostream* out) {
    *out << (value == Sabotage::NoTempFolder ? "no temporary folder" : "full disk");
}

class PageStreamFailedMove : public ::testing::TestWithParam<Sabotage> {};

TEST_P(PageStreamFailedMove, KeepsTheBytesInMemoryAndTriesAgainOnTheNextWrite) {
    TempFolder tmp;
    Bytes data = Sequence(20000);
    auto stream = TQRStream::CreateInMemory(10000);
    stream->WriteBuffer(data.data(), 9000);
    {
        ScopedTmpdir scoped(GetParam() == Sabotage::NoTempFolder ? tmp.File("missing") : tmp.Path());
        // A file-size limit stands in for a full disk.
        struct rlimit saved;
        ::getrlimit(RLIMIT_FSIZE, &saved);
        // Ignoring the signal turns a write past the limit into an ordinary error; its default
        // action would end the process.
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = saved;
        // The move has to write over 9000 bytes, so a limit of 4096 stops it partway, after the
        // file has been created.
        if (GetParam() == Sabotage::FullDisk)
            limit.rlim_cur = 4096;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            // 9000 + 2000 bytes exceed the limit of 10000, so this write starts the move that
            // fails.
            stream->Write(data.data() + 9000, 2000);
            ADD_FAILURE() << "the move did not fail";
        } catch (const EStreamError& error) {
            std::string text = error.what();
            if (GetParam() == Sabotage::NoTempFolder)
                EXPECT_EQ(text.rfind("Cannot create file " + tmp.File("missing/QRP"), 0), 0u) << text;
            else
                EXPECT_TRUE(text.rfind("Cannot write temporary file " + tmp.File("QRP"), 0) == 0 &&
                            text.ends_with(" (file too large)"))
                    << text;
        }
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
    }
    EXPECT_TRUE(stream->IsResident());
    EXPECT_TRUE(FilesIn(tmp.Path()).empty()) << "a failed move leaves no file behind";
    // The first ScopedTmpdir ended with the block above, so a usable folder has to be set again
    // for the retry.
    ScopedTmpdir scoped(tmp.Path());
    // Continues at 11000, not 9000: the write that threw had already taken its 2000 bytes into
    // memory, and repeating them would store them twice.
    stream->WriteBuffer(data.data() + 11000, 9000);
    EXPECT_FALSE(stream->IsResident());
    EXPECT_EQ(ReadAll(*stream), data);
}

INSTANTIATE_TEST_SUITE_P(PageStream, PageStreamFailedMove,
                         ::testing::Values(Sabotage::NoTempFolder, Sabotage::FullDisk));

// The folder is checked before and after destruction, so neither writing within the limit nor
// cleaning up may leave a file.
TEST(PageStream, DestroyingAResidentStreamTouchesNoFile) {
    TempFolder tmp;
    ScopedTmpdir scoped(tmp.Path());
    {
        auto stream = TQRStream::CreateInMemory(100);
        stream->WriteInt32(5);
        EXPECT_TRUE(FilesIn(tmp.Path()).empty());
    }
    EXPECT_TRUE(FilesIn(tmp.Path()).empty());
}

TEST(PageStream, OpenOnFileServesTheFileReadOnlyWhileOthersMayWriteIt) {
    TempFolder tmp;
    std::string name = tmp.File("report.qrp");
    WriteFile(name, Sequence(5000));
    {
        auto stream = TQRStream::OpenOnFile(name);
        EXPECT_FALSE(stream->IsResident());
        EXPECT_EQ(ReadAll(*stream), Sequence(5000));
        // A refused write reports 0 bytes written; it does not throw.
        EXPECT_EQ(stream->Write("xyz", 3), 0);
        // This process may not create or replace it...
        try {
            TFileStream::Create(name);
            ADD_FAILURE() << "created a file held open";
        } catch (const EFCreateError& error) {
            EXPECT_EQ(std::string(error.what()), "Cannot create file " + name);
        }
        EXPECT_EQ(ReadFile(name), Sequence(5000));
        // ...but another program may still write it.
        WriteFile(name, Sequence(10));
        // The stream was opened at 5000 bytes, so a size of 10 shows that it asks the file each
        // time and remembers no earlier size.
        EXPECT_EQ(stream->Size(), 10);
    }
    EXPECT_EQ(ReadFile(name), Sequence(10)) << "destruction leaves the opened file in place";
}

TEST(PageStream, OpenOnFileOfAMissingFileNamesIt) {
    TempFolder tmp;
    try {
        TQRStream::OpenOnFile(tmp.File("missing.qrp"));
        FAIL() << "no error";
    } catch (const EFOpenError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot open file " + tmp.File("missing.qrp"));
    }
}

// A target that records the size of every write it is given.
class RecordingTarget : public TMemoryStream {
public:
    // Notes the count requested by the caller, before the base class stores the bytes.
    int32_t Write(const void* buffer, int32_t count) override {
        writes.push_back(count);
        return TMemoryStream::Write(buffer, count);
    }
    std::vector<int32_t> writes;
};

struct CopyCase {
    int32_t size;
    // The exact sizes of the writes expected, in order; empty when there is nothing to copy.
    std::vector<int32_t> pieces;
};

void PrintTo(const CopyCase& value, std::ostream* out) {
    *out << value.size << " bytes";
}

class PageStreamCopy : public ::testing::TestWithParam<CopyCase> {};

TEST_P(PageStreamCopy, CopiesEverythingFromOffsetZeroInPieces) {
    TempFolder tmp;
    ScopedTmpdir scoped(tmp.Path());
    Bytes data = Sequence(size_t(GetParam().size));
    // The second limit, 0, sends any data to a temporary file, so the same copy is checked from
    // memory and from disk.
    for (int32_t limit : {TQRStream::DefaultSpillLimit, 0}) {
        auto stream = TQRStream::CreateInMemory(limit);
        stream->WriteBuffer(data.data(), int32_t(data.size()));
        // A position in the middle shows that the copy starts at offset 0 and not where the stream
        // stands.
        stream->SetPosition(stream->Size() / 2);
        RecordingTarget target;
        // The target already holds 4 bytes, so the copy must continue after them and not rewind
        // the target.
        target.WriteInt32(77);
        // Forgets the write of the 77, so that only the copy's own pieces are compared.
        target.writes.clear();
        stream->CopyAllTo(target);
        EXPECT_EQ(target.writes, GetParam().pieces);
        Bytes expected = {77, 0, 0, 0};
        expected.insert(expected.end(), data.begin(), data.end());
        EXPECT_EQ(target.Bytes(), expected);
        EXPECT_EQ(stream->Position(), stream->Size());
    }
}

// Pieces hold at most 10240 bytes: 30000 splits into two full pieces and 9520, and an exact
// multiple ends without an empty write.
INSTANTIATE_TEST_SUITE_P(PageStream, PageStreamCopy,
                         ::testing::Values(CopyCase{0, {}}, CopyCase{1, {1}}, CopyCase{10240, {10240}},
                                           CopyCase{10241, {10240, 1}},
                                           CopyCase{30000, {10240, 10240, 9520}}));

TEST(PageStream, CopyToATargetThatTakesLessRaisesStreamWriteError) {
    // Accepts at most 100 bytes a call and returns the smaller count without throwing, so
    // CopyAllTo has to notice the short write itself.
    class FullTarget : public TMemoryStream {
    public:
        int32_t Write(const void* buffer, int32_t count) override {
            return TMemoryStream::Write(buffer, std::min(count, 100));
        }
    };
    auto stream = TQRStream::CreateInMemory(TQRStream::DefaultSpillLimit);
    Bytes data = Sequence(5000);
    stream->WriteBuffer(data.data(), 5000);
    FullTarget target;
    EXPECT_THROW(stream->CopyAllTo(target), EWriteError);
}

TEST(PageStream, AnotherThreadWaitsWhileTheLockIsHeld) {
    auto stream = TQRStream::CreateInMemory(TQRStream::DefaultSpillLimit);
    // Atomic because the writer thread sets it while this thread reads it.
    std::atomic<bool> wrote{false};
    stream->Lock();
    stream->Lock(); // re-entrant
    // WriteInt32 takes the stream's lock itself, so the thread waits there while this one holds
    // it.
    std::thread writer([&] {
        stream->WriteInt32(1);
        wrote = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // An expectation, not an assertion: returning here would destroy a thread that is still
    // joinable, which ends the program.
    EXPECT_FALSE(wrote);
    stream->Unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Two Lock calls need two Unlock calls; after the first one the writer must still wait.
    EXPECT_FALSE(wrote);
    stream->Unlock();
    // The join has to follow the second Unlock, otherwise both threads would wait for each other.
    writer.join();
    EXPECT_TRUE(wrote);
    EXPECT_EQ(stream->Size(), 4);
}

} // namespace
