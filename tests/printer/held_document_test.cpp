/*
 * Checks what a report printer holds after loading, saving or failing to load a report file, and
 * whom it calls for setup, export and preview. The tests write small reports into a temporary
 * folder, load them and look at state, page count, paper and pages. Some first overwrite bytes at
 * fixed offsets, so they depend on the layout of the file. The recording devices are made before
 * the printer and outlive it.
 */
#include "printer/report_printer.h"

#include "emf/format/metafile.h"
#include "platform/app_services.h"
#include "platform/exceptions.h"
#include "platform/file_stream.h"
#include "printer/export_filters.h"
#include "printer/preview_interface.h"
#include "tests/printer/printer_test_support.h"
#include "tests/support/row_name.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;
using namespace emf;
using namespace printer;

namespace {
// A file that cannot be opened gives the same empty array as an empty file.
QByteArray ReadAll(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct GuessCase {
    const char* name;
    double widthMm;
    double heightMm;
    std::vector<uint16_t> papers;
    TQRPaperSize size;
    TPrinterOrientation orientation;
    // Pixels across and down, then millimetres across and down: 1200 over 254 mm is 120 dpi, and
    // 1024 over 320 mm is 3.2 pixels per millimetre.
    ReferenceDevice reference = {};
};
QRV_ROW_PRINTS_NAME(GuessCase)

// The device starts on A4 portrait; every matching row of the paper table
// assigns in turn, limited to the sizes the device lists. The page's size is
// the same whatever reference device it was recorded on.
class PaperGuess : public testing::TestWithParam<GuessCase> {};

TEST_P(PaperGuess, FromTheFirstPage) {
    const GuessCase& c = GetParam();
    RecordedPrinterInfo info;
    info.Papers = c.papers;
    // A4 is 9 and is on the list in each case, so a row with no papers of its own can still end on
    // A4.
    info.Papers.push_back(9);
    RecordingDevices devices({info});
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("guess.qrp"));
    // The second page has another size, which would show if the guess looked beyond the first
    // page.
    WriteReport(file, {BlankPage(c.widthMm, c.heightMm, c.reference), BlankPage(10, 10)});

    TQRPrinter printer;
    printer.LoadReportFile(file);
    EXPECT_EQ(printer.PaperSize(), c.size);
    EXPECT_EQ(printer.Orientation(), c.orientation);
}

using P = TQRPaperSize;
// Several papers can share a size, and the last match stays: a Letter page with 1, 2 and 18 listed
// ends on Note, with only 1 listed on Letter. When nothing matches, as with 123 x 45, the A4
// portrait from the start remains.
INSTANTIATE_TEST_SUITE_P(
    Pages, PaperGuess,
    testing::Values(
        GuessCase{"LetterMatchesNoteLast", 215.9, 279.4, {1, 2, 18}, P::Note, poPortrait},
        GuessCase{"OnlyLetterListed", 215.9, 279.4, {1}, P::Letter, poPortrait},
        GuessCase{"A4Turned", 297, 210, {10}, P::A4Small, poLandscape},
        GuessCase{"A4TurnedWithoutA4Small", 297, 210, {}, P::A4, poLandscape},
        GuessCase{"Tabloid", 279.4, 431.8, {3, 4, 17}, P::qr11X17, poPortrait},
        GuessCase{"Ledger", 431.8, 279.4, {3, 4, 17}, P::qr11X17, poLandscape},
        GuessCase{"SquareSheets", 100, 100, {24, 25, 26}, P::ESheet, poLandscape},
        GuessCase{"NoRowMatches", 123, 45, {1, 2, 3}, P::A4, poPortrait},
        GuessCase{"A4On120DpiScreen", 210, 297, {10}, P::A4Small, poPortrait, {1200, 1200, 254, 254}},
        GuessCase{
            "LetterOn120DpiScreen", 215.9, 279.4, {1, 2, 18}, P::Note, poPortrait, {1200, 1200, 254, 254}},
        GuessCase{"A4TurnedOn1024By768Over320By240Mm",
                  297,
                  210,
                  {10},
                  P::A4Small,
                  poLandscape,
                  {1024, 768, 320, 240}},
        GuessCase{"LedgerOn1024By768Over320By240Mm",
                  431.8,
                  279.4,
                  {3, 4, 17},
                  P::qr11X17,
                  poLandscape,
                  {1024, 768, 320, 240}}),
    [](const auto& info) { return std::string(info.param.name); });

class HeldDocument : public testing::Test {
protected:
    // The order of these members matters: file is built from dir, and the printer comes last, so
    // it is destroyed before the devices.
    RecordingDevices devices;
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("report.qrp"));
    std::unique_ptr<TQRPrinter> printer = std::make_unique<TQRPrinter>();

