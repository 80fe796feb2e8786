/*
 * These tests exercise a page list in both directions: producing a report from metafiles and
 * reading one back. Expected files come from BuildQrp, an independent builder, so written output
 * is compared byte for byte and files for reading do not depend on the writer under test. A list
 * being produced needs a stream before its first page, and its header holds the real page count
 * only after CommitHeader. The later tests make opening, saving or appending fail and check that
 * existing files and pages already stored survive.
 */
#include "emf/format/byte_reader.h"
#include "emf/format/metafile.h"
#include "platform/exceptions.h"
#include "storage/ole_date.h"
#include "storage/page_list.h"
#include "storage/page_stream.h"
#include "tests/support/emf_builder.h"
#include "tests/support/qrp_builder.h"
#include "tests/support/row_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <sys/resource.h>

using namespace platform;
using namespace emf;
using namespace storage;

namespace {

using namespace qrvtest;
using Bytes = std::vector<uint8_t>;

// Pages differ in payload and in the right edge of their frame, so a mix-up is visible in the
// bytes. The third page, for example, uses a size of 274 and a right edge of 21002.
std::vector<Bytes> SamplePages(int count) {
    std::vector<Bytes> pages;
    for (int i = 0; i < count; ++i) {
        EmfRecipe recipe;
        recipe.payload = PatternBytes(size_t(200 + 37 * i), uint32_t(i));
        recipe.frame.right = 21000 + i;
        pages.push_back(BuildEmf(recipe));
    }
    return pages;
}

TMetafile Metafile(const Bytes& emf) {
    TMetafile metafile;
    metafile.SetEmfBytes(emf);
    return metafile;
}

// Returns no bytes when the list has no such page, so a comparison with a real page fails instead
// of dereferencing null. Exceptions pass through to the caller.
Bytes PageBytes(TQRPageList& list, int32_t page) {
    auto metafile = list.FetchPage(page);
    if (!metafile)
        return {};
    return Bytes(metafile->Bytes().begin(), metafile->Bytes().end());
}

// Builds a finished document in memory. The compression setting and the stream are in place before
// the first append, and CommitHeader comes last because the page count is not final until then.
std::unique_ptr<TQRPageList> ProducedList(const std::vector<Bytes>& pages, bool compress) {
    auto list = std::make_unique<TQRPageList>();
    list->SetCompressPages(compress);
    list->SetPageStream(TQRStream::CreateInMemory(TQRStream::DefaultSpillLimit));
    for (const auto& page : pages)
        list->AppendPage(Metafile(page));
    list->CommitHeader();
    return list;
}

// An action that does not throw gives an empty string, so comparing the result with a message also
// proves that something was thrown.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "";
}

class PageListFiles : public ::testing::Test {
protected:
    // gtest creates a new fixture object for each test, so files never carry over from one test to
    // another.
    TempFolder m_tmp;
};

// --- Writing: the layout of a produced document ----------------------------

class PageListLayout : public PageListFiles, public ::testing::WithParamInterface<bool> {};

TEST_P(PageListLayout, AProducedDocumentIsTheFileFormatByteForByte) {
    bool compress = GetParam();
    auto pages = SamplePages(3);
    auto list = ProducedList(pages, compress);
    list->WriteReportFile(m_tmp.File("out.qrp"));
    Bytes written = ReadFile(m_tmp.File("out.qrp"));

    QrpRecipe recipe;
    recipe.pages = pages;
    recipe.compress = compress;
    recipe.compressedFlag = compress ? 1 : 0;
    // The creation time, 8 bytes at offset 16, is the one value the test cannot know beforehand.
    // It is copied from the output into the recipe so that the remaining bytes can be compared
    // exactly.
    std::memcpy(&recipe.createdAt, written.data() + 16, 8);
    EXPECT_EQ(written, BuildQrp(recipe));
    EXPECT_EQ(list->StoredPages(), 3);
    // Saving leaves the document's own stream at its end.
    EXPECT_EQ(list->PageStream()->Position(), list->PageStream()->Size());

    // The creation time is the local time of writing.
    auto created = CivilFromOleDate(recipe.createdAt);
    // An assertion, because the lines below dereference the result.
    ASSERT_TRUE(created);
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900.
    EXPECT_EQ(created->year, local.tm_year + 1900);
    EXPECT_EQ(created->day, local.tm_mday);
    // Compared in minutes since midnight with a margin of 2, as the clock moves on between writing
    // and checking.
    EXPECT_NEAR(created->hour * 60 + created->minute, local.tm_hour * 60 + local.tm_min, 2);
}

