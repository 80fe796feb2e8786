/*
 * Checks the conversion between a driver's DEVMODE and the choices TPrinterSettings holds, in both
 * directions. A test builds a mode, gives it to a recording device and attaches the settings,
 * which reads the device at once. It then looks at the getters, or changes choices and calls
 * ApplyToDevice to inspect the mode written back. The declared field bits decide much of the
 * outcome: without its bit a value reads as a fallback. Lengths are in tenths of a millimetre.
 */
#include "printer/printer_settings.h"

#include "platform/device/recording_printer.h"
#include "tests/support/row_name.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace printer;

namespace {
// Field bits of a driver that declares the values varied here; a test takes one bit out to see the
// fallback for that value.
const uint32_t AllFields =
    DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COPIES | DM_DEFAULTSOURCE | DM_DUPLEX;

// Settings read from a recording device whose driver default mode is `mode`.
struct ReadSettings {
    explicit ReadSettings(const DEVMODE& mode, RecordedPrinterInfo info = {})
        : device(Configured(mode, info)) {
        // Attaching the printer is what reads it, so the getters hold the device's values as soon
        // as construction ends.
        settings.SetSourcePrinter(&device);
    }
    // Static because it runs in the initialiser list, before the members exist. The info comes by
    // value, so overwriting its mode leaves the caller's copy alone; a DefaultMode set by the
    // caller is replaced.
    static std::vector<RecordedPrinterInfo> Configured(const DEVMODE& mode, RecordedPrinterInfo info) {
        info.DefaultMode = mode;
        return {info};
    }
    // Declared before the settings, which keep a pointer to it: members are destroyed in reverse
    // order, so the device outlives them.
    RecordingPrinter device;
    TPrinterSettings settings;
};

// Stores the values whether or not their bits are in fields, so a row can carry a value the driver
// does not declare. Members not assigned here, orientation among them, stay as DEVMODE's
// construction leaves them.
DEVMODE Mode(uint32_t fields, int16_t paper, int16_t source, int16_t duplex = DMDUP_SIMPLEX,
             int16_t copies = 1) {
    DEVMODE mode;
    mode.dmFields = fields;
    mode.dmPaperSize = paper;
    mode.dmDefaultSource = source;
    mode.dmDuplex = duplex;
    mode.dmCopies = copies;
    return mode;
}

struct ReadCase {
    // Also becomes the suffix of the generated test's name, so it must be unique in the table and
    // hold just letters, digits or underscores.
    const char* name;
    DEVMODE mode;
    TQRPaperSize paper;
    TQRBin bin;
    bool duplex;
    int32_t copies;
};
QRV_ROW_PRINTS_NAME(ReadCase)

class ReadFromDevice : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadFromDevice, MapsTheDeviceModeOntoTheChoices) {
    const ReadCase& c = GetParam();
    ReadSettings read(c.mode);
    EXPECT_EQ(read.settings.PaperSize(), c.paper);
    EXPECT_EQ(read.settings.OutputBin(), c.bin);
    EXPECT_EQ(read.settings.Duplex(), c.duplex);
    EXPECT_EQ(read.settings.Copies(), c.copies);
    EXPECT_EQ(read.settings.Orientation(), poPortrait);
}