    void SetUp() override {
        WriteReport(file, {BlankPage(210, 297), BlankPage(210, 297), BlankPage(210, 297)});
    }
};

TEST_F(HeldDocument, LoadingMakesACompleteDocumentFromTheFile) {
    MessageLog client;
    printer->PreviewClient = &client;
    // Both handlers are set before loading and fail the test if called, so the calls to
    // RunPrintSetup and ExportThroughFilter further down prove that loading removed them.
    printer->PrintSetupRequested = [](QObject*) { FAIL() << "cleared by loading"; };
    printer->ExportRequested = [](ExportFilter*) { FAIL() << "cleared by loading"; };
    printer->LoadReportFile(file);
    EXPECT_EQ(printer->State(), PrinterState::Complete);
    EXPECT_EQ(printer->TotalPages(), 3);
    EXPECT_TRUE(printer->FromFile);
    EXPECT_NE(printer->DocumentStream(), nullptr);
    EXPECT_EQ(printer->ReadyPages(), 0);
    EXPECT_TRUE(printer->GetPageMetafile(3));
    // Pages count from 1, and a number past the last gives an empty result instead of an
    // exception.
    EXPECT_FALSE(printer->GetPageMetafile(4));

    printer->RunPrintSetup(nullptr);
    ExportFilter filter(dir.filePath(QStringLiteral("out.txt")));
    printer->ExportThroughFilter(&filter);
    // Posted messages are delivered here, so one on its way to the client would be seen by the
    // next check.
    ProcessPendingMessages();
    EXPECT_TRUE(client.messages.empty());
}

TEST_F(HeldDocument, SavingALoadedDocumentCopiesTheFile) {
    printer->LoadReportFile(file);
    const QString copy = dir.filePath(QStringLiteral("copy.qrp"));
    printer->SaveReportFile(copy);
    EXPECT_EQ(ReadAll(copy), ReadAll(file));
}

