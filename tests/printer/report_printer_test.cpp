/*
 * Exercises the report printer's document cycle on recording devices: Idle, then StartDocument,
 * NewPage for each page, and FinishDocument or AbandonDocument to reach Complete, with
 * ResetDocument leading back to Idle. Pages end up as metafiles in the page list or, when
 * printing, as pages of a device job. The tests also cover the messages posted to a preview
 * client, the conversion from tenths of a millimetre to pixels, the choice of device, and
 * destruction while a preview or a running call still uses the printer.
 */
#include "printer/report_printer.h"

#include "emf/format/metafile.h"
#include "platform/app_services.h"
#include "platform/exceptions.h"
#include "printer/preview_interface.h"
#include "storage/page_list.h"
#include "tests/printer/printer_test_support.h"

#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;
using namespace emf;
using namespace storage;
using namespace printer;

namespace {
class ReportPrinter : public testing::Test {
protected:
    // Must precede the printer, whose constructor takes its device from here, so that it is also
    // destroyed after it.
    RecordingDevices devices;
    std::unique_ptr<TQRPrinter> printer = std::make_unique<TQRPrinter>();

    // Runs one whole document and leaves the printer Complete, so a second call needs
    // ResetDocument first. With 0 pages it still passes through StartDocument, which is enough to
    // set the screen scale.
    void Produce(int pages) {
        printer->StartDocument();
        for (int i = 0; i < pages; ++i) {
            printer->NewPage();
            printer->PageCanvas()->fillRect(QRect(10, 10, 20, 20), Qt::black);
        }
        printer->FinishDocument();
    }
};

TEST_F(ReportPrinter, CreationReadsTheDevice) {
    EXPECT_TRUE(printer->PrinterAvailable());
    EXPECT_EQ(printer->State(), PrinterState::Idle);
    EXPECT_EQ(printer->OutputTarget, OutputTarget::ToMetafile);
    EXPECT_EQ(printer->XScale(), 1.0L);
    EXPECT_EQ(printer->PaperSize(), TQRPaperSize::A4);
    EXPECT_EQ(printer->DeviceSettings().SourcePrinter(), &devices.Last());
    EXPECT_EQ(printer->DocumentStream(), nullptr);
}

TEST(ReportPrinterWithoutPrinters, MetafileOutputStillWorks) {
    // The empty list is passed explicitly because the default argument holds one printer.
    RecordingDevices none(std::vector<RecordedPrinterInfo>{});
    TQRPrinter printer;
    EXPECT_FALSE(printer.PrinterAvailable());
    EXPECT_EQ(printer.DeviceSettings().Copies(), 0);
    EXPECT_EQ(printer.OriginLeft(), 0);
    // With no printer installed the index is not checked; with printers present, one past the end
    // raises EPrinter.
    printer.SelectPrinter(0); // ignored
    printer.StartDocument();
    printer.NewPage();
    printer.FinishDocument();
    EXPECT_EQ(printer.TotalPages(), 1);
    EXPECT_TRUE(printer.GetPageMetafile(1));
    // Caught by hand so that the text of the error can be compared as well as its type.
    try {
        printer.PrintPages();
        ADD_FAILURE() << "printing without a printer said nothing";
    } catch (const EPrinter& error) {
        EXPECT_STREQ(error.what(), "Cannot print: no printer is installed");
    }
}

TEST_F(ReportPrinter, ProducingPagesPostsOnePagesMessagePerPage) {
    MessageLog client;
    printer->PreviewClient = &client;
    printer->StartDocument();
    // Pumped here to show that starting a document posts nothing by itself.
    ProcessPendingMessages();
    EXPECT_TRUE(client.messages.empty());
    for (int i = 0; i < 3; ++i)
        printer->NewPage();
    EXPECT_EQ(printer->TotalPages(), 3);
    EXPECT_EQ(printer->CurrentPage(), 3);
    printer->FinishDocument();
    ProcessPendingMessages();
    EXPECT_EQ(client.Params(WM_QR_PAGES), (std::vector<WPARAM>{1, 2, 3}));
    EXPECT_EQ(printer->ReadyPages(), 3);
    EXPECT_EQ(printer->State(), PrinterState::Complete);
    EXPECT_EQ(printer->Pages().StoredPages(), 3);
}

// The scale is 96 pixels per 254 tenths. Landscape swaps the sides of A4, so the width is 2970 *
// 96 / 254 = 1122.5, rounded to 1123, and the height 2100 * 96 / 254 = 793.7, rounded to 794. Page
// numbers run from 1; 0 and one past the last give no page.
TEST_F(ReportPrinter, PagesAreRecordedAtThePaperSizeInScreenPixels) {
    printer->SetOrientation(poLandscape);
    Produce(2);
    EXPECT_EQ(printer->XScale(), 96 / 254.0L);
    const auto page = printer->GetPageMetafile(2);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->Width(), 1123); // 297 mm at 96 ppi
    EXPECT_EQ(page->Height(), 794);
    EXPECT_FALSE(printer->GetPageMetafile(0));
    EXPECT_FALSE(printer->GetPageMetafile(3));
}

