// qrptool render: options and their errors, PNG sizes and pixels, SVG, PDF
// pages, sizes and text, identical PDFs whatever the number of workers, and
// the folder form.

#include "emf/format/gdi.h"
#include "tests/support/qrp_builder.h"
#include "tests/support/row_name.h"
#include "tests/tools/tool_fixtures.h"
#include "tests/tools/tool_runner.h"

#include <QImage>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

using namespace emf;

namespace tooltest {
namespace {

using qrvtest::ReadFile;
using qrvtest::TempFolder;
using qrvtest::WriteFile;

// Drives the render command from the command line to the finished picture. The fixture writes a
// set of reports and EMFs once per suite; the tests run qrptool on them and read the results back
// with QImage, QSvgRenderer or, where installed, the poppler programs. Failures are checked by
// status and message, sizes by arithmetic from the page in millimetres, and PDFs by comparing
// whole files, between worker counts and between the file, folder and standard output forms. Tests
// in a suite share the folder, so output names are reused and overwritten.
constexpr auto GlyphIndexOption = uint32_t(gdi::TextOutFlag::GlyphIndex);

// good.qrp: 3 pages (A4, A4 landscape, A4); many.qrp: 70 pages (three PDF
// parts); damaged.qrp: page 2 unreachable; page1.emf: page 1 of good.qrp;
// offpage.emf: "Page 1" and 5,000 strings off the page; dense.emf: 200,000
// characters of tiny type on the page; denseglyphs.emf: the same as glyph
// indexes.
class Render : public ::testing::Test {
protected:
    // Runs once for each of the four suites built on this fixture (Render, RenderError, RenderPng
    // and RenderToStdout), so the output of one suite is never seen by another.
    static void SetUpTestSuite() {
        s_tmp = new TempFolder;
        WriteFile(File("good.qrp"), ReportOf({BoxPage(1), LandscapePage(), BoxPage(3)}));
        std::vector<Bytes> many;
        for (int n = 1; n <= 70; ++n)
            many.push_back(BoxPage(n));
        // More pages than one part holds, so that the joining of parts is exercised; each page
        // carries its own number as text, by which a lost or swapped page can be told.
        WriteFile(File("many.qrp"), ReportOf(many));
        qrvtest::QrpRecipe damaged;
        damaged.pages = {BoxPage(1), BoxPage(2), BoxPage(3)};
        Bytes bytes = qrvtest::BuildQrp(damaged);
        // Offsets are counted from zero, so index 1 is page 2; its forward link lies 4 bytes into
        // the record.
        int32_t link = qrvtest::RecordOffsets(damaged)[1] + 4;
        std::memcpy(bytes.data() + link, "\x07\0\0\0", 4); // page 2's forward link points backwards
        WriteFile(File("damaged.qrp"), bytes);
        // The same bytes as page 1 of good.qrp, which lets a test demand the same picture from the
        // bare EMF and from the report.
        WriteFile(File("page1.emf"), BoxPage(1));
        WriteFile(File("offpage.emf"), OffPageTextPage(5000));
        WriteFile(File("dense.emf"), DenseTextPage(2000));
        // Text given as glyph indexes has to be drawn in SVG as outlines, which is what takes this
        // page past the SVG budget in the error table.
        WriteFile(File("denseglyphs.emf"), DenseTextPage(2000, GlyphIndexOption));
        // A folder under the very name of page 2's PNG makes creating that file fail for any user,
        // even root, whom permissions would not stop.
        std::filesystem::create_directories(File("blocked/good-2.png")); // a folder where a PNG goes
        std::filesystem::create_directory(File("sub"));
        // Has the same base name as the report one level up, so both would become good.pdf or
        // good-1.png in an output folder.
        WriteFile(File("sub/good.qrp"), ReportOf({BoxPage(1)}));
    }
    static void TearDownTestSuite() { delete s_tmp; }

    static std::string File(const std::string& name) { return s_tmp->File(name); }
    static ToolRun Run(const std::string& args) { return RunQrptool(s_tmp->Path(), args); }
    // For programs other than qrptool, such as pdfinfo, run in the same folder and judged by what
    // they print.
    static std::string Shell(const std::string& command) { return Capture(s_tmp->Path(), command); }

