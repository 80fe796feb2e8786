/*
 * Checks the rules of the printer device: which printer is selected, how its device mode sets the
 * paper, which order of job calls is allowed and what the driver queries answer. Most tests run on
 * a RecordingPrinter, built from a list of printer descriptions and the index of the default one,
 * which keeps its jobs as images and its calls as names. Misuse must raise EPrinter. The last test
 * puts the same interface over a real CUPS queue and is skipped when there is none. The shared
 * printer and the factory are global, so the test that replaces them also puts them back.
 */
#include "platform/device/application_printer.h"
#include "platform/device/cups_printer.h"
#include "platform/device/recording_printer.h"
#include "platform/exceptions.h"
#include "tests/support/row_name.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {
// Only the name is set. The other fields keep their defaults, which lets a test compare a
// printer's mode with that of a default RecordedPrinterInfo.
RecordedPrinterInfo Named(const char* name) {
    RecordedPrinterInfo info;
    info.Name = QString::fromLatin1(name);
    return info;
}

TEST(PrinterIndex, MinusOneSelectsTheDefaultPrinter) {
    RecordingPrinter printer({Named("A"), Named("B"), Named("C")}, 1);
    EXPECT_EQ(printer.PrinterIndex(), 1);
    // The selection moves away from the default first; otherwise -1 could do nothing and the test
    // would still pass.
    printer.SetPrinterIndex(2);
    printer.SetPrinterIndex(-1);
    EXPECT_EQ(printer.PrinterIndex(), 1);
}

class PrinterIndexOutside : public testing::TestWithParam<int> {};

TEST_P(PrinterIndexOutside, RaisesAndKeepsTheSelection) {
    RecordingPrinter printer({Named("A"), Named("B")}, 0);
    // The selection starts at 0 and moves to 1, so a failed call that fell back to the default
    // printer would show.
    printer.SetPrinterIndex(1);
    EXPECT_THROW(printer.SetPrinterIndex(GetParam()), EPrinter);
    EXPECT_EQ(printer.PrinterIndex(), 1);
}

// With two printers the valid values are 0, 1 and -1. The rows take the nearest value on each
// side, 2 and -2, and some farther ones.
INSTANTIATE_TEST_SUITE_P(Indexes, PrinterIndexOutside, testing::Values(2, 3, -2, 1000));

// With an empty list the default index given has no effect and the selection reads -1. Asking for
// the default is still allowed, while reading the printer or starting a job raises.
TEST(PrinterIndex, NoPrinterInstalled) {
    RecordingPrinter printer({}, 0);
    EXPECT_EQ(printer.PrinterIndex(), -1);
    QString device, driver, port;
    DEVMODE* mode = nullptr;
    EXPECT_THROW(printer.GetPrinter(device, driver, port, mode), EPrinter);
    EXPECT_THROW(printer.BeginDoc(), EPrinter);
    EXPECT_NO_THROW(printer.SetPrinterIndex(-1));
}

TEST(DeviceMode, SetPrinterWithAModeKeepsItAndWithoutReloadsTheDriverDefault) {
    RecordingPrinter printer({Named("A"), Named("B")}, 0);
    QString device, driver, port;
    DEVMODE* mode = nullptr;
    printer.GetPrinter(device, driver, port, mode);
    EXPECT_EQ(device, "A");
    EXPECT_EQ(driver, "Recording Driver");
    ASSERT_NE(mode, nullptr);

    // A copy is edited, so the change reaches the printer only through SetPrinter.
    DEVMODE changed = *mode;
    changed.dmCopies = 4;
    printer.SetPrinter(QStringLiteral("B"), driver, port, &changed);
    EXPECT_EQ(printer.PrinterIndex(), 1);
    EXPECT_EQ(printer.DeviceMode().dmCopies, 4);

    // Naming the printer already selected still reloads its mode: the 4 copies set above are gone.
    printer.SetPrinter(QStringLiteral("B"), driver, port, nullptr);
    EXPECT_EQ(printer.DeviceMode(), RecordedPrinterInfo{}.DefaultMode);
    EXPECT_THROW(printer.SetPrinter(QStringLiteral("Gone"), driver, port, nullptr), EPrinter);
}

// Paper sizes are in tenths of a millimetre and the expected sizes in pixels, rounded to the
// nearest: 1000 tenths are 100 mm, and 100 / 25.4 * 100 = 393.7 gives 394.
struct PaperCase {
    const char* name;
    int16_t paper;
    int16_t orientation;
    int16_t widthTenths;
    int16_t lengthTenths;
    int physicalWidth; // at 100 pixels per inch
    int physicalHeight;
};
QRV_ROW_PRINTS_NAME(PaperCase)