TEST_F(ReportPrinter, ProgressIsPostedToTheClient) {
    MessageLog client;
    printer->PreviewClient = &client;
    printer->SetProgressPercent(45);
    ProcessPendingMessages();
    EXPECT_EQ(client.Params(WM_QR_PROGRESS), std::vector<WPARAM>{45});
    EXPECT_EQ(printer->ProgressPercent(), 45);
}

TEST_F(ReportPrinter, SecondStartDocumentRaisesAfterClearingTheCounters) {
    Produce(2);
    // Sets the cancel flag, so that the failing StartDocument below can be seen to clear it. The
    // call resets the counters and the flag before it raises, but leaves the state Complete.
    printer->CancelJob();
    try {
        printer->StartDocument();
        FAIL() << "StartDocument on a Complete document";
    } catch (const EQRError& error) {
        EXPECT_STREQ(error.what(), "QRPrinter not ready");
    }
    EXPECT_EQ(printer->ReadyPages(), 0);
    EXPECT_FALSE(printer->CancelRequested());
    EXPECT_EQ(printer->State(), PrinterState::Complete);
}

// Raises in both states outside production: Idle at first, and Complete after a finished document.
TEST_F(ReportPrinter, NewPageOutsideProductionRaises) {
    EXPECT_THROW(printer->NewPage(), EQRError);
    Produce(1);
    try {
        printer->NewPage();
        FAIL();
    } catch (const EQRError& error) {
        EXPECT_STREQ(error.what(), "Illegal call to NewPage");
    }
}

TEST_F(ReportPrinter, FinishDocumentOutsideProductionDoesNothing) {
    MessageLog client;
    printer->PreviewClient = &client;
    printer->FinishDocument();
    ProcessPendingMessages();
    EXPECT_EQ(printer->State(), PrinterState::Idle);
    EXPECT_TRUE(client.messages.empty());
}

TEST_F(ReportPrinter, ClosingThePreviewWhileBusyCancels) {
    int closed = 0;
    printer->PreviewClosed = [&](TQRPrinter* sender) {
        EXPECT_EQ(sender, printer.get());
        ++closed;
    };
    // The preview was not open, so this is no change and the handler is not called.
    printer->SetPreviewOpen(false);
    EXPECT_EQ(closed, 0);
    printer->SetPreviewOpen(true);
    printer->StartDocument();
    // Closing during production does two things: it requests a cancel and calls the handler once.
    printer->SetPreviewOpen(false);
    EXPECT_TRUE(printer->CancelRequested());
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(printer->PreviewOpen());
}

TEST_F(ReportPrinter, PreviewOpenIsStoredEvenWhenTheHandlerFails) {
    printer->PreviewClosed = [](TQRPrinter*) { throw EQRError("handler"); };
    printer->SetPreviewOpen(true);
    // The exception reaches the caller, yet the new value has been stored and is not rolled back.
    EXPECT_THROW(printer->SetPreviewOpen(false), EQRError);
    EXPECT_FALSE(printer->PreviewOpen());
}

// The page list and its stream are emptied while the two counters keep their values, so after a
// reset TotalPages does not tell whether a page can be fetched.
TEST_F(ReportPrinter, ResetDocumentKeepsTheCountsAndDropsThePages) {
    Produce(2);
    printer->ResetDocument();
    EXPECT_EQ(printer->State(), PrinterState::Idle);
    EXPECT_EQ(printer->TotalPages(), 2);
    EXPECT_EQ(printer->ReadyPages(), 2);
    EXPECT_EQ(printer->Pages().StoredPages(), 0);
    EXPECT_EQ(printer->DocumentStream(), nullptr);
    EXPECT_FALSE(printer->GetPageMetafile(1));
    printer->StartDocument(); // Idle again: a new document may start
}

TEST_F(ReportPrinter, ResetWhileBusyCancelsAndDropsTheOpenPage) {
    printer->StartDocument();
    printer->NewPage();
    printer->ResetDocument();
    EXPECT_TRUE(printer->CancelRequested());
    EXPECT_EQ(printer->PageCanvas(), nullptr);
    EXPECT_EQ(printer->DrawingMetafile(), nullptr);
}