    static TempFolder* s_tmp;
};

TempFolder* Render::s_tmp = nullptr;

struct ErrorCase {
    const char* name;
    const char* args;
    // 2 for a request that cannot be met as written, 1 for a file or page that fails.
    int status;
    const char* err; // the start of stderr
};

QRV_ROW_PRINTS_NAME(ErrorCase)

class RenderError : public Render, public ::testing::WithParamInterface<ErrorCase> {};

// Besides status and message, it demands an empty stdout: errors and the usage text must go to
// stderr, or they would end up in a picture written with -o -.
TEST_P(RenderError, ReportsAndExits) {
    ToolRun run = Run(GetParam().args);
    EXPECT_EQ(run.status, GetParam().status);
    EXPECT_EQ(run.err.substr(0, std::strlen(GetParam().err)), GetParam().err) << run.err;
    EXPECT_EQ(run.out, "");
}

// Expected texts stop where the rest is not fixed here, such as the reason after
// no/such/folder/out.png or the limit after "at most". A page beyond the report is a failure of
// the file (1), but page 0 is a mistake in the command (2). The resolution limit gives 2 although
// it depends on the page: A4 at 2400 dpi would be about 19,843 by 28,063 pixels, some 557 million.
// The sameBaseName row is refused as a whole, since one report would overwrite the other's output.
INSTANTIATE_TEST_SUITE_P(
    Tool, RenderError,
    ::testing::Values(
        ErrorCase{"noOutput", "render good.qrp", 2, "qrptool: render needs -o OUT\nusage:"},
        ErrorCase{"optionWithoutValue", "render good.qrp -o", 2, "qrptool: -o needs a value\n"},
        ErrorCase{"unknownExtension", "render good.qrp -o out.bmp", 2,
                  "qrptool: the output must end in .png, .svg or .pdf, or name a folder\n"},
        ErrorCase{"dpiForPdf", "render good.qrp -o out.pdf --dpi 300", 2,
                  "qrptool: --dpi applies only to PNG output\n"},
        ErrorCase{"dpiZero", "render good.qrp -o out.png --dpi 0", 2, "qrptool: --dpi takes a whole number"},
        ErrorCase{"formatForOneFile", "render good.qrp -o out.png --format png", 2,
                  "qrptool: --format applies only when -o names a folder\n"},
        ErrorCase{"svgIntoAFolder", "render good.qrp -o dir/ --format svg", 2,
                  "qrptool: --format takes pdf or png\n"},
        ErrorCase{"noWorkers", "render good.qrp -o out.pdf -j 0", 2, "qrptool: -j takes a whole number"},
        ErrorCase{"pageZero", "render good.qrp -o out.png --page 0", 2, "qrptool: not a page number: 0\n"},
        ErrorCase{"pageIntoAFolder", "render good.qrp -o dir/ --page 2", 2,
                  "qrptool: --page applies only to a single output file\n"},
        ErrorCase{"sameBaseName", "render good.qrp sub/good.qrp -o dir/", 2,
                  "qrptool: sub/good.qrp and good.qrp would write the same output good\n"},
        ErrorCase{"optionOfAnotherCommand", "info good.qrp -o out.png", 2,
                  "qrptool: -o does not apply to info\n"},
        ErrorCase{"missingPage", "render good.qrp -o out.png --page 4", 1,
                  "qrptool: good.qrp: there is no page 4 (the report has 3 pages)\n"},
        ErrorCase{"missingPagePdf", "render good.qrp -o out.pdf --page 4", 1,
                  "qrptool: good.qrp: there is no page 4 (the report has 3 pages)\n"},
        ErrorCase{"damagedPage", "render damaged.qrp -o out.pdf", 1,
                  "qrptool: damaged.qrp: Page 2 is missing or damaged\n"},
        ErrorCase{"missingFile", "render nothing.qrp -o out.png", 1,
                  "qrptool: nothing.qrp: Cannot open file nothing.qrp\n"},
        ErrorCase{"unwritableOutput", "render good.qrp -o no/such/folder/out.png", 1,
                  "qrptool: no/such/folder/out.png: "},
        // An SVG page has a budget, as a PNG has its pixels: past it, a clear
        // failure rather than gigabytes of glyph outlines (or an abort).
        // Strings of glyph indexes are still outlines; characters are text.
        ErrorCase{"svgPastItsBudget", "render denseglyphs.emf -o dense.svg", 1,
                  "qrptool: denseglyphs.emf: page 1: the page draws more than an SVG file may hold"},
        ErrorCase{"optionGivenTwice", "render good.qrp -o a.png -o b.png", 2, "qrptool: -o is given twice\n"},
        // A4 at 2400 dpi is over 500 million pixels: known before anything is drawn.
        ErrorCase{"dpiTooHighForThePage", "render good.qrp -o out.png --dpi 2400", 2,
                  "qrptool: --dpi 2400 is too high for page 1 of good.qrp (at most "},
        ErrorCase{"severalFilesToStandardOutput", "render good.qrp page1.emf -o -", 2,
                  "qrptool: -o - takes one file\n"},
        ErrorCase{"batchPngWriteNamesThePng", "render good.qrp -o blocked/ --format png -j 1", 1,
                  "qrptool: blocked/good-2.png: Cannot create file blocked/good-2.png\n"}),
    [](const auto& info) { return info.param.name; });

// Page 1 of this report is sound and the failure comes with page 2, so the test shows that no
// half-finished PDF is left under the output name.
TEST_F(Render, FailedRenderWritesNothing) {
    ASSERT_EQ(Run("render damaged.qrp -o damaged.pdf").status, 1);
    EXPECT_FALSE(std::filesystem::exists(File("damaged.pdf")));
}

struct PngCase {
    const char* args;
    int width, height;
};

class RenderPng : public Render, public ::testing::WithParamInterface<PngCase> {};

// Pixel size = measured page size in millimetres × dpi / 25.4.
TEST_P(RenderPng, HasThePageSizeAtTheResolution) {
    // The row's options come after the output name; one row uses the --page=3 form with an equals
    // sign, the others separate the value with a space.
    ASSERT_EQ(Run(std::string("render good.qrp -o out.png ") + GetParam().args).status, 0);
    QImage image(QString::fromStdString(File("out.png")));
    EXPECT_EQ(image.size(), QSize(GetParam().width, GetParam().height));
}

// A4 is 210 by 297 mm. With no option the resolution is 96 dpi: 210 * 96 / 25.4 = 793.7, rounded
// to 794, and 297 * 96 / 25.4 = 1122.5, rounded to 1123. At 50 dpi the same sum gives 413.4 and
// 584.6, hence 413 by 585. Page 2 is landscape, so its sides are swapped.
INSTANTIATE_TEST_SUITE_P(Tool, RenderPng,
                         ::testing::Values(PngCase{"", 794, 1123}, PngCase{"--dpi 300", 2480, 3508},
                                           PngCase{"--page 2", 1123, 794},
                                           PngCase{"--page=3 --dpi=50", 413, 585}));

TEST_F(Render, PngIsWhiteWhereNothingIsDrawn) {
    ASSERT_EQ(Run("render good.qrp -o out.png --dpi 100").status, 0);
    QImage image(QString::fromStdString(File("out.png")));
    // Must hold before pixels are read, because the positions below are worked out for 100 dpi and
    // have to lie inside the image.
    ASSERT_EQ(image.size(), QSize(827, 1169));
    // The box covers 25..75 mm across and 25..50 mm down: 98..295 and 98..197 px.
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(400, 1000), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(200, 150), qRgb(0, 0, 0));
    // Only 8 pixels left of the box's edge at 98, so a box drawn too wide or shifted to the left
    // is caught.
    EXPECT_EQ(image.pixel(90, 150), qRgb(255, 255, 255));
}

TEST_F(Render, BareEmfIsAOnePageReport) {
    ASSERT_EQ(Run("render good.qrp -o report.png").status, 0);
    ASSERT_EQ(Run("render page1.emf -o emf.png").status, 0);
    // QImage compares size and pixels, not the bytes of the files.
    EXPECT_EQ(QImage(QString::fromStdString(File("emf.png"))),
              QImage(QString::fromStdString(File("report.png"))));
    ToolRun second = Run("render page1.emf -o emf.png --page 2");
    EXPECT_EQ(second.status, 1);
    // Here the whole of stderr is compared, including the wording "1 pages", which does not change
    // for a single page.
    EXPECT_EQ(second.err, "qrptool: page1.emf: there is no page 2 (the report has 1 pages)\n");
}

TEST_F(Render, SvgIsAValidDrawingOfThePage) {
    ASSERT_EQ(Run("render good.qrp -o out.svg --page 2").status, 0);
    QSvgRenderer svg(QString::fromStdString(File("out.svg")));
    ASSERT_TRUE(svg.isValid());
    // The view box uses the same 96 units to the inch as the default PNG, so landscape A4 is again
    // 1123 by 794.
    EXPECT_EQ(svg.viewBoxF(), QRectF(0, 0, 1123, 794));
    // The pointer is into a temporary vector that lives until the end of this declaration, by
    // which time the string has its own copy of the bytes.
    std::string text(reinterpret_cast<const char*>(ReadFile(File("out.svg")).data()),
                     ReadFile(File("out.svg")).size());
    EXPECT_NE(text.find("<svg"), std::string::npos);
}

struct StdoutCase {
    const char* format;
    // Holds no zero byte, as strlen measures it.
    const char* start; // what the bytes begin with
};

// GoogleTest finds this by the argument's namespace and prints the format name for a row instead
// of the raw bytes of the struct.
void PrintTo(const StdoutCase& value, std::ostream* out) {
    *out << value.format;
}

class RenderToStdout : public Render, public ::testing::WithParamInterface<StdoutCase> {};

// -o - writes the one output to standard output and no file.
TEST_P(RenderToStdout, WritesTheOutputThere) {
    // The name "-" has no extension to tell the kind of output, so --format is accepted here
    // although it is refused for a named file.
    ToolRun run = Run(std::string("render good.qrp -o - --page 2 --format ") + GetParam().format);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, std::strlen(GetParam().start)), GetParam().start);
    EXPECT_FALSE(std::filesystem::exists(File("-")));
    const bool png = std::string(GetParam().format) == "png";
    // For SVG and PDF the first half is already true and nothing is decoded. For PNG the captured
    // bytes must be a complete image of page 2, which also shows that nothing else was mixed into
    // stdout.
    EXPECT_TRUE(!png || QImage::fromData(QByteArray::fromStdString(run.out)).size() == QSize(1123, 794));
}

