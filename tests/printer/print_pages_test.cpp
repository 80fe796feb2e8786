/*
 * Runs PrintPages against recording devices and checks what reached them: the order of calls, the
 * job's settings and the pixels of each sheet. Most tests write a small report file, load it into
 * a new printer, set a range or a handler, print, and then read the recorded job. Test pages carry
 * black shapes at known places, so a sampled pixel tells which page landed on which sheet.
 * Cancelling and releasing are driven by messages posted beforehand, which arrive while PrintPages
 * is running.
 */
#include "printer/report_printer.h"

#include "platform/app_services.h"
#include "platform/exceptions.h"
#include "tests/printer/printer_test_support.h"
#include "tests/support/row_name.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;
using namespace emf;
using namespace printer;

namespace {
// qRgb gives full opacity, as QImage::pixel does for an opaque image, so the values can be
// compared directly.
const QRgb Black = qRgb(0, 0, 0);
const QRgb White = qRgb(255, 255, 255);

// Page i of the test document has a black 20 mm square at (30 i, 30) mm.
QRectF SquareOf(int page) {
    // Page 2 has its square from 60 to 80 mm across and page 3 from 90 to 110, so the squares of
    // different pages do not overlap.
    return QRectF(30.0 * page, 30, 20, 20);
}

// The comparison image takes the size and format of the sheet, so only the pixels can make them
// differ.
bool AllWhite(const QImage& image) {
    QImage white(image.size(), image.format());
    white.fill(Qt::white);
    return image == white;
}

class PrintPages : public testing::Test {
protected:
    // Declared before the printer so that the recording devices are in place when a printer is
    // made and outlast it.
    RecordingDevices devices;
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("report.qrp"));
    std::unique_ptr<TQRPrinter> printer;

    // Makes a new printer on each call, so ranges and settings made earlier are gone; set them
    // after loading.
    void Load(int pages) {
        std::vector<TMetafile> document;
        for (int i = 1; i <= pages; ++i)
            document.push_back(DrawnPage(210, 297, SquareOf(i)));
        WriteReport(file, document);
        printer = std::make_unique<TQRPrinter>();
        printer->LoadReportFile(file);
        printer->DocumentTitle = QStringLiteral("Monthly sales");
    }
    RecordingPrinter& Device() { return devices.Last(); }
    // Uses EXPECT because an ASSERT can only stand in a function that returns nothing.
    const RecordedJob& OnlyJob() {
        EXPECT_EQ(Device().Jobs().size(), 1u);
        return Device().Jobs().at(0);
    }
    // The colour at the centre of page i's square, on a sheet printed at 100
    // ppi with the page stretched over the whole printable area.
    static QRgb SquareCentre(const QImage& sheet, int page) {
        // Scales millimetres by the sheet's own size: page 1's centre is at 40 mm, which on a
        // sheet 840 pixels wide is 40 / 210 * 840 = 160.
        const QPointF centre = SquareOf(page).center();
        return sheet.pixel(int(centre.x() / 210 * sheet.width()), int(centre.y() / 297 * sheet.height()));
    }
};

TEST_F(PrintPages, WholeDocumentInOneJob) {
    Load(3);
    printer->PrintPages();
    // BeginDoc already opens the first sheet, so three pages take only two NewPage calls.
    EXPECT_EQ(Device().Calls(), QStringList({"SetPrinter", "BeginDoc", "NewPage", "NewPage", "EndDoc"}));
    const RecordedJob& job = OnlyJob();
    EXPECT_EQ(job.Title, "Monthly sales");
    EXPECT_TRUE(job.Ended);
    ASSERT_EQ(job.Pages.size(), 3u);
    for (int page = 1; page <= 3; ++page) {
        // Looking at all three places on each sheet also catches a page drawn over what the
        // previous one left.
        for (int square = 1; square <= 3; ++square) {
            EXPECT_EQ(SquareCentre(job.Pages[page - 1], square), page == square ? Black : White)
                << "sheet " << page << " square " << square;
        }
    }
    EXPECT_EQ(printer->State(), PrinterState::Complete);
}

// Both page numbers are counted from 1 and belong to the range.
struct MixedCase {
    const char* name;
    int32_t first;
    int32_t last;
};

// GoogleTest finds this overload by argument type and shows the case's name instead of its raw
// bytes.
[[maybe_unused]] void PrintTo(const MixedCase& c, std::ostream* os) {
    *os << c.name;
}

// A report of A4 portrait, A4 landscape and A5 portrait pages: each sheet
// has its page's own size and orientation, so a 20 mm square stays square;
// pages the size of page 1 keep the paper guessed from it.
class MixedPaper : public PrintPages, public testing::WithParamInterface<MixedCase> {};