TEST_P(PageListLayout, OnePageFileHasTheWorkedSizes) {
    bool compress = GetParam();
    Bytes emf = SamplePages(1)[0];
    auto list = ProducedList({emf}, compress);
    list->WriteReportFile(m_tmp.File("one.qrp"));
    Bytes file = ReadFile(m_tmp.File("one.qrp"));
    // For a compressed page this size includes the 4 bytes that hold the uncompressed length,
    // which is why that length is found at offset 136 below.
    int32_t dataSize = compress ? int32_t(CompressedPageData(emf).size()) : int32_t(emf.size());
    // 128 bytes of header, 4 for the page number, 4 for the forward link and 4 for the back link
    // make 140; the rest is page data.
    ASSERT_EQ(file.size(), size_t(140 + dataSize));
    EXPECT_EQ(ReadI32At(file, 128), 1);
    // The forward link of the last record points just past it, here the end of the file.
    EXPECT_EQ(ReadI32At(file, 132), int32_t(file.size()));
    // The back link holds the start of its own record, which follows the 128-byte header.
    EXPECT_EQ(ReadI32At(file, file.size() - 4), 128);
    EXPECT_EQ(ReadI32At(file, 8), 1);
    EXPECT_EQ(file[25], compress ? 1 : 0);
    if (compress)
        EXPECT_EQ(ReadI32At(file, 136), int32_t(emf.size()));
    else
        EXPECT_EQ(Bytes(file.begin() + 136, file.end() - 4), emf);
}

INSTANTIATE_TEST_SUITE_P(PageList, PageListLayout, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "compressed" : "plain"; });

TEST(PageList, UntilCommittedTheHeaderSaysOnePage) {
    TQRPageList list;
    list.SetPageStream(TQRStream::CreateInMemory(TQRStream::DefaultSpillLimit));
    auto pages = SamplePages(3);
    for (const auto& page : pages)
        list.AppendPage(Metafile(page));
    auto* stream = list.PageStream();
    stream->SetPosition(8);
    EXPECT_EQ(stream->ReadInt32(), 1);
    // Reading the header moved the position by hand, so it is put back at the end before the list
    // is used again.
    stream->Seek(0, soFromEnd);
    // Pages can be fetched while the document is produced, in any order.
    EXPECT_EQ(PageBytes(list, 2), pages[1]);
    EXPECT_EQ(PageBytes(list, 1), pages[0]);
    // The fetch before this left the stream at an early page; the new record must still land after
    // page 3, as the two fetches below confirm.
    list.AppendPage(Metafile(pages[0]));
    EXPECT_EQ(PageBytes(list, 4), pages[0]);
    EXPECT_EQ(PageBytes(list, 3), pages[2]);
    // The total now counts the page appended after the fetches as well.
    list.CommitHeader();
    stream->SetPosition(8);
    EXPECT_EQ(stream->ReadInt32(), 4);
}

TEST(PageList, AnEmptyMetafileIsRefused) {
    TQRPageList list;
    list.SetPageStream(TQRStream::CreateInMemory(TQRStream::DefaultSpillLimit));
    EXPECT_EQ(ErrorOf([&] { list.AppendPage(TMetafile()); }), "Metafile is not valid");
    EXPECT_EQ(list.StoredPages(), 0);
    // The refusal comes before anything is written, even the header that otherwise precedes the
    // first page.
    EXPECT_EQ(list.PageStream()->Size(), 0);
}

// Numbers below 1 or above the page count give null rather than an exception, and so does a list
// that was never given a stream.
TEST(PageList, PagesOutsideTheDocumentAreNone) {
    auto list = ProducedList(SamplePages(2), false);
    EXPECT_EQ(list->FetchPage(0), nullptr);
    EXPECT_EQ(list->FetchPage(3), nullptr);
    EXPECT_EQ(list->FetchPage(-1), nullptr);
    TQRPageList empty;
    EXPECT_EQ(empty.FetchPage(1), nullptr);
}

// --- Reading both layouts ------------------------------------------------

struct ReadCase {
    const char* name;
    // 128 for the current layout, 124 for the older one; the first record starts right after it.
    int32_t headerLength;
    bool compress;
    int pages;
};

