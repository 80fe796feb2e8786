// The held document's pages read on another thread while the report printer
// keeps working on the interface thread: every page read is the right one,
// and a document the printer has let go gives none (never a page of the next
// one) and no longer holds its file.
#include "document/report_document.h"
#include "emf/format/metafile.h"
#include "platform/exceptions.h"
#include "platform/file_stream.h"
#include "printer/report_printer.h"
#include "tests/printer/printer_test_support.h"
#include "tests/support/row_name.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

using namespace platform;
using namespace emf;
using namespace storage;
using namespace document;
using namespace printer;

namespace {
constexpr int Pages = 12;

using Bytes = std::vector<uint8_t>;

Bytes BytesOf(const TMetafile& page) {
    return {page.Bytes().begin(), page.Bytes().end()};
}

// Reads every page in turn, over and over, until told to stop; counts the
// pages read right, the pages given as none, and anything else.
class PageReader {
public:
    PageReader(std::shared_ptr<ReportDocument> document, std::vector<Bytes> expected)
        : m_document(std::move(document)), m_expected(std::move(expected)), m_thread([this] { Run(); }) {}
    ~PageReader() { Stop(); }

    void Stop() {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }

    int Reads() const { return right + none + wrong + failed; }

    // Returns once the reader has read this many pages more than it had when
    // called, so that a test's checks see reads that overlapped its work.
    void ReadMore(int pages) const {
        const int target = Reads() + pages;
        while (Reads() < target)
            std::this_thread::yield();
    }

    std::atomic<int> right{0}, none{0}, wrong{0}, failed{0};

private:
    void Run() {
        while (!m_stop) {
            for (int n = 1; n <= Pages; ++n) {
                try {
                    const std::unique_ptr<TMetafile> page = m_document->Page(n);
                    if (page == nullptr)
                        ++none;
                    else if (BytesOf(*page) == m_expected[size_t(n - 1)])
                        ++right;
                    else
                        ++wrong;
                } catch (const std::exception&) {
                    ++failed;
                }
            }
        }
    }

    std::shared_ptr<ReportDocument> m_document;
    std::vector<Bytes> m_expected;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

class HeldDocumentThreads : public testing::Test {
protected:
    RecordingDevices devices;
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("report.qrp"));
    QString other = dir.filePath(QStringLiteral("other.qrp"));
    std::unique_ptr<TQRPrinter> printer = std::make_unique<TQRPrinter>();
    std::vector<Bytes> expected;

    void SetUp() override {
        std::vector<TMetafile> pages;
        for (int n = 1; n <= Pages; ++n)
            pages.push_back(DrawnPage(210, 297, QRectF(10, 10 + n, 20, 5), QStringLiteral("Page %1").arg(n)));
        WriteReport(file, pages);
        WriteReport(other, std::vector<TMetafile>(Pages, DrawnPage(210, 297, QRectF(50, 50, 5, 5))));
        printer->LoadReportFile(file);
        for (int n = 1; n <= Pages; ++n)
            expected.push_back(BytesOf(*printer->GetPageMetafile(n)));
    }

    static bool FileHeld(const QString& name) {
        try {
            TFileStream::Create(QFile::encodeName(name).toStdString());
            return false;
        } catch (const Exception&) {
            return true;
        }
    }
};

// Two threads, one going forward and one backward, so that every fetch walks
// from where the other left the stream.
TEST_F(HeldDocumentThreads, TwoThreadsFetchTheRightPages) {
    PageReader reader(printer->SharedDocument(), expected);
    for (int round = 0; round < 50; ++round)
        for (int n = Pages; n >= 1; --n)
            ASSERT_EQ(BytesOf(*printer->GetPageMetafile(n)), expected[size_t(n - 1)]) << "page " << n;
    reader.ReadMore(Pages);
    reader.Stop();
    EXPECT_GT(reader.right, 0);
    EXPECT_EQ(reader.none + reader.wrong + reader.failed, 0);
}

// Saving copies the whole stream, moving its position: a page read meanwhile
// is still read whole.
TEST_F(HeldDocumentThreads, SavingWhileAnotherThreadFetches) {
    PageReader reader(printer->SharedDocument(), expected);
    for (int round = 0; round < 100; ++round)
        printer->SaveReportFile(dir.filePath(QStringLiteral("copy.qrp")));
    reader.ReadMore(Pages);
    reader.Stop();
    EXPECT_EQ(reader.none + reader.wrong + reader.failed, 0);
}

struct LetGoCase {
    const char* name;
    std::function<void(std::unique_ptr<TQRPrinter>&, const QString& other)> letGo;
};
QRV_ROW_PRINTS_NAME(LetGoCase)

class DocumentLetGo : public HeldDocumentThreads, public testing::WithParamInterface<LetGoCase> {};

// Whatever ends the printer's hold on the document while another thread
// reads it, that thread gets right pages and then none, and the file is free.
TEST_P(DocumentLetGo, GivesNoMorePagesAndFreesTheFile) {
    std::shared_ptr<ReportDocument> document = printer->SharedDocument();
    PageReader reader(document, expected);
    GetParam().letGo(printer, other);
    // Two rounds, so that one whole round starts after the hold ended.
    reader.ReadMore(2 * Pages);
    reader.Stop();
    EXPECT_EQ(reader.wrong + reader.failed, 0);
    for (int n = 1; n <= Pages; ++n)
        EXPECT_FALSE(document->Page(n)) << "page " << n;
    EXPECT_FALSE(FileHeld(file));
}

INSTANTIATE_TEST_SUITE_P(
    HeldDocument, DocumentLetGo,
    testing::Values(LetGoCase{"AnotherReportLoaded",
                              [](auto& printer, const QString& other) { printer->LoadReportFile(other); }},
                    LetGoCase{"DocumentReset",
                              [](auto& printer, const QString&) { printer->ResetDocument(); }},
                    LetGoCase{"PrinterEnded", [](auto& printer, const QString&) { printer.reset(); }}),
    [](const auto& info) { return std::string(info.param.name); });
} // namespace
