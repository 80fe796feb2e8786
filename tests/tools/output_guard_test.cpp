// Writing commands of the real qrptool never lose a file: an output that is
// one of the inputs (by a chain of links, a hard link, a link inside the
// output folder, or the same name) or that is read-only is refused, with the
// file named, and is left as it was.

#include "tests/support/emf_builder.h"
#include "tests/support/qrp_builder.h"
#include "tests/support/row_name.h"
#include "tests/tools/tool_runner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

namespace {

using namespace qrvtest;

// Runs qrptool once for each table row and compares the file at risk before and after. SetUp makes
// the two sample files, then the row's setup commands arrange the links, copies or read-only mode.
// The bytes and stat of the kept file are taken after that, so the arrangement itself does not
// count as a change. The run must then exit with status 1, print exactly the row's message and
// leave the same bytes, inode and mode.
struct GuardRow {
    const char* name;
    // The commands are joined with &&, so a failing one fails the row before qrptool starts;
    // "true" stands where nothing needs arranging.
    const char* setup; // shell commands run in the folder first
    // Two rows put a redirection here, such as 1>>page.emf, which makes standard output the input
    // file itself.
    const char* args;
    const char* err;  // the whole of stderr
    // Often not the name that err starts with: the first row is refused for OUT.png, while
    // page.emf, two links further on, is the file at stake.
    const char* kept; // the file that must keep its bytes and mode
};
QRV_ROW_PRINTS_NAME(GuardRow)

// A fresh folder per row with page.emf (a bare EMF) and good.qrp (a report of it).
class OutputGuard : public ::testing::TestWithParam<GuardRow> {
protected:
    void SetUp() override {
        EmfRecipe recipe;
        recipe.payload = PatternBytes(400, 1);
        WriteFile(m_tmp.File("page.emf"), BuildEmf(recipe));
        QrpRecipe report;
        report.pages = {BuildEmf(recipe)};
        WriteFile(m_tmp.File("good.qrp"), BuildQrp(report));
    }
    TempFolder m_tmp;
};

TEST_P(OutputGuard, RefusesAndKeepsTheFile) {
    const GuardRow& row = GetParam();
    ASSERT_EQ(std::system(("cd '" + m_tmp.Path() + "' && " + row.setup).c_str()), 0);
    const std::string kept = m_tmp.File(row.kept);
    const auto before = ReadFile(kept);
    struct stat old;
    ASSERT_EQ(::stat(kept.c_str(), &old), 0);
    tooltest::ToolRun run = tooltest::RunQrptool(m_tmp.Path(), row.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, row.err);
    EXPECT_EQ(ReadFile(kept), before);
    struct stat now;
    ASSERT_EQ(::stat(kept.c_str(), &now), 0);
    // Equal bytes are not enough: a copy written beside the file and renamed over it would have
    // the same content under a new inode.
    EXPECT_EQ(now.st_ino, old.st_ino) << "the file was replaced";
    EXPECT_EQ(now.st_mode, old.st_mode);
}

// A message names the output as the command line gives or implies it, and adds the input's name
// only where the two differ. The read-only rows matter because a rename needs write permission on
// the folder, not on the file it replaces, so mode 444 alone would not keep the old file. The last
// two rows append with 1>> because a plain > would have the shell empty the input before qrptool
// starts. Row names become test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Tool, OutputGuard,
    ::testing::Values(
        GuardRow{"renderEmfThroughALinkChain", "ln -s page.emf l1 && ln -s l1 OUT.png",
                 "render page.emf -o OUT.png",
                 "qrptool: OUT.png: the output is the input file page.emf; nothing was written\n",
                 "page.emf"},
        GuardRow{"renderEmfIntoAFolderWhosePdfLinksToIt", "mkdir D && ln -s ../page.emf D/page.pdf",
                 "render page.emf -o D/",
                 "qrptool: D/page.pdf: the output is the input file page.emf; nothing was written\n",
                 "page.emf"},
        GuardRow{"renderEmfIntoAFolderWhosePngLinksToIt", "mkdir D && ln -s ../page.emf D/page-1.png",
                 "render page.emf -o D --format png",
                 "qrptool: D/page-1.png: the output is the input file page.emf; nothing was written\n",
                 "page.emf"},
        GuardRow{"renderEmfNamedAsItsOutput", "cp page.emf x.png", "render x.png -o x.png",
                 "qrptool: x.png: the output is the input file; nothing was written\n", "x.png"},
        GuardRow{"renderEmfOntoAHardLink", "ln page.emf hard.svg", "render page.emf -o hard.svg",
                 "qrptool: hard.svg: the output is the input file page.emf; nothing was written\n",
                 "page.emf"},
        GuardRow{"renderReportOntoALinkToIt", "ln -s good.qrp good.pdf", "render good.qrp -o good.pdf",
                 "qrptool: good.pdf: the output is the input file good.qrp; nothing was written\n",
                 "good.qrp"},
        GuardRow{"buildOntoOneOfItsPages", "true", "build page.emf page.emf",
                 "qrptool: page.emf: the output is the input file; nothing was written\n", "page.emf"},
        GuardRow{"extractOntoALinkToTheReport", "ln -s good.qrp g.emf", "extract good.qrp 1 g.emf",
                 "qrptool: g.emf: the output is the input file good.qrp; nothing was written\n", "good.qrp"},
        GuardRow{"renderPdfOverAReadOnlyFile", "echo old >ro.pdf && chmod 444 ro.pdf",
                 "render page.emf -o ro.pdf",
                 "qrptool: ro.pdf: the output file is read-only; nothing was written\n", "ro.pdf"},
        GuardRow{"renderPngOverAReadOnlyFile", "echo old >ro.png && chmod 444 ro.png",
                 "render good.qrp -o ro.png",
                 "qrptool: ro.png: the output file is read-only; nothing was written\n", "ro.png"},
        GuardRow{"renderIntoAFolderOverAReadOnlyPdf",
                 "mkdir D && echo old >D/good.pdf && chmod 444 D/good.pdf", "render good.qrp -o D",
                 "qrptool: D/good.pdf: the output file is read-only; nothing was written\n", "D/good.pdf"},
        GuardRow{"copyOverAReadOnlyReport", "echo old >ro.qrp && chmod 444 ro.qrp", "copy good.qrp ro.qrp",
                 "qrptool: ro.qrp: the output file is read-only; nothing was written\n", "ro.qrp"},
        GuardRow{"textAppendedToItsInput", "true", "text page.emf 1>>page.emf",
                 "qrptool: page.emf: standard output is this input file; nothing was written\n", "page.emf"},
        GuardRow{"renderToStandardOutputAppendedToItsInput", "true", "render good.qrp -o - 1>>good.qrp",
                 "qrptool: good.qrp: standard output is this input file; nothing was written\n", "good.qrp"}),
    [](const auto& info) { return info.param.name; });

} // namespace