QRV_ROW_PRINTS_NAME(ReadCase)

class PageListRead : public PageListFiles, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(PageListRead, FetchesEveryPageInAnyOrderAndWritesAnExactCopy) {
    const auto& param = GetParam();
    QrpRecipe recipe;
    recipe.headerLength = param.headerLength;
    recipe.compress = param.compress;
    recipe.pages = SamplePages(param.pages);
    Bytes file = BuildQrp(recipe);
    WriteFile(m_tmp.File("in.qrp"), file);

    TQRPageList list;
    list.SetCompressPages(param.compress);
    list.ReadReportFile(m_tmp.File("in.qrp"));
    EXPECT_EQ(list.StoredPages(), param.pages);
    // A compressed file shows no EMF signature and is read with the 128 layout.
    EXPECT_EQ(list.FileHeader().Length, param.compress ? 128 : param.headerLength);
    // Reading the file leaves the stream at the first record.
    EXPECT_EQ(list.PageStream()->Position(), list.FileHeader().Length);
    // The sequence goes once forwards and once backwards, then jumps about, so both kinds of link
    // are followed over short and long distances.
    std::vector<int32_t> order;
    for (int32_t n = 1; n <= param.pages; ++n)
        order.push_back(n);
    for (int32_t n = param.pages; n >= 1; --n)
        order.push_back(n);
    // With 7 pages this adds 4, 1, 7, 2, 6, 1. With a single page the values 2 and 0 occur, and
    // clamping turns them into 1.
    for (int32_t n : {param.pages / 2 + 1, 1, param.pages, 2, param.pages - 1, 1})
        order.push_back(std::clamp(n, 1, param.pages));
    for (int32_t n : order)
        EXPECT_EQ(PageBytes(list, n), recipe.pages[size_t(n - 1)]) << "page " << n;

    list.WriteReportFile(m_tmp.File("copy.qrp"));
    EXPECT_EQ(ReadFile(m_tmp.File("copy.qrp")), file);
    // After the write the position is at the end: a middle page walks back.
    EXPECT_EQ(list.PageStream()->Position(), int32_t(file.size()));
    // The middle page is 4 of 7, and page 1 for reports of one or two pages.
    EXPECT_EQ(PageBytes(list, (param.pages + 1) / 2), recipe.pages[size_t((param.pages + 1) / 2 - 1)]);
}

INSTANTIATE_TEST_SUITE_P(
    PageList, PageListRead,
    ::testing::Values(ReadCase{"current", 128, false, 7}, ReadCase{"older", 124, false, 7},
                      ReadCase{"currentCompressed", 128, true, 7}, ReadCase{"onePage", 128, false, 1},
                      ReadCase{"olderOnePage", 124, false, 1}, ReadCase{"twoPagesCompressed", 128, true, 2}),
    [](const auto& info) { return info.param.name; });

// Tries both mismatches. Reading the file succeeds each time, and the wrong setting shows only
// when a page is fetched.
TEST_F(PageListFiles, CompressionThatDoesNotMatchTheFileFailsAsNotValid) {
    for (bool written : {true, false}) {
        QrpRecipe recipe;
        recipe.compress = written;
        recipe.pages = SamplePages(3);
        WriteFile(m_tmp.File("in.qrp"), BuildQrp(recipe));
        TQRPageList list;
        list.SetCompressPages(!written);
        list.ReadReportFile(m_tmp.File("in.qrp"));
        for (int32_t n = 1; n <= 3; ++n)
            EXPECT_EQ(ErrorOf([&] { list.FetchPage(n); }), "Metafile is not valid") << written << n;
    }
}

// A file that ends after its header fails while being read, and a missing file fails on opening.
// The same list takes both in turn and is left without pages or a stream.
TEST_F(PageListFiles, FilesThatCannotBeReadGiveThePlatformErrors) {
    QrpRecipe headerOnly;
    WriteFile(m_tmp.File("empty.qrp"), BuildQrp(headerOnly));
    TQRPageList list;
    EXPECT_EQ(ErrorOf([&] { list.ReadReportFile(m_tmp.File("empty.qrp")); }), "Stream read error");
    EXPECT_EQ(list.StoredPages(), 0);
    EXPECT_EQ(ErrorOf([&] { list.ReadReportFile(m_tmp.File("missing.qrp")); }),
              "Cannot open file " + m_tmp.File("missing.qrp"));
    EXPECT_EQ(list.PageStream(), nullptr);
}

