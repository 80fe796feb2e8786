// The sample report: its pages, their texts, and the saved-report file the
// make-sample-report tool writes.
#include "emf/format/emf_header.h"
#include "samples/sample_report.h"
#include "samples/sample_report_file.h"
#include "storage/page_list.h"
#include "tests/emf/recorder/emf_test_reader.h"

#include <QString>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

using namespace platform;
using namespace emf;
using namespace storage;

namespace {

// Every string a page draws, in order.
std::vector<QString> PageTexts(const TMetafile& page) {
    std::vector<QString> texts;
    // In an ExtTextOutW record the character count is at byte 44 and the string's offset, counted
    // from the start of the record, at byte 48.
    for (const RecordView& record : OfType(SplitRecords(page.Bytes()), EmfRecordType::ExtTextOutW))
        texts.push_back(QString::fromStdU16String(record.Utf16(record.U32(48), record.U32(44))));
    return texts;
}

// Compares whole strings, so a text is found only if one record holds all of it.
bool Contains(const std::vector<QString>& texts, const QString& wanted) {
    return std::find(texts.begin(), texts.end(), wanted) != texts.end();
}

struct SampleCase {
    int pageCount;
    int pixelsPerInch;
    // Expected page size in pixels at the row's resolution.
    QSize a4;
};

class SamplePages : public ::testing::TestWithParam<SampleCase> {};

TEST_P(SamplePages, AreA4PagesNumberedWithASummaryOnTheLast) {
    const auto [pageCount, dpi, a4] = GetParam();
    const std::vector<TMetafile> pages = MakeSampleReportPages(pageCount, dpi);
    // Must stop the test on a mismatch, because the loop indexes pages by pageCount.
    ASSERT_EQ(pages.size(), size_t(pageCount));
    for (int i = 0; i < pageCount; ++i) {
        const TMetafile& page = pages[size_t(i)];
        ASSERT_TRUE(ValidateEmf(page.Bytes()).Ok()) << "page " << i + 1;
        EXPECT_EQ(QSize(page.Width(), page.Height()), a4);
        const auto texts = PageTexts(page);
        EXPECT_TRUE(Contains(texts, QString::fromUtf8("Página %1 de %2").arg(i + 1).arg(pageCount)));
        EXPECT_TRUE(Contains(texts, QString::fromUtf8("Relação de Clientes")));
        // Comparing the two truth values checks both sides: the summary is on the last page and
        // absent from the others.
        EXPECT_EQ(Contains(texts, "Resumo"), i + 1 == pageCount) << "page " << i + 1;
    }
    // The rows run on from page to page up to the last customer.
    const QString last = QString("C-%1").arg(SampleCustomerCount(pageCount), 4, 10, QLatin1Char('0'));
    // Customer numbers are padded to four digits, so the first is C-0001 and a 57th would be
    // C-0057.
    EXPECT_TRUE(Contains(PageTexts(pages.front()), "C-0001"));
    EXPECT_TRUE(Contains(PageTexts(pages.back()), last));
    EXPECT_TRUE(Contains(PageTexts(pages.back()), QString::number(SampleCustomerCount(pageCount))));
}

// A4 is 210 × 297 mm: at 96 per inch 210 / 25.4 * 96 = 793.7, rounded to 794, and 297 mm gives
// 1122.5, rounded to 1123.
INSTANTIATE_TEST_SUITE_P(Reports, SamplePages,
                         ::testing::Values(SampleCase{1, 96, {794, 1123}}, SampleCase{3, 96, {794, 1123}},
                                           SampleCase{2, 120, {992, 1403}},
                                           SampleCase{2, 300, {2480, 3508}}));

// Byte equality rules out content that changes between calls, such as the current time; the file
// test below relies on this too.
TEST(SamplePages, AreTheSameOnEveryRun) {
    const auto first = MakeSampleReportPages(2, 96);
    const auto second = MakeSampleReportPages(2, 96);
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_TRUE(std::equal(first[i].Bytes().begin(), first[i].Bytes().end(), second[i].Bytes().begin(),
                               second[i].Bytes().end()));
}

TEST(SampleReportFile, ReadsBackPageForPage) {
    char name[] = "/tmp/sample_reportXXXXXX.qrp";
    // Fills in the six X in place, hence the writable array; 4 is the length of the ".qrp" suffix
    // to keep.
    const int fd = mkstemps(name, 4);
    ASSERT_GE(fd, 0);
    close(fd);
    WriteSampleReportFile(name, 3, 96);
    const auto recorded = MakeSampleReportPages(3, 96);
    {
        // The block ends the page list's life before the file is removed.
        TQRPageList pages;
        pages.ReadReportFile(name);
        ASSERT_EQ(pages.StoredPages(), 3);
        for (int i = 1; i <= 3; ++i) {
            const auto page = pages.FetchPage(i);
            ASSERT_TRUE(page);
            // FetchPage counts from 1, the vector from 0.
            const auto expected = recorded[size_t(i - 1)].Bytes();
            EXPECT_TRUE(
                std::equal(page->Bytes().begin(), page->Bytes().end(), expected.begin(), expected.end()));
            EXPECT_EQ(page->Width(), 794);
        }
    }
    std::remove(name);
}

} // namespace