TEST_P(MixedPaper, EachPageOnPaperOfItsOwn) {
    const QSizeF sizes[] = {{210, 297}, {297, 210}, {148, 210}, {210, 297}};
    std::vector<TMetafile> document;
    for (const QSizeF& size : sizes)
        document.push_back(DrawnPage(size.width(), size.height(), QRectF(20, 20, 20, 20)));
    WriteReport(file, document);
    printer = std::make_unique<TQRPrinter>();
    printer->LoadReportFile(file);
    // The paper set on the printer follows page 1 alone; the other sizes come into play only while
    // printing.
    EXPECT_EQ(printer->PaperSize(), TQRPaperSize::A4);
    EXPECT_EQ(printer->Orientation(), poPortrait);
    printer->FirstPage = GetParam().first;
    printer->LastPage = GetParam().last;
    printer->PrintPages();
    const RecordedJob& job = OnlyJob();
    ASSERT_EQ(job.Pages.size(), size_t(GetParam().last - GetParam().first + 1));
    for (int32_t page = GetParam().first; page <= GetParam().last; ++page) {
        // Recorded sheets count from the start of the range: with first = 2, page 2 is sheet 0,
        // while its size is still sizes[1].
        const QImage& sheet = job.Pages.at(size_t(page - GetParam().first));
        const QSizeF size = sizes[page - 1];
        // 100 ppi: 1 mm is 100 / 25.4 pixels.
        EXPECT_NEAR(sheet.width(), size.width() * 100 / 25.4, 1) << "page " << page;
        EXPECT_NEAR(sheet.height(), size.height() * 100 / 25.4, 1) << "page " << page;
    }
    // Printing is done: the device is back on the paper of its settings.
    EXPECT_NEAR(Device().PageWidth(), 210 * 100 / 25.4, 1);
    // Checked even after a range that ends on the A5 page, where paper left over from the last
    // sheet would show.
    EXPECT_NEAR(Device().PageHeight(), 297 * 100 / 25.4, 1);
}