// --- Saving never loses data ---------------------------------------------

TEST_F(PageListFiles, WritingOntoTheFileBeingReadFailsAndLeavesItIntact) {
    QrpRecipe recipe;
    recipe.pages = SamplePages(2);
    Bytes file = BuildQrp(recipe);
    WriteFile(m_tmp.File("in.qrp"), file);
    TQRPageList list;
    list.ReadReportFile(m_tmp.File("in.qrp"));
    // The list still holds the file open, so creating a file of that name is refused before its
    // contents are touched.
    EXPECT_EQ(ErrorOf([&] { list.WriteReportFile(m_tmp.File("in.qrp")); }),
              "Cannot create file " + m_tmp.File("in.qrp"));
    EXPECT_EQ(ReadFile(m_tmp.File("in.qrp")), file);
    EXPECT_EQ(PageBytes(list, 2), recipe.pages[1]);
}

TEST_F(PageListFiles, AShortWriteNamesTheFileAndKeepsTheOldOne) {
    // The payload sizes given for 40 pages rise from 200 to 1643, far more in total than the 4096
    // bytes allowed below.
    auto list = ProducedList(SamplePages(40), false);
    WriteFile(m_tmp.File("out.qrp"), {1, 2, 3});
    struct rlimit saved;
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // Exceeding the file-size limit raises SIGXFSZ, which by default ends the process. With the
    // signal ignored, the write fails with an error instead.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = saved;
    // Only the soft limit is lowered, so the process may raise it again afterwards.
    limit.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // ErrorOf catches the exception, so the lines that restore the limit and the signal handler
    // are reached.
    std::string error = ErrorOf([&] { list->WriteReportFile(m_tmp.File("out.qrp")); });
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(error, "Cannot write file " + m_tmp.File("out.qrp"));
    EXPECT_EQ(ReadFile(m_tmp.File("out.qrp")), (Bytes{1, 2, 3}));
    // The folder must hold out.qrp and nothing else; -A makes ls count hidden names too.
    EXPECT_EQ(std::system(("test $(ls -A " + m_tmp.Path() + " | wc -l) -eq 1").c_str()), 0)
        << "temporary file left behind";
}

TEST_F(PageListFiles, AFailedAppendLeavesTheDocumentAsItWas) {
    auto pages = SamplePages(4);
    TQRPageList list;
    // Header and record framing take 140 bytes, so the first page fits within 500 and the second
    // crosses the limit.
    list.SetPageStream(TQRStream::CreateInMemory(500));
    list.AppendPage(Metafile(pages[0]));
    ASSERT_TRUE(list.PageStream()->IsResident());
    // The second page takes the stream past its limit, and the move fails.
    const char* oldTmpdir = std::getenv("TMPDIR");
    // Copied at once, because the setenv call below may invalidate the pointer that getenv
    // returned.
    std::string saved = oldTmpdir ? oldTmpdir : "";
    ::setenv("TMPDIR", m_tmp.File("missing").c_str(), 1);
    std::string error = ErrorOf([&] { list.AppendPage(Metafile(pages[1])); });
    ::setenv("TMPDIR", m_tmp.Path().c_str(), 1);
    // Only the beginning is compared, since the temporary file's full name is not known here.
    EXPECT_EQ(error.rfind("Cannot create file ", 0), 0u) << error;
    EXPECT_EQ(list.StoredPages(), 1);
    // Starts with the page that failed, so the retry must store it once, with no remains of the
    // first attempt.
    for (size_t i = 1; i < pages.size(); ++i)
        list.AppendPage(Metafile(pages[i]));
    list.CommitHeader();
    // An empty value is treated like an unset one.
    if (saved.empty())
        ::unsetenv("TMPDIR");
    else
        ::setenv("TMPDIR", saved.c_str(), 1);
    EXPECT_FALSE(list.PageStream()->IsResident());
    list.WriteReportFile(m_tmp.File("out.qrp"));
    TQRPageList reread;
    reread.ReadReportFile(m_tmp.File("out.qrp"));
    ASSERT_EQ(reread.StoredPages(), 4);
    for (int32_t n = 4; n >= 1; --n)
        EXPECT_EQ(PageBytes(reread, n), pages[size_t(n - 1)]);
}

} // namespace