// The hex escape ends at P, which is not a hex digit, so the PNG text is the byte 0x89 followed by
// the letters PNG and a line break.
INSTANTIATE_TEST_SUITE_P(Tool, RenderToStdout,
                         ::testing::Values(StdoutCase{"png", "\x89PNG\r\n"}, StdoutCase{"svg", "<?xml"},
                                           StdoutCase{"pdf", "%PDF-"}),
                         [](const auto& info) { return std::string(info.param.format); });

// The PDF of a whole report goes to standard output as its parts are joined
// from disk: the same bytes as the file, every page there with its text.
TEST_F(Render, PdfOfEveryPageToStandardOutputIsTheFile) {
    ToolRun run = Run("render many.qrp -o - -j 2");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(Run("render many.qrp -o file.pdf -j 2").status, 0);
    Bytes file = ReadFile(File("file.pdf"));
    // Comes before the check for poppler, so the main promise is tested even where those programs
    // are missing.
    EXPECT_EQ(run.out, std::string(file.begin(), file.end()));
    if (!HaveProgram("pdfinfo") || !HaveProgram("pdftotext"))
        GTEST_SKIP() << "poppler-utils not installed";
    // Saves the captured bytes, so that pdfinfo and pdftotext examine what went to standard output
    // and not file.pdf.
    WriteFile(File("stdout.pdf"), Bytes(run.out.begin(), run.out.end()));
    EXPECT_NE(Shell("pdfinfo stdout.pdf").find("Pages:           70\n"), std::string::npos);
    // pdftotext ends each page with a form feed, so the text also shows where one page stops and
    // the next begins.
    EXPECT_EQ(Shell("pdftotext -f 1 -l 2 stdout.pdf -"), "Page 1\n\n\fPage 2\n\n\f");
    EXPECT_EQ(Shell("pdftotext -f 70 -l 70 stdout.pdf -"), "Page 70\n\n\f");
}