// Abandoning stores the page still open: the third page has no NewPage after it to close it, but
// the saved file must hold all three.
TEST_F(ReportPrinter, AbandonedDocumentSavesEveryPage) {
    printer->StartDocument();
    for (int i = 0; i < 3; ++i)
        printer->NewPage();
    printer->AbandonDocument();
    EXPECT_EQ(printer->State(), PrinterState::Complete);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("abandoned.qrp"));
    printer->SaveReportFile(file);

    // A second printer reads the file, so the pages cannot come from the first one's memory.
    TQRPrinter reader;
    reader.LoadReportFile(file);
    EXPECT_EQ(reader.TotalPages(), 3);
    EXPECT_TRUE(reader.GetPageMetafile(3));
}

// Pages 1, 2, 5 and 6 fall outside the range and are drawn into metafiles; 3 and 4 go to the
// device. The job therefore opens at page 3 and holds two pages, while all six count as ready.
TEST_F(ReportPrinter, ToPrinterPageRangeStartsTheJobAtTheFirstPageInRange) {
    int finished = 0;
    printer->PrintFinished = [&](TQRPrinter*) { ++finished; };
    printer->OutputTarget = OutputTarget::ToPrinter;
    printer->FirstPage = 3;
    printer->LastPage = 4;
    printer->DocumentTitle = QStringLiteral("Ranged");
    printer->StartDocument();
    QStringList opened;
    for (int page = 1; page <= 6; ++page) {
        printer->NewPage();
        // A page bound for the device has no drawing metafile, which tells the two targets apart.
        opened << (printer->DrawingMetafile() != nullptr ? "metafile" : "printer");
        printer->PageCanvas()->fillRect(QRect(0, 0, 5, 5), Qt::black);
    }
    printer->FinishDocument();
    EXPECT_EQ(opened, QStringList({"metafile", "metafile", "printer", "printer", "metafile", "metafile"}));
    EXPECT_EQ(devices.Last().Calls(),
              QStringList({"SetPrinter", "BeginDoc", "NewPage", "StartPage", "EndDoc"}));
    // Stops the test if there is no job, because the lines below index the first one.
    ASSERT_EQ(devices.Last().Jobs().size(), 1u);
    EXPECT_EQ(devices.Last().Jobs()[0].Title, "Ranged");
    EXPECT_EQ(devices.Last().Jobs()[0].Pages.size(), 2u);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(printer->ReadyPages(), 6);
}

TEST_F(ReportPrinter, AbandoningAPrinterJobAbortsIt) {
    printer->OutputTarget = OutputTarget::ToPrinter;
    printer->StartDocument();
    printer->NewPage();
    printer->AbandonDocument();
    EXPECT_TRUE(devices.Last().Jobs().at(0).Aborted);
    EXPECT_EQ(printer->State(), PrinterState::Complete);
}

struct CoordinateCase {
    long double tenths;
    int32_t pixels;
    int32_t position;
};

// A 254 ppi printer with a 10-pixel unprintable strip: one pixel per tenth,
// origin 10 tenths.
class Coordinates : public testing::TestWithParam<CoordinateCase> {};

// The position is the length less the origin of 10. For 2.5 the pixels are 2 and the position
// rounds -7.5 to -8; for 3.5 they are 4 and -6.5 gives -6. As the origin is even, rounding before
// or after the subtraction gives the same result.
TEST_P(Coordinates, RoundHalvesToEven) {
    RecordedPrinterInfo info;
    info.ResolutionX = info.ResolutionY = 254;
    info.OffsetX = info.OffsetY = 10;
    RecordingDevices devices({info});
    TQRPrinter printer;
    // Set before StartDocument so that the scale is taken from the device and not from the 96 ppi
    // screen.
    printer.OutputTarget = OutputTarget::ToPrinter;
    printer.StartDocument();
    EXPECT_EQ(printer.XScale(), 1.0L);
    EXPECT_EQ(printer.OriginLeft(), 10);
    EXPECT_EQ(printer.XPixels(GetParam().tenths), GetParam().pixels);
    EXPECT_EQ(printer.YPixels(GetParam().tenths), GetParam().pixels);
    EXPECT_EQ(printer.XPositionPixels(GetParam().tenths), GetParam().position);
    EXPECT_EQ(printer.YPositionPixels(GetParam().tenths), GetParam().position);
    printer.AbandonDocument();
}