class PhysicalPaper : public testing::TestWithParam<PaperCase> {};

TEST_P(PhysicalPaper, FollowsTheDeviceMode) {
    const PaperCase& c = GetParam();
    RecordingPrinter printer;
    DEVMODE mode = printer.DeviceMode();
    mode.dmPaperSize = c.paper;
    mode.dmOrientation = c.orientation;
    mode.dmPaperWidth = c.widthTenths;
    mode.dmPaperLength = c.lengthTenths;
    // The printer built without arguments is called "Recorder". Its driver and port may be left
    // empty here.
    printer.SetPrinter(QStringLiteral("Recorder"), QString(), QString(), &mode);
    EXPECT_EQ(printer.GetDeviceCaps(PHYSICALWIDTH), c.physicalWidth);
    EXPECT_EQ(printer.GetDeviceCaps(PHYSICALHEIGHT), c.physicalHeight);
    EXPECT_EQ(printer.GetDeviceCaps(LOGPIXELSX), 100);
    // A capability the device does not know answers 0 and does not raise.
    EXPECT_EQ(printer.GetDeviceCaps(12345), 0);
}

// A named paper code gives the size by itself, with the width and length left at 0. The user code
// and code 0 take them from the mode: 1270 by 254 tenths are 5 by 1 inches, so 500 by 100 pixels.
// Landscape swaps the two sides.
INSTANTIATE_TEST_SUITE_P(Papers, PhysicalPaper,
                         testing::Values(PaperCase{"A4", 9, DMORIENT_PORTRAIT, 0, 0, 827, 1169},
                                         PaperCase{"A4Landscape", 9, DMORIENT_LANDSCAPE, 0, 0, 1169, 827},
                                         PaperCase{"Letter", 1, DMORIENT_PORTRAIT, 0, 0, 850, 1100},
                                         PaperCase{"User", DMPAPER_USER, DMORIENT_PORTRAIT, 1000, 1500, 394,
                                                   591},
                                         PaperCase{"EnvelopeDL", 27, DMORIENT_PORTRAIT, 0, 0, 433, 866},
                                         PaperCase{"NoCode", 0, DMORIENT_PORTRAIT, 1270, 254, 500, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

// Before BeginDoc there is no canvas and each call that needs a job raises. During a job neither a
// second BeginDoc nor a change of printer is accepted, not even to index 0. Abort ends the job and
// leaves its mark in Aborted.
TEST(PrintJob, CallsOutOfTurnRaise) {
    RecordingPrinter printer;
    EXPECT_EQ(printer.Canvas(), nullptr);
    EXPECT_THROW(printer.NewPage(), EPrinter);
    EXPECT_THROW(printer.EndDoc(), EPrinter);
    EXPECT_THROW(printer.Abort(), EPrinter);
    EXPECT_THROW(printer.StartPage(), EPrinter);
    printer.BeginDoc();
    EXPECT_THROW(printer.BeginDoc(), EPrinter);
    EXPECT_THROW(printer.SetPrinterIndex(0), EPrinter);
    printer.Abort();
    EXPECT_FALSE(printer.Printing());
    EXPECT_TRUE(printer.Aborted());
}

TEST(PrintJob, PagesAreRecordedAsImagesOfThePrintableArea) {
    RecordedPrinterInfo info;
    info.OffsetX = 10;
    info.OffsetY = 20;
    RecordingPrinter printer({info});
    printer.SetTitle(QStringLiteral("Sales"));
    printer.BeginDoc();
    // BeginDoc has already opened the first page, so a single NewPage makes two. The first stays
    // blank.
    printer.NewPage();
    printer.Canvas()->fillRect(QRect(5, 5, 10, 10), Qt::black);
    printer.EndDoc();

    ASSERT_EQ(printer.Jobs().size(), 1u);
    const RecordedJob& job = printer.Jobs()[0];
    EXPECT_EQ(job.Title, "Sales");
    EXPECT_TRUE(job.Ended);
    ASSERT_EQ(job.Pages.size(), 2u);
    // The offset is taken off on both sides: 827 - 2 * 10 = 807 wide and 1169 - 2 * 20 = 1129
    // high.
    EXPECT_EQ(job.Pages[1].size(), QSize(827 - 20, 1169 - 40));
    EXPECT_EQ(printer.PageWidth(), 807);
    // The pixel lies inside the square filled on the second page. White here and black there show
    // that each page has its own image and that a page starts out white.
    EXPECT_EQ(job.Pages[0].pixel(8, 8), qRgb(255, 255, 255));
    EXPECT_EQ(job.Pages[1].pixel(8, 8), qRgb(0, 0, 0));
    EXPECT_EQ(printer.Calls(), QStringList({"BeginDoc", "NewPage", "EndDoc"}));
}

TEST(SpoolerQueries, DriverPathAndPaperCodes) {
    RecordedPrinterInfo broken = Named("Broken");
    // An empty driver path makes GetPrinterDriver return false, and PapersFail makes the paper
    // query answer -1.
    broken.DriverPath.clear();
    broken.PapersFail = true;
    RecordingPrinter printer({RecordedPrinterInfo{}, broken});
    QString path;
    EXPECT_TRUE(printer.GetPrinterDriver(QStringLiteral("Recorder"), path));
    EXPECT_EQ(path, "/usr/lib/printers/recorder.drv");
    EXPECT_FALSE(printer.GetPrinterDriver(QStringLiteral("Broken"), path));
    EXPECT_EQ(printer.DeviceCapabilities(QStringLiteral("Broken"), QString(), DC_PAPERS, nullptr, nullptr),
              -1);

    // The query is made twice: without a buffer it returns only the number of codes, which sizes
    // the vector that the second call fills.
    const int count =
        printer.DeviceCapabilities(QStringLiteral("Recorder"), QString(), DC_PAPERS, nullptr, nullptr);
    std::vector<uint16_t> codes(count);
    printer.DeviceCapabilities(QStringLiteral("Recorder"), QString(), DC_PAPERS, codes.data(), nullptr);
    EXPECT_EQ(codes, (std::vector<uint16_t>{1, 5, 9, 256}));
}

TEST(ApplicationPrinter, TestsReplaceTheSharedObjectAndTheFactory) {
    // The plain pointer is kept for the comparison only; the unique_ptr made from it on the next
    // line owns the printer.
    auto* shared = new RecordingPrinter({Named("Shared")});
    std::unique_ptr<TPrinter> previous = SetApplicationPrinter(std::unique_ptr<TPrinter>(shared));
    EXPECT_EQ(&Printer(), shared);

    SetDevicePrinterFactory([] { return std::make_unique<RecordingPrinter>(std::vector{Named("Own")}); });
    EXPECT_EQ(CreateDevicePrinter()->Printers(), QStringList{"Own"});
    // The global state is put back, so tests that run later in this process do not meet the
    // printers made here.
    SetDevicePrinterFactory({});
    SetApplicationPrinter(std::move(previous));
}

// The device over the system's printing, when a CUPS queue is there.
TEST(CupsPrinter, MapsTheQueueOntoTheDeviceMode) {
    CupsPrinter printer;
    if (printer.Printers().isEmpty())
        GTEST_SKIP() << "no CUPS queue reachable (scripts/cups-start sets one up)";
    QString device, driver, port;
    DEVMODE* mode = nullptr;
    printer.GetPrinter(device, driver, port, mode);
    EXPECT_NE(mode->dmFields & DM_PAPERSIZE, 0u);
    EXPECT_GT(printer.GetDeviceCaps(LOGPIXELSX), 0);
    const int count = printer.DeviceCapabilities(device, port, DC_PAPERS, nullptr, mode);
    EXPECT_GT(count, 0);

    // Paper 9 is A4, as in the table above. Portrait is set first to learn the two sides, then the
    // same sheet is turned and they must swap exactly, whatever the queue's resolution.
    DEVMODE landscape = *mode;
    landscape.dmPaperSize = 9;
    landscape.dmOrientation = DMORIENT_PORTRAIT;
    printer.SetPrinter(device, driver, port, &landscape);
    const int portraitWidth = printer.GetDeviceCaps(PHYSICALWIDTH);
    const int portraitHeight = printer.GetDeviceCaps(PHYSICALHEIGHT);
    EXPECT_LT(portraitWidth, portraitHeight);
    landscape.dmOrientation = DMORIENT_LANDSCAPE;
    printer.SetPrinter(device, driver, port, &landscape);
    EXPECT_EQ(printer.GetDeviceCaps(PHYSICALWIDTH), portraitHeight);
    EXPECT_EQ(printer.GetDeviceCaps(PHYSICALHEIGHT), portraitWidth);
    EXPECT_GE(printer.PageWidth(), 1);
    // The sheet is in landscape by now, so its physical width is the portrait height, and the
    // printable width cannot exceed it.
    EXPECT_LE(printer.PageWidth(), portraitHeight);
}
} // namespace