// Strings that lie wholly outside the page are not written: the SVG is
// about as large as that of the page without them.
TEST_F(Render, SvgLeavesOutWhatCannotBeSeen) {
    ASSERT_EQ(Run("render offpage.emf -o offpage.svg").status, 0);
    ASSERT_EQ(Run("render page1.emf -o page1.svg").status, 0);
    auto withStrings = ReadFile(File("offpage.svg")).size(), without = ReadFile(File("page1.svg")).size();
    // Twice the size leaves room for small differences, while 5,000 strings written out would go
    // far beyond it.
    EXPECT_LT(withStrings, without * 2) << withStrings << " bytes against " << without;
    QSvgRenderer svg(QString::fromStdString(File("offpage.svg")));
    EXPECT_TRUE(svg.isValid());
}

TEST_F(Render, PdfHasEveryPageAtItsSizeWithItsText) {
    // Skips at the very start, unlike the tests that compare bytes first, because everything here
    // is read through these programs.
    if (!HaveProgram("pdfinfo") || !HaveProgram("pdftotext"))
        GTEST_SKIP() << "poppler-utils not installed";
    ASSERT_EQ(Run("render good.qrp -o out.pdf").status, 0);
    // With a page range, pdfinfo prints a size line for each page instead of one for the whole
    // file.
    std::string info = Shell("pdfinfo -f 1 -l 3 out.pdf");
    EXPECT_NE(info.find("Pages:           3\n"), std::string::npos) << info;
    // In points of 1/72 inch, 210 mm is 595.3 and 297 mm is 841.9, shown rounded.
    EXPECT_NE(info.find("Page    1 size:  595 x 842 pts (A4)"), std::string::npos) << info;
    EXPECT_NE(info.find("Page    2 size:  842 x 595 pts (A4)"), std::string::npos) << info;
    // A fixed date in the past, not the time of the run; a clock time here would make two runs of
    // the same command differ.
    EXPECT_NE(info.find("CreationDate:    Wed Mar 15 18:00:00 2023"), std::string::npos) << info;
    std::string text = Shell("pdftotext out.pdf -");
    EXPECT_EQ(text, "Page 1\n\n\fWide page\n\n\fPage 3\n\n\f");
}