TEST_F(HeldDocument, SavingOutsideCompleteWritesNothing) {
    const QString target = dir.filePath(QStringLiteral("none.qrp"));
    // Nothing was loaded, so the state is not Complete and the call returns without creating the
    // file.
    printer->SaveReportFile(target);
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(HeldDocument, SavingOntoTheOpenFileFailsAndKeepsTheDocument) {
    printer->LoadReportFile(file);
    // The printer keeps the loaded file open, so creating it anew fails. The pages are still read
    // from it afterwards.
    EXPECT_THROW(printer->SaveReportFile(file), EFCreateError);
    EXPECT_EQ(printer->State(), PrinterState::Complete);
    EXPECT_TRUE(printer->GetPageMetafile(2));
}

TEST_F(HeldDocument, ZeroPagesInTheHeaderLoadsAnEmptyDocument) {
    QFile patch(file);
    ASSERT_TRUE(patch.open(QIODevice::ReadWrite));
    // The page count is the four bytes at offset 8. The file is closed before loading so that the
    // change is written out.
    patch.seek(8);
    patch.write(QByteArray(4, '\0'));
    patch.close();
    printer->LoadReportFile(file);
    EXPECT_EQ(printer->State(), PrinterState::Complete);
    EXPECT_EQ(printer->TotalPages(), 0);
    EXPECT_FALSE(printer->GetPageMetafile(1));
    // Without a first page there is nothing to guess from, and the paper stays as it was.
    EXPECT_EQ(printer->PaperSize(), TQRPaperSize::A4);
}

TEST_F(HeldDocument, MissingFileLeavesThePrinterIdle) {
    int setups = 0;
    printer->PrintSetupRequested = [&](QObject*) { ++setups; };
    try {
        printer->LoadReportFile(dir.filePath(QStringLiteral("missing.qrp")));
        // Reached only when loading does not throw. FAIL returns from the test and throws nothing,
        // so the handler below does not catch it.
        FAIL();
    } catch (const EFOpenError& error) {
        EXPECT_NE(std::string(error.what()).find("Cannot open file"), std::string::npos);
    }
    EXPECT_EQ(printer->State(), PrinterState::Idle);
    EXPECT_EQ(printer->DocumentStream(), nullptr);
    EXPECT_FALSE(printer->FromFile);
    // The handler set before the failed load is still called, so only a load that succeeds clears
    // it.
    printer->RunPrintSetup(nullptr);
    EXPECT_EQ(setups, 1);
}

TEST_F(HeldDocument, UnreadableFirstPageLeavesThePrinterIdleAndTheFileFree) {
    QFile patch(file);
    ASSERT_TRUE(patch.open(QIODevice::ReadWrite));
    // This is byte 176: the file header of 128, then 8 bytes before the page's metafile, whose own
    // header has its signature at offset 40.
    patch.seek(128 + 8 + 40); // the first page's EMF signature
    patch.write("XXXX", 4);
    patch.close();
    EXPECT_THROW(printer->LoadReportFile(file), EInvalidGraphic);
    EXPECT_EQ(printer->State(), PrinterState::Idle);
    // The header was read before the page failed, so the count stays at 3 although the printer is
    // idle and gives no page.
    EXPECT_EQ(printer->TotalPages(), 3);
    EXPECT_FALSE(printer->GetPageMetafile(1));
    // Creating the file would throw if the printer still held it, as it does after a successful
    // load.
    EXPECT_NO_THROW(TFileStream::Create(QFile::encodeName(file).toStdString()));
}

TEST_F(HeldDocument, LoadingAgainReplacesTheDocument) {
    printer->LoadReportFile(file);
    const QString other = dir.filePath(QStringLiteral("other.qrp"));
    WriteReport(other, {BlankPage(100, 100)});
    printer->LoadReportFile(other);
    EXPECT_EQ(printer->TotalPages(), 1);
    EXPECT_NO_THROW(printer->SaveReportFile(file)); // the first file is no longer held
}

TEST_F(HeldDocument, RunPrintSetupCallsTheHandlerUntilAFileIsLoaded) {
    QObject button;
    QObject* seen = nullptr;
    printer->PrintSetupRequested = [&](QObject* sender) { seen = sender; };
    printer->RunPrintSetup(&button);
    EXPECT_EQ(seen, &button);
}

TEST_F(HeldDocument, ExportGoesToTheHostsHandler) {
    ExportFilter filter(dir.filePath(QStringLiteral("out.txt")));
    ExportFilter* seen = nullptr;
    printer->ExportRequested = [&](ExportFilter* f) { seen = f; };
    printer->ExportThroughFilter(&filter);
    EXPECT_EQ(seen, &filter);
}

// The counts are static because the interface is already destroyed when the test looks at them.
// Throwing from ShowPreviewWindow shows that it is freed on that path too.
class CountingPreviewInterface : public TQRPreviewInterface {
public:
    static inline int made = 0;
    static inline int destroyed = 0;
    static inline TQRPrinter* shown = nullptr;
    CountingPreviewInterface() { ++made; }
    ~CountingPreviewInterface() override { ++destroyed; }
    QObject* ShowPreviewWindow(TQRPrinter* printer) override {
        shown = printer;
        throw EQRError("window failed");
    }
};

TEST_F(HeldDocument, OpenPreviewUsesTheInstalledFactoryAndFreesIt) {
    SetPreviewInterfaceClass([] { return std::make_unique<CountingPreviewInterface>(); });
    EXPECT_THROW(printer->OpenPreview(), EQRError);
    // The factory is shared by the whole program, so it is reset here, or later previews would
    // still use this class.
    SetPreviewInterfaceClass({});
    EXPECT_EQ(CountingPreviewInterface::made, 1);
    EXPECT_EQ(CountingPreviewInterface::destroyed, 1);
    EXPECT_EQ(CountingPreviewInterface::shown, printer.get());
    printer->OpenPreview(); // the base factory opens nothing
}

TEST_F(HeldDocument, OpenPreviewPrefersTheHostsHandler) {
    QObject* sender = nullptr;
    printer->PreviewRequested = [&](QObject* s) { sender = s; };
    printer->OpenPreview();
    EXPECT_EQ(sender, printer.get());
}

TEST(ClosePreviewWindow, SendsPreviewClosingAndTheHostMayEndThePrinter) {
    RecordingDevices devices;
    auto* printer = new TQRPrinter;
    // QPointer becomes null when its object is destroyed, so the end can be checked without
    // touching the printer.
    QPointer<TQRPrinter> guard(printer);
    MessageLog host;
    host.onMessage = [&](const LoggedMessage& message) {
        EXPECT_EQ(message.msg, WM_QR_PREVIEWCLOSING);
        EXPECT_EQ(message.lParam, reinterpret_cast<LPARAM>(printer));
        // Called while ClosePreviewWindow is still running on the same printer. The printer must
        // be gone once that call returns.
        printer->Release();
    };
    printer->HostReport = &host;
    printer->ClosePreviewWindow(nullptr);
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(guard.isNull());
}

TEST(ExportFilters, SaveFilterOffersTheReportFormatThenPdf) {
    // The list has one entry but the filter below offers two, as BuildSaveFilter puts the report
    // format first itself.
    ASSERT_EQ(ExportFilters().FilterEntries().size(), 1u);
    EXPECT_EQ(ExportFilters().BuildSaveFilter(),
              QStringLiteral("Report file(*.QRP)|*.QRP|PDF file (*.PDF)|*.PDF"));
}
} // namespace