// The ranges cover a return to A4 after other sizes, a start on a page unlike the guessed paper,
// and a job without any page of that paper.
INSTANTIATE_TEST_SUITE_P(Ranges, MixedPaper,
                         testing::Values(MixedCase{"WholeReport", 1, 4},
                                         MixedCase{"FromTheLandscapePage", 2, 4},
                                         MixedCase{"OnlyTheSmallPage", 3, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// The range has to hold at least one real page for this; a range wholly past the end raises
// instead, as NothingToPrint checks.
TEST_F(PrintPages, PagesBeyondTheDocumentPrintEmptySheets) {
    Load(3);
    printer->LastPage = 5;
    printer->PrintPages();
    const RecordedJob& job = OnlyJob();
    ASSERT_EQ(job.Pages.size(), 5u);
    EXPECT_EQ(SquareCentre(job.Pages[2], 3), Black);
    EXPECT_TRUE(AllWhite(job.Pages[3]));
    EXPECT_TRUE(AllWhite(job.Pages[4]));
}

TEST_F(PrintPages, RangeInsideTheDocument) {
    Load(3);
    printer->FirstPage = 2;
    printer->LastPage = 3;
    printer->PrintPages();
    const RecordedJob& job = OnlyJob();
    ASSERT_EQ(job.Pages.size(), 2u);
    // The first recorded sheet has to be page 2, so the sheet index and the square number differ
    // by two.
    EXPECT_EQ(SquareCentre(job.Pages[0], 2), Black);
    EXPECT_EQ(SquareCentre(job.Pages[1], 3), Black);
}

struct NothingCase {
    const char* name;
    int pages; // 0: a one-page file whose header counts none
    int32_t first;
    // Zero leaves the range open to the end of the document.
    int32_t last;
    const char* message;
};
QRV_ROW_PRINTS_NAME(NothingCase)

// A range holding no page of the document raises and sends no job, so the
// spooler never prints a blank sheet for it.
class NothingToPrint : public PrintPages, public testing::WithParamInterface<NothingCase> {
protected:
    // The file is patched after a normal load and then loaded again, since the count is read when
    // loading. Offset 8 holds the four-byte page count in the header.
    void LoadWithoutPages() {
        Load(1);
        QFile patch(file);
        ASSERT_TRUE(patch.open(QIODevice::ReadWrite));
        patch.seek(8);
        patch.write(QByteArray(4, '\0'));
        patch.close();
        printer->LoadReportFile(file);
        ASSERT_EQ(printer->TotalPages(), 0);
    }
};

TEST_P(NothingToPrint, RaisesAndSendsNoJob) {
    const NothingCase& c = GetParam();
    if (c.pages == 0)
        LoadWithoutPages();
    else
        Load(c.pages);
    // Set after loading, because both loading helpers replace the printer.
    printer->FirstPage = c.first;
    printer->LastPage = c.last;
    try {
        printer->PrintPages();
        FAIL() << "printed";
    } catch (const EQRError& error) {
        EXPECT_STREQ(error.what(), c.message);
    }
    // Not even SetPrinter may have been called, so the range has to be checked before the device
    // is touched.
    EXPECT_TRUE(Device().Calls().isEmpty()) << Device().Calls().join(' ').toStdString();
    EXPECT_TRUE(Device().Jobs().empty());
}

// The document without pages has its own message whatever the range. An open range leaves out its
// end in the text: first 5 and last 0 read as "5-".
INSTANTIATE_TEST_SUITE_P(
    Ranges, NothingToPrint,
    testing::Values(NothingCase{"DocumentWithoutPages", 0, 0, 0, "Nothing to print: the report has no pages"},
                    NothingCase{"FirstAfterLast", 3, 3, 2,
                                "Nothing to print: the report has no page in the range 3-2 (it has 3)"},
                    NothingCase{"RangePastTheLastPage", 3, 4, 6,
                                "Nothing to print: the report has no page in the range 4-6 (it has 3)"},
                    NothingCase{"FirstPastTheLastPageToTheEnd", 3, 5, 0,
                                "Nothing to print: the report has no page in the range 5- (it has 3)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrintPages, CancelAlreadySetPrintsTheFirstPageThenAborts) {
    Load(3);
    // PrintPages does not clear a cancel set before it starts, and acts on it only once a page is
    // drawn. The recorded NewPage comes before Abort, so a second sheet has already been opened by
    // then.
    printer->CancelJob();
    printer->PrintPages();
    EXPECT_EQ(Device().Calls(), QStringList({"SetPrinter", "BeginDoc", "NewPage", "Abort"}));
    const RecordedJob& job = OnlyJob();
    EXPECT_TRUE(job.Aborted);
    EXPECT_FALSE(job.Ended);
    EXPECT_EQ(SquareCentre(job.Pages.at(0), 1), Black);
    // The request outlives the job, unlike a stop by the page handler.
    EXPECT_TRUE(printer->CancelRequested());
}

TEST_F(PrintPages, CancelFromTheMessageLoopStopsAfterThatPage) {
    Load(3);
    MessageLog cancel;
    cancel.onMessage = [&](const LoggedMessage&) { printer->CancelJob(); };
    // The message waits in the queue until PrintPages lets messages through, so the cancel falls
    // inside the job. A single NewPage shows that it took effect after the first page.
    PostMessage(&cancel, WM_USER + 60, 0, 0);
    printer->PrintPages();
    EXPECT_TRUE(OnlyJob().Aborted);
    EXPECT_EQ(Device().CountCalls("NewPage"), 1);
}

// The page handler sees each page of the range as it is done and can stop the
// job without leaving a cancel behind for the next print.
TEST_F(PrintPages, PageHandlerFollowsTheRangeAndCanStopTheJob) {
    Load(4);
    printer->FirstPage = 2;
    QList<QPair<int, int>> seen;
    // The handler gets the number of pages done and the size of the range, not page numbers: pages
    // 2 to 4 give 1 of 3, then 2 of 3. Returning false at the second stops the job.
    printer->PagePrinted = [&](int32_t printed, int32_t pages) {
        seen.append({printed, pages});
        return printed < 2;
    };
    printer->PrintPages();
    EXPECT_EQ(seen, (QList<QPair<int, int>>{{1, 3}, {2, 3}}));
    EXPECT_TRUE(OnlyJob().Aborted);
    EXPECT_EQ(Device().CountCalls("NewPage"), 2);
    EXPECT_FALSE(printer->CancelRequested());
}

// The report page is portrait, so a sheet wider than high shows that the chosen orientation wins
// over the one guessed from the page. Copies are passed on in the device mode, where 4 is the code
// of the manual bin.
TEST_F(PrintPages, DeviceSettingsGoIntoTheJob) {
    Load(1);
    printer->SetOrientation(poLandscape);
    printer->SetCopies(2);
    printer->SetOutputBin(TQRBin::Manual);
    printer->PrintPages();
    const RecordedJob& job = OnlyJob();
    EXPECT_EQ(job.Mode.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(job.Mode.dmCopies, 2);
    EXPECT_EQ(job.Mode.dmDefaultSource, 4);
    EXPECT_GT(job.Pages.at(0).width(), job.Pages.at(0).height());
}

TEST(PrintPagesMargins, PageIsStretchedOverThePrintableArea) {
    RecordedPrinterInfo info;
    // A4 at 100 ppi is 827 by 1169 pixels; a 50-pixel margin on each side leaves the 727 by 1069
    // checked below.
    info.OffsetX = info.OffsetY = 50;
    RecordingDevices devices({info});
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("half.qrp"));
    WriteReport(file, {DrawnPage(210, 297, QRectF(105, 0, 105, 297))}); // right half black
    TQRPrinter printer;
    printer.LoadReportFile(file);
    printer.PrintPages();
    const QImage& sheet = devices.Last().Jobs().at(0).Pages.at(0);
    ASSERT_EQ(sheet.size(), QSize(727, 1069));
    EXPECT_EQ(sheet.pixel(sheet.width() / 4, sheet.height() / 2), White);
    EXPECT_EQ(sheet.pixel(sheet.width() * 3 / 4, sheet.height() / 2), Black);
    // The black half has to reach the top right corner of the printable area; the probe stays
    // three pixels inside it.
    EXPECT_EQ(sheet.pixel(sheet.width() - 3, 3), Black);
}

TEST_F(PrintPages, HostReportThatProducesItselfGetsOnePrintMessage) {
    printer = std::make_unique<TQRPrinter>();
    MessageLog host;
    printer->HostReport = &host;
    printer->PrintPages();
    // The message is posted, not sent, so it reaches the host only when the queue is emptied.
    ProcessPendingMessages();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].msg, WM_QR_PRINT);
    EXPECT_EQ(host.messages[0].wParam, 0u);
    EXPECT_EQ(host.messages[0].lParam, 0);
    EXPECT_TRUE(Device().Jobs().empty());
}

// A host report alone would get the print message; with a document loaded the printer makes the
// job itself and the host hears nothing.
TEST_F(PrintPages, LoadedDocumentPrintsItselfEvenWithAHostReport) {
    Load(1);
    MessageLog host;
    printer->HostReport = &host;
    printer->PrintPages();
    ProcessPendingMessages();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(Device().Jobs().size(), 1u);
}

// With neither a document nor a host report, PrintPages returns quietly, unlike the error for a
// loaded report without pages.
TEST_F(PrintPages, NothingWithoutACompleteDocument) {
    printer = std::make_unique<TQRPrinter>();
    printer->PrintPages();
    EXPECT_TRUE(Device().Calls().isEmpty());
}

TEST_F(PrintPages, DamagedPageReachesTheCallerAndTheJobIsEnded) {
    Load(2);
    const qint64 size = QFile(file).size();
    QFile patch(file);
    ASSERT_TRUE(patch.open(QIODevice::ReadWrite));
    // The last four bytes of the file hold the offset of the last record, which here is page 2.
    patch.seek(size - 4);
    int32_t start = 0;
    ASSERT_EQ(patch.read(reinterpret_cast<char*>(&start), 4), 4); // the last record's start
    patch.seek(start + 8 + 40);                                   // the second page's EMF signature
    patch.write("XXXX", 4);
    patch.close();
    // Loading still succeeds, because the damage is met only when that page is fetched for
    // printing.
    printer->LoadReportFile(file);
    EXPECT_THROW(printer->PrintPages(), EInvalidGraphic);
    const RecordedJob& job = OnlyJob();
    // The job is ended rather than aborted, so the good first page is kept, and the exception
    // still reaches the caller.
    EXPECT_TRUE(job.Ended);
    EXPECT_EQ(SquareCentre(job.Pages.at(0), 1), Black);
}

TEST_F(PrintPages, ReleasedWhilePrintingTheJobStillFinishes) {
    Load(3);
    // The unique_ptr gives up ownership because the printer deletes itself after Release; keeping
    // it would delete the object twice.
    TQRPrinter* raw = printer.release();
    QPointer<TQRPrinter> guard(raw);
    const auto jobs = Device().SharedJobs(); // the device goes with the printer
    MessageLog closing;
    // Release arrives while PrintPages is on the stack, so deletion has to wait until the job is
    // done. The guard turns null once the object is gone, and all three pages show that the job
    // was not cut short.
    closing.onMessage = [&](const LoggedMessage&) { raw->Release(); };
    PostMessage(&closing, WM_USER + 61, 0, 0);
    raw->PrintPages();
    EXPECT_TRUE(guard.isNull());
    ASSERT_EQ(jobs->size(), 1u);
    EXPECT_TRUE(jobs->at(0).Ended);
    EXPECT_EQ(jobs->at(0).Pages.size(), 3u);
}
} // namespace