// Pages are drawn in parts on worker threads and joined; the file must be the
// same, byte for byte, however many workers there are and from run to run.
TEST_F(Render, PdfBytesDoNotDependOnWorkers) {
    for (const char* run : {"render many.qrp -o one.pdf -j 1", "render many.qrp -o three.pdf -j 3",
                            "render many.qrp -o again.pdf -j 2"}) {
        const ToolRun made = Run(run);
        ASSERT_EQ(made.status, 0) << run << ": " << made.err;
    }
    Bytes one = ReadFile(File("one.pdf"));
    // Two empty files would be equal too, so the first must have real content before the others
    // are compared with it.
    ASSERT_GT(one.size(), 1000u);
    EXPECT_EQ(one, ReadFile(File("three.pdf")));
    EXPECT_EQ(one, ReadFile(File("again.pdf")));
    if (!HaveProgram("pdftotext"))
        GTEST_SKIP() << "poppler-utils not installed";
    // Takes the first and last page and those around likely joins: with 32 pages to a part, 70
    // pages make three parts of 32, 32 and 6, starting at pages 1, 33 and 65.
    for (int page : {1, 32, 33, 65, 70}) {
        std::string number = std::to_string(page);
        EXPECT_EQ(Shell("pdftotext -f " + number + " -l " + number + " one.pdf -"),
                  "Page " + number + "\n\n\f");
    }
}

TEST_F(Render, FolderGetsOnePdfPerReport) {
    // Neither a trailing slash nor an existing folder is needed: a name without an extension is
    // taken as a folder and created.
    ToolRun run = Run("render good.qrp page1.emf -o pdfs");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(File("pdfs/good.pdf")));
    EXPECT_TRUE(std::filesystem::is_regular_file(File("pdfs/page1.pdf")));
    ASSERT_EQ(Run("render good.qrp -o single.pdf").status, 0);
    // The folder form must give the same bytes as rendering the report alone to a named file.
    EXPECT_EQ(ReadFile(File("pdfs/good.pdf")), ReadFile(File("single.pdf")));
}

TEST_F(Render, FolderGetsOnePngPerPage) {
    ASSERT_EQ(Run("render good.qrp -o pngs/ --format png --dpi 50").status, 0);
    // Pages are numbered from 1 in the file names. At 50 dpi the portrait pages are 413 by 585,
    // and page 2 has the sides swapped.
    EXPECT_EQ(QImage(QString::fromStdString(File("pngs/good-1.png"))).size(), QSize(413, 585));
    EXPECT_EQ(QImage(QString::fromStdString(File("pngs/good-2.png"))).size(), QSize(585, 413));
    EXPECT_EQ(QImage(QString::fromStdString(File("pngs/good-3.png"))).size(), QSize(413, 585));
    EXPECT_FALSE(std::filesystem::exists(File("pngs/good-4.png")));
}

// One bad report does not stop the others; the status says something failed.
TEST_F(Render, FolderKeepsGoingPastABadReport) {
    // The good report is given last, so its PDF can only appear if the run went on after both
    // failures.
    ToolRun run = Run("render damaged.qrp nothing.qrp good.qrp -o mixed/");
    EXPECT_EQ(run.status, 1);
    // The messages do not follow the order of the arguments: the file that cannot be opened is
    // named before the one whose page 2 fails.
    EXPECT_EQ(run.err, "qrptool: nothing.qrp: Cannot open file nothing.qrp\n"
                       "qrptool: damaged.qrp: Page 2 is missing or damaged\n");
    EXPECT_TRUE(std::filesystem::is_regular_file(File("mixed/good.pdf")));
    EXPECT_FALSE(std::filesystem::exists(File("mixed/damaged.pdf")));
}

} // namespace
} // namespace tooltest