using B = TQRBin;
using P = TQRPaperSize;
// Paper 9 is A4 and 256 Custom, while 27 and an undeclared paper give Default. Source 7 is Auto
// and 14 Cassette; 15 and an undeclared source fall back to First. Undeclared duplex reads as
// false although the mode says vertical, and undeclared copies read as 1 although it says 3.
INSTANTIATE_TEST_SUITE_P(
    Modes, ReadFromDevice,
    testing::Values(
        ReadCase{"A4", Mode(AllFields, 9, 7), P::A4, B::Auto, false, 1},
        ReadCase{"UserPaper", Mode(AllFields, 256, 1), P::Custom, B::First, false, 1},
        ReadCase{"PaperBeyondTable", Mode(AllFields, 27, 1), P::Default, B::First, false, 1},
        ReadCase{"PaperNotDeclared", Mode(AllFields & ~DM_PAPERSIZE, 9, 1), P::Default, B::First, false, 1},
        ReadCase{"Cassette", Mode(AllFields, 9, 14), P::A4, B::Cassette, false, 1},
        ReadCase{"SourceNotFound", Mode(AllFields, 9, 15), P::A4, B::First, false, 1},
        ReadCase{"SourceNotDeclared", Mode(AllFields & ~DM_DEFAULTSOURCE, 9, 7), P::A4, B::First, false, 1},
        ReadCase{"VerticalDuplex", Mode(AllFields, 9, 1, DMDUP_VERTICAL), P::A4, B::First, true, 1},
        ReadCase{"DuplexNotDeclared", Mode(AllFields & ~DM_DUPLEX, 9, 1, DMDUP_VERTICAL), P::A4, B::First,
                 false, 1},
        ReadCase{"Copies", Mode(AllFields, 9, 1, DMDUP_SIMPLEX, 3), P::A4, B::First, false, 3},
        ReadCase{"CopiesNotDeclared", Mode(AllFields & ~DM_COPIES, 9, 1, DMDUP_SIMPLEX, 3), P::A4, B::First,
                 false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Offsets convert as pixels * 254 / ppi, and a half goes to the even neighbour: 25 * 254 / 100 =
// 63.5 becomes 64, but 150 * 254 / 200 = 190.5 becomes 190.
TEST(ReadFromDevice, MetricsInTenthsWithHalvesToEven) {
    RecordedPrinterInfo info;
    info.ResolutionX = 100;
    info.ResolutionY = 200;
    info.OffsetX = 25;  // 63.5 tenths
    info.OffsetY = 150; // 190.5 tenths
    ReadSettings read(Mode(AllFields, 9, 1), info);
    EXPECT_EQ(read.settings.ResolutionX(), 100);
    EXPECT_EQ(read.settings.ResolutionY(), 200);
    EXPECT_EQ(read.settings.UnprintableLeft(), 64);
    EXPECT_EQ(read.settings.UnprintableTop(), 190);
    // Custom makes the getters return the sheet measured on the device instead of A4's nominal
    // size: 827 * 254 / 100 = 2100.58 and 2339 * 254 / 200 = 2970.53, both rounded up.
    read.settings.SetPaperSize(TQRPaperSize::Custom);
    EXPECT_EQ(read.settings.SheetWidth(), 2101);  // 827 px at 100 ppi
    EXPECT_EQ(read.settings.SheetLength(), 2971); // 2339 px at 200 ppi
}

TEST(ReadFromDevice, DeviceWithoutResolutionGivesZeroMetrics) {
    RecordedPrinterInfo info;
    info.ResolutionX = 0;
    info.ResolutionY = 0;
    // Not zero, so the zero margin below comes from the missing resolution and not from the
    // offset.
    info.OffsetX = 10;
    ReadSettings read(Mode(AllFields, 9, 1), info);
    EXPECT_EQ(read.settings.UnprintableLeft(), 0);
    EXPECT_EQ(read.settings.UnprintableTop(), 0);
}

TEST(ReadFromDevice, SupportedSizesFromThePaperList) {
    RecordedPrinterInfo info;
    info.Papers = {1, 9, 27, 0, 300};
    ReadSettings read(Mode(AllFields, 9, 1), info);
    // Walks the enum by value, which relies on the choices being numbered from 0 without gaps.
    for (int size = 0; size < PaperSizeCount; ++size) {
        const auto paper = static_cast<TQRPaperSize>(size);
        // Custom counts as supported although 256 is not in the list. Default does not count,
        // though SetPaperSize accepts it.
        const bool expected = paper == P::Letter || paper == P::A4 || paper == P::Custom;
        EXPECT_EQ(read.settings.SizeSupported(paper), expected) << size;
    }
}

TEST(ReadFromDevice, FailedPaperListLeavesOnlyCustom) {
    RecordedPrinterInfo info;
    info.PapersFail = true;
    ReadSettings read(Mode(AllFields, 9, 1), info);
    EXPECT_FALSE(read.settings.SizeSupported(P::A4));
    EXPECT_TRUE(read.settings.SizeSupported(P::Custom));
}

struct DriverCase {
    const char* name;
    QString path;
    QString expected;
};
QRV_ROW_PRINTS_NAME(DriverCase)

class DriverName : public testing::TestWithParam<DriverCase> {};

TEST_P(DriverName, FileNamePartOfTheDriverPath) {
    RecordedPrinterInfo info;
    info.DriverPath = GetParam().path;
    ReadSettings read(Mode(AllFields, 9, 1), info);
    EXPECT_EQ(read.settings.DriverName(), GetParam().expected);
    EXPECT_EQ(read.settings.DeviceName(), "Recorder");
    EXPECT_EQ(read.settings.PortName(), "FILE:");
}

// LongFileName has a path of 73 characters whose 70-character name is cut to 63. An empty path and
// one of 261 characters both give the fallback text instead of a file name.
INSTANTIATE_TEST_SUITE_P(
    Paths, DriverName,
    testing::Values(
        DriverCase{"Posix", "/usr/lib/cups/filter/pdf.drv", "pdf.drv"},
        DriverCase{"Windows", "C:\\WINDOWS\\system32\\spool\\DRIVERS\\W32X86\\3\\UNIDRV.DLL", "UNIDRV.DLL"},
        DriverCase{"NoSeparator", "plain", "plain"},
        DriverCase{"LongFileName", "/d/" + QString(70, QLatin1Char('x')), QString(63, QLatin1Char('x'))},
        DriverCase{"Unreadable", "", "Recording Driver"},
        DriverCase{"PathTooLongForTheBuffer", "/" + QString(260, QLatin1Char('p')), "Recording Driver"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Setters, PaperSizeIsKeptWithinTheDeviceList) {
    ReadSettings read(Mode(AllFields, 9, 1)); // lists Letter, Legal, A4, Custom
    // A3 is not in the list, so the request is dropped and A4 stays; no similar size is chosen.
    read.settings.SetPaperSize(P::A3);
    EXPECT_EQ(read.settings.PaperSize(), P::A4);
    read.settings.SetPaperSize(P::Legal);
    EXPECT_EQ(read.settings.PaperSize(), P::Legal);
    read.settings.SetPaperSize(P::Default);
    EXPECT_EQ(read.settings.PaperSize(), P::Default);
    read.settings.SetPaperSize(P::Custom);
    EXPECT_EQ(read.settings.PaperSize(), P::Custom);
}

TEST(Setters, SheetSizeOnlyWhileCustom) {
    ReadSettings read(Mode(AllFields, 9, 1));
    // Has no effect while the paper is A4, whose width stays 2100.
    read.settings.SetSheetWidth(1234);
    EXPECT_EQ(read.settings.SheetWidth(), 2100);
    read.settings.SetPaperSize(P::Custom);
    read.settings.SetSheetWidth(1234);
    read.settings.SetSheetLength(567);
    EXPECT_EQ(read.settings.SheetWidth(), 1234);
    EXPECT_EQ(read.settings.SheetLength(), 567);
}

TEST(Setters, GuardedByTheDeclaredFields) {
    // Copies, orientation and source are undeclared here, so their setters must leave the values
    // from reading in place.
    ReadSettings read(Mode(DM_PAPERSIZE, 9, 1));
    read.settings.SetCopies(5);
    read.settings.SetOrientation(poLandscape);
    read.settings.SetOutputBin(B::Manual);
    EXPECT_EQ(read.settings.Copies(), 1);
    EXPECT_EQ(read.settings.Orientation(), poPortrait);
    EXPECT_EQ(read.settings.OutputBin(), B::First);

    // The same three calls take effect once the bits are declared, which shows that the missing
    // bits blocked them above.
    ReadSettings all(Mode(AllFields, 9, 1));
    all.settings.SetCopies(5);
    all.settings.SetOrientation(poLandscape);
    all.settings.SetOutputBin(B::Manual);
    EXPECT_EQ(all.settings.Copies(), 5);
    EXPECT_EQ(all.settings.Orientation(), poLandscape);
    EXPECT_EQ(all.settings.OutputBin(), B::Manual);
}

TEST(NoDevice, InitialValuesStayAndOnlyDefaultPaperIsTaken) {
    TPrinterSettings settings;
    settings.ReadFromDevice();
    settings.ApplyToDevice();
    EXPECT_EQ(settings.PaperSize(), P::A4);
    // Zero is the initial count; reading a device that does not declare copies would give 1.
    EXPECT_EQ(settings.Copies(), 0);
    EXPECT_EQ(settings.Orientation(), poPortrait);
    EXPECT_FALSE(settings.FieldSupported(DM_COPIES));
    settings.SetPaperSize(P::Custom);
    EXPECT_EQ(settings.PaperSize(), P::A4);
    settings.SetCopies(3);
    EXPECT_EQ(settings.Copies(), 0);
    settings.SetPaperSize(P::Default);
    EXPECT_EQ(settings.PaperSize(), P::Default);

    RecordingPrinter empty({}, 0);
    settings.SetSourcePrinter(&empty); // lists no printer: nothing is read
    EXPECT_FALSE(settings.FieldSupported(0));
}

TEST(FieldSupported, NegativeFieldIsNeverSupported) {
    ReadSettings read(Mode(AllFields, 9, 1));
    EXPECT_TRUE(read.settings.FieldSupported(DM_COPIES | DM_DUPLEX));
    EXPECT_FALSE(read.settings.FieldSupported(-1));
    // A bit outside AllFields, so this one is refused for lack of a declaration and not for its
    // sign.
    EXPECT_FALSE(read.settings.FieldSupported(0x4000));
}

struct SourceCase {
    TQRBin bin;
    int16_t before;
    int16_t after;
};

class ApplySource : public testing::TestWithParam<SourceCase> {};

// The new source number replaces the old one except for bit 0x100. Auto over 0x0103 gives 0x0100 |
// 7 = 0x0107, where the old 3 is gone; Last over 1 gives 14, with no bit to carry over.
TEST_P(ApplySource, KeepsOnlyBit0x100OfTheOldSource) {
    ReadSettings read(Mode(AllFields, 9, GetParam().before));
    read.settings.SetOutputBin(GetParam().bin);
    read.settings.ApplyToDevice();
    EXPECT_EQ(read.device.DeviceMode().dmDefaultSource, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Sources, ApplySource,
                         testing::Values(SourceCase{B::Auto, 0x0103, 0x0107},
                                         SourceCase{B::First, 0x0007, 0x0001},
                                         SourceCase{B::Last, 0x0001, 0x000E}));

TEST(ApplyToDevice, WritesTheChoicesIntoTheDeviceMode) {
    ReadSettings read(Mode(AllFields, 9, 1, DMDUP_VERTICAL));
    read.settings.SetPaperSize(P::Legal);
    read.settings.SetOrientation(poLandscape);
    // Too large for the 16-bit dmCopies, which receives the low half: 70000 - 65536 = 4464.
    read.settings.SetCopies(70000);
    read.settings.ApplyToDevice();
    const DEVMODE& mode = read.device.DeviceMode();
    EXPECT_EQ(mode.dmPaperSize, 5);
    EXPECT_EQ(mode.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(mode.dmCopies, static_cast<int16_t>(70000 & 0xFFFF));
    // The settings hold duplex as yes or no, so the vertical mode that was read goes back as
    // horizontal.
    EXPECT_EQ(mode.dmDuplex, DMDUP_HORIZONTAL);
    // One call carries the whole mode; reading and the setters made none.
    EXPECT_EQ(read.device.CountCalls("SetPrinter"), 1);
}

TEST(ApplyToDevice, SimplexLeavesTheDuplexModeUntouched) {
    // Vertical without its bit reads as simplex. Applying that must neither rewrite dmDuplex nor
    // add the bit to dmFields.
    DEVMODE mode = Mode(AllFields & ~DM_DUPLEX, 9, 1, DMDUP_VERTICAL);
    ReadSettings read(mode);
    ASSERT_FALSE(read.settings.Duplex());
    read.settings.ApplyToDevice();
    EXPECT_EQ(read.device.DeviceMode().dmDuplex, DMDUP_VERTICAL);
    EXPECT_EQ(read.device.DeviceMode().dmFields & DM_DUPLEX, 0u);
}

TEST(ApplyToDevice, CustomSizeWritesWidthAndLength) {
    ReadSettings read(Mode(AllFields, 9, 1));
    read.settings.SetPaperSize(P::Custom);
    read.settings.SetSheetWidth(1000);
    read.settings.SetSheetLength(1500);
    read.settings.ApplyToDevice();
    const DEVMODE& mode = read.device.DeviceMode();
    EXPECT_EQ(mode.dmPaperSize, DMPAPER_USER);
    EXPECT_EQ(mode.dmPaperWidth, 1000);
    EXPECT_EQ(mode.dmPaperLength, 1500);
    // The device takes up the new sheet: 1000 tenths at 100 pixels per inch is 1000 * 100 / 254 =
    // 393.7, rounded to 394.
    EXPECT_EQ(read.device.GetDeviceCaps(PHYSICALWIDTH), 394);
}

TEST(ApplyToDevice, PaperSizeNotDeclaredIsLeftAlone) {
    // Undeclared paper reads as Default, and applying that must not replace the driver's 11.
    ReadSettings read(Mode(AllFields & ~DM_PAPERSIZE, 11, 1));
    read.settings.ApplyToDevice();
    EXPECT_EQ(read.device.DeviceMode().dmPaperSize, 11);
    EXPECT_TRUE(read.settings.FieldSupported(DM_COPIES | DM_DEFAULTSOURCE | DM_ORIENTATION));
}

TEST(ResetDeviceMode, ReloadsTheDriverDefault) {
    RecordingPrinter device;
    // A copy, so the device keeps its mode until SetPrinter hands the altered one back.
    DEVMODE changed = device.DeviceMode();
    changed.dmCopies = 9;
    device.SetPrinter(QStringLiteral("Recorder"), QString(), QString(), &changed);
    ResetDeviceMode(device);
    EXPECT_EQ(device.DeviceMode(), RecordedPrinterInfo{}.DefaultMode);
}
} // namespace