INSTANTIATE_TEST_SUITE_P(Tenths, Coordinates,
                         testing::Values(CoordinateCase{2.5L, 2, -8}, CoordinateCase{3.5L, 4, -6},
                                         CoordinateCase{12.5L, 12, 2}, CoordinateCase{13.5L, 14, 4},
                                         CoordinateCase{-2.5L, -2, -12}, CoordinateCase{100.2L, 100, 90}));

TEST_F(ReportPrinter, ScreenScaleConvertsTenthsToScreenPixels) {
    // No page is needed, but the document must have been started: before that the scale is still
    // 1.
    Produce(0);
    EXPECT_EQ(printer->XPixels(2100), 794);
    EXPECT_EQ(printer->YPixels(2970), 1123);
}

TEST_F(ReportPrinter, PaperInTenthsFollowsOrientationAndCustomSize) {
    EXPECT_EQ(printer->PaperWidthTenths(), 2100);
    EXPECT_EQ(printer->PaperLengthTenths(), 2970);
    printer->SetOrientation(poLandscape);
    EXPECT_EQ(printer->PaperWidthTenths(), 2970);
    // Landscape is still in force, so the custom sheet of 1000 by 1500 is reported with its sides
    // swapped.
    printer->SetPaperSize(TQRPaperSize::Custom);
    printer->SetSheetWidth(1000);
    printer->SetSheetLength(1500);
    EXPECT_EQ(printer->PaperWidthTenths(), 1500);
    EXPECT_EQ(printer->PaperLengthTenths(), 1000);
}

TEST(SelectPrinter, ReadsTheNewDeviceWithItsDriverDefault) {
    RecordedPrinterInfo second;
    second.Name = QStringLiteral("Second");
    second.DefaultMode.dmPaperSize = 5;
    RecordingDevices devices({RecordedPrinterInfo{}, second});
    TQRPrinter printer;
    printer.SelectPrinter(1);
    EXPECT_EQ(printer.DeviceSettings().DeviceName(), "Second");
    EXPECT_EQ(printer.PaperSize(), TQRPaperSize::Legal);
    // In this list -1 selects the first printer, whereas 2, one past the last index, raises.
    printer.SelectPrinter(-1);
    EXPECT_EQ(printer.DeviceSettings().DeviceName(), "Recorder");
    EXPECT_THROW(printer.SelectPrinter(2), EPrinter);
}

TEST_F(ReportPrinter, CompressionGovernsThePageList) {
    printer->SetCompression(true);
    EXPECT_TRUE(printer->Pages().CompressPages());
    Produce(2);
    EXPECT_TRUE(printer->GetPageMetafile(2));
}

class FakePreview : public QObject, public ReportPrinterClient {
public:
    // Becomes null by itself when the printer is destroyed, which the test uses to see that it is
    // gone.
    QPointer<TQRPrinter> printer;
    int detached = 0;
    void DetachReportPrinter() override {
        ++detached;
        // Runs while the printer still exists, so its PreviewClosed handler is called during
        // destruction. Clearing the client afterwards breaks the link from the printer's side.
        printer->SetPreviewOpen(false);
        printer->PreviewClient.clear();
    }
};

TEST(Lifetime, DestructionDetachesThePreviewControl) {
    RecordingDevices devices;
    FakePreview preview;
    int closed = 0;
    // Held by a plain pointer because Release destroys the object; a smart pointer would delete it
    // a second time.
    auto* printer = new TQRPrinter;
    preview.printer = printer;
    printer->PreviewClient = &preview;
    printer->SetPreviewOpen(true);
    printer->PreviewClosed = [&](TQRPrinter*) { ++closed; };
    printer->Release();
    EXPECT_EQ(preview.detached, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(preview.printer.isNull());
}

// FinishDocument delivers pending messages, and one of them releases the printer from inside that
// very call. Destruction has to wait until FinishDocument is done with the object, and must have
// happened by the time it returns.
TEST(Lifetime, ReleaseWhileFinishDocumentPumpsWaitsForItToReturn) {
    RecordingDevices devices;
    auto* printer = new TQRPrinter;
    QPointer<TQRPrinter> guard(printer);
    MessageLog host;
    // Any message to the host triggers the release, so exactly one may be sent. The host is not
    // the preview client and gets no page messages.
    host.onMessage = [&](const LoggedMessage&) { printer->Release(); };
    printer->StartDocument();
    printer->NewPage();
    // Posted rather than sent, so it waits in the queue until FinishDocument pumps it.
    PostMessage(&host, WM_USER + 50, 0, 0);
    printer->FinishDocument(); // the host releases the printer meanwhile
    EXPECT_EQ(host.messages.size(), 1u);
    // The printer pointer may not be used from here on; the guard answers in its place.
    EXPECT_TRUE(guard.isNull());
}
} // namespace
