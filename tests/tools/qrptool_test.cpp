// Runs the built qrptool on small reports and checks its output, its
// messages and its exit status.

#include "emf/format/byte_reader.h"
#include "tests/support/emf_builder.h"
#include "tests/support/qrp_builder.h"
#include "tests/support/row_name.h"
#include "tests/tools/tool_runner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;
using namespace emf;

namespace {

using namespace qrvtest;
using Bytes = std::vector<uint8_t>;

// Checks the commands other than drawing by running the program in a shared folder and comparing
// exit status, messages and written files. The three EMFs made here are the base of it: the
// fixture stores them in sound, older, packed and damaged reports, and the tests call this
// function again to know what a page or a rebuilt report must contain. It must therefore give the
// same bytes at each call. The table covers messages and statuses; the tests after it read the
// output files back.
std::vector<Bytes> Pages() {
    std::vector<Bytes> pages;
    for (int i = 0; i < 3; ++i) {
        EmfRecipe recipe;
        // Payloads of 500, 600 and 700 bytes give each page its own size, so a page taken for
        // another shows up in any comparison.
        recipe.payload = PatternBytes(size_t(500 + 100 * i), uint32_t(i));
        // The frame is in hundredths of a millimetre: 21590 by 27940 is the 215.9 x 279.4 mm that
        // info prints as the paper, which it gives from this first page.
        if (i == 0)
            recipe.frame = {0, 0, 21590, 27940}; // US letter
        pages.push_back(BuildEmf(recipe));
    }
    return pages;
}

// The reports every case may use, made once in a folder of their own:
// good (3 pages), old (124-byte header), packed (compressed, flagged),
// damaged (page 2 unreachable), link (a link to damaged), count1, zero and
// negative (good with a header count of 1, 0 and -5), text (not a report),
// short (shorter than any report), p1..p3.emf, -dash (good under a name that
// looks like an option), fifo (a named pipe nobody writes).
class Qrptool : public ::testing::Test {
protected:
    // GoogleTest calls this once per suite, and Qrptool and QrptoolCase are two suites, so each
    // gets a folder of its own. Within a suite the files are shared: a test must not spoil one
    // that another test reads.
    static void SetUpTestSuite() {
        s_tmp = new TempFolder;
        QrpRecipe good;
        good.pages = Pages();
        // Counted in days, with the time as a fraction: 45000 is 2023-03-15 and .75 of a day is
        // 18:00, the creation time that the info rows expect.
        good.createdAt = 45000.75;
        WriteFile(File("good.qrp"), BuildQrp(good));
        QrpRecipe old = good;
        old.headerLength = 124;
        WriteFile(File("old.qrp"), BuildQrp(old));
        QrpRecipe packed = good;
        // How the pages are stored and what the header says of it are separate settings of the
        // recipe, so both must be set for a report that agrees with itself.
        packed.compress = true;
        packed.compressedFlag = 1;
        WriteFile(File("packed.qrp"), BuildQrp(packed));
        Bytes damaged = BuildQrp(good);
        // Index 1 is the second record. The value 7 written into it is a position inside the
        // 128-byte header, where no record can be, so page 1 stays readable and page 2 does not.
        WriteU32At(damaged, size_t(RecordOffsets(good)[1] + 4), 7);
        WriteFile(File("damaged.qrp"), damaged);
        // The target is relative and so is resolved from the link's own folder, not from where the
        // test runs.
        std::filesystem::create_symlink("damaged.qrp", File("link.qrp"));
        // The first element spells out std::pair so that the list has a type; the others are
        // converted to it.
        for (auto [name, count] : {std::pair{"count1.qrp", 1}, {"zero.qrp", 0}, {"negative.qrp", -5}}) {
            QrpRecipe miscounted = good;
            // Changes the count in the header while all three records stay, which is how
            // count1.qrp comes to have 3 - 1 = 2 records beyond its count.
            miscounted.pageTotal = count;
            WriteFile(File(name), BuildQrp(miscounted));
        }
        // At 300 bytes the text is long enough to get as far as page 1, which then fails; the 150
        // bytes of short.qrp already end in a read error.
        WriteFile(File("text.txt"), Bytes(300, 'x'));
        WriteFile(File("short.qrp"), Bytes(150, 0));
        for (int i = 0; i < 3; ++i)
            WriteFile(File("p" + std::to_string(i + 1) + ".emf"), good.pages[size_t(i)]);
        WriteFile(File("-dash.qrp"), BuildQrp(good));
        ::mkfifo(File("fifo.qrp").c_str(), 0644);
    }
    static void TearDownTestSuite() { delete s_tmp; }

    static std::string File(const std::string& name) { return s_tmp->File(name); }

    // Runs qrptool in the fixture folder with the arguments as given.
    static tooltest::ToolRun Run(const std::string& args) {
        // The program runs inside the fixture folder, so arguments and expected messages can use
        // bare names such as good.qrp without the temporary path.
        return tooltest::RunQrptool(s_tmp->Path(), args);
    }

    // Static because the suite set-up and the helpers are static; it is valid only between
    // SetUpTestSuite and TearDownTestSuite.
    static TempFolder* s_tmp;
};

TempFolder* Qrptool::s_tmp = nullptr;

struct Case {
    const char* name;
    const char* args;
    // The rows use 0 for success, 1 when a file or page cannot be handled, and 2 when the command
    // line itself is wrong.
    int status;
    // Compared in full even when the command fails: infoReadPlainAgainstTheFlag expects the header
    // lines on stdout as well as an error.
    const char* out; // the whole of stdout
    // Only this many characters are compared, so a row can stop before the usage text; an empty
    // string matches whatever stderr holds.
    const char* err; // the start of stderr
};

QRV_ROW_PRINTS_NAME(Case)

class QrptoolCase : public Qrptool, public ::testing::WithParamInterface<Case> {};

TEST_P(QrptoolCase, PrintsAndExitsAsExpected) {
    const auto& param = GetParam();
    tooltest::ToolRun result = Run(param.args);
    EXPECT_EQ(result.status, param.status);
    EXPECT_EQ(result.out, param.out);
    // If stderr is shorter than the expected start, substr returns all of it and the comparison
    // fails; the full text is added to the failure.
    EXPECT_EQ(result.err.substr(0, std::strlen(param.err)), param.err) << result.err;
}

// 128 + 3 records of 12 bytes around EMFs of 640, 740 and 840 bytes.
const char* const GoodInfo = "pages: 3\nheader: 128\ncompressed: no\ncreated: 2023-03-15T18:00:00\n"
                             "size: 2384\npaper: 215.9 x 279.4 mm\n";

// Sizes follow from the layout: good.qrp has 128 + 3 * 12 + 640 + 740 + 840 = 2384 bytes, and
// old.qrp is 4 less for its 124-byte header. Page 4 of a three-page report gives status 1, since
// the report has to be read to know it, while page 0 or 2x is no page number at all and gives 2. A
// row whose option contradicts the way the pages are stored must end in an invalid metafile, not
// in wrong output.
INSTANTIATE_TEST_SUITE_P(
    Tool, QrptoolCase,
    ::testing::Values(
        Case{"info", "info good.qrp", 0, GoodInfo, ""},
        Case{"infoOlderLayout", "info old.qrp", 0,
             "pages: 3\nheader: 124\ncompressed: no\ncreated: 2023-03-15T18:00:00\nsize: 2380\n"
             "paper: 215.9 x 279.4 mm\n",
             ""},
        Case{"infoCompressed", "info packed.qrp", 0,
             "pages: 3\nheader: 128\ncompressed: yes\ncreated: 2023-03-15T18:00:00\nsize: 2531\n"
             "paper: 215.9 x 279.4 mm\n",
             ""},
        Case{"infoReadPlainAgainstTheFlag", "--compressed=no info packed.qrp", 1,
             "pages: 3\nheader: 128\ncompressed: yes\ncreated: 2023-03-15T18:00:00\nsize: 2531\n"
             "paper: unknown\n",
             "qrptool: packed.qrp: Metafile is not valid\n"},
        Case{"check", "check good.qrp", 0, "ok: 3 pages\n", ""},
        Case{"checkCompressed", "check packed.qrp", 0, "ok: 3 pages\n", ""},
        Case{"checkCompressedOptionLast", "check packed.qrp --compressed=yes", 0, "ok: 3 pages\n", ""},
        Case{"checkWrongCompression", "--compressed=yes check good.qrp", 1, "",
             "qrptool: good.qrp: page 1: Metafile is not valid\n"},
        Case{"checkDamaged", "check damaged.qrp", 1, "",
             "qrptool: damaged.qrp: Page 2 is missing or damaged\n"},
        Case{"notAReport", "check text.txt", 1, "", "qrptool: text.txt: Page 1 is missing or damaged\n"},
        Case{"tooShortForAReport", "info short.qrp", 1, "", "qrptool: short.qrp: Stream read error\n"},
        Case{"missingFile", "info nothing.qrp", 1, "",
             "qrptool: nothing.qrp: Cannot open file nothing.qrp\n"},
        Case{"extractMissingPage", "extract good.qrp 4 out.emf", 1, "",
             "qrptool: good.qrp: there is no page 4 (the report has 3 pages)\n"},
        // A header count that disagrees with the records is damage where pages
        // would be lost; copy still copies every byte.
        Case{"checkRecordsBeyondTheCount", "check count1.qrp", 1, "",
             "qrptool: count1.qrp: damaged: the header counts 1 pages but 2 more page records follow\n"},
        Case{"infoNegativeCount", "info negative.qrp", 1, "",
             "qrptool: negative.qrp: Report file negative.qrp is damaged: its header gives a negative page "
             "count (-5)\n"},
        Case{"checkNegativeCount", "check negative.qrp", 1, "",
             "qrptool: negative.qrp: Report file negative.qrp is damaged: its header gives a negative page "
             "count (-5)\n"},
        Case{
            "packRecordsBeyondTheCount", "pack count1.qrp out1.qrp", 1, "",
            "qrptool: count1.qrp: damaged: the header counts 1 pages but 2 more page records follow; qrptool "
            "salvage keeps every page that can be read\n"},
        Case{"unpackZeroCount", "unpack zero.qrp out0.qrp", 1, "",
             "qrptool: zero.qrp: damaged: the header counts 0 pages but 3 more page records follow; qrptool "
             "salvage"},
        Case{"packNegativeCount", "pack negative.qrp outn.qrp", 1, "",
             "qrptool: negative.qrp: Report file negative.qrp is damaged"},
        Case{"copyMiscountedReport", "copy count1.qrp copy1.qrp", 0, "", ""},
        Case{"salvageOntoItself", "salvage damaged.qrp damaged.qrp", 1, "",
             "qrptool: damaged.qrp: the output is the input file; nothing was written\n"},
        Case{"salvageOntoItselfThroughALink", "salvage damaged.qrp link.qrp", 1, "",
             "qrptool: link.qrp: the output is the input file damaged.qrp; nothing was written\n"},
        Case{"copyOntoItself", "copy good.qrp good.qrp", 1, "",
             "qrptool: good.qrp: the output is the input file; nothing was written\n"},
        Case{"packOntoItself", "pack good.qrp good.qrp", 1, "",
             "qrptool: good.qrp: the output is the input file; nothing was written\n"},
        Case{"buildFromANonEmf", "build out.qrp p1.emf text.txt", 1, "",
             "qrptool: text.txt: Metafile is not valid\n"},
        Case{"noCommand", "", 2, "", "qrptool: no command given\nusage: qrptool"},
        Case{"unknownCommand", "show good.qrp", 2, "", "qrptool: unknown command show\nusage: qrptool"},
        Case{"tooFewArguments", "extract good.qrp 1", 2, "",
             "qrptool: wrong number of arguments for extract (FILE PAGE OUT.emf)\nusage:"},
        Case{"tooManyArguments", "info good.qrp old.qrp", 2, "",
             "qrptool: wrong number of arguments for info"},
        Case{"buildWithoutPages", "build out.qrp", 2, "", "qrptool: wrong number of arguments for build"},
        Case{"badPageNumber", "extract good.qrp 2x out.emf", 2, "", "qrptool: not a page number: 2x\n"},
        Case{"pageZero", "extract good.qrp 0 out.emf", 2, "", "qrptool: not a page number: 0\n"},
        Case{"badCompressedValue", "--compressed=maybe info good.qrp", 2, "",
             "qrptool: --compressed takes auto, yes or no\n"},
        Case{"unknownOption", "--verbose info good.qrp", 2, "", "qrptool: unknown option --verbose\n"},
        // Only a regular file is read; a FIFO or a device is refused at once.
        Case{"deviceAsInput", "check /dev/zero", 1, "", "qrptool: /dev/zero: Cannot open file /dev/zero\n"},
        Case{"fifoAsInput", "check fifo.qrp", 1, "", "qrptool: fifo.qrp: Cannot open file fifo.qrp\n"},
        Case{"doubleDashEndsTheOptions", "check -- -dash.qrp", 0, "ok: 3 pages\n", ""},
        Case{"doubleDashBeforeTheCommand", "--compressed=no -- info -dash.qrp", 0, GoodInfo, ""},
        Case{"optionGivenTwice", "--compressed=no --compressed=yes check good.qrp", 2, "",
             "qrptool: --compressed is given twice\n"},
        Case{"unpackNamesThePage", "--compressed=yes unpack good.qrp plain.qrp", 1, "",
             "qrptool: good.qrp: page 1: Metafile is not valid\n"}),
    [](const auto& info) { return info.param.name; });

// Each name is looked for after a line break and two spaces and before a space, so a command
// merely mentioned in another's description does not count.
TEST_F(Qrptool, HelpGoesToStdout) {
    tooltest::ToolRun result = Run("--help");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out.rfind("usage: qrptool", 0), 0u);
    for (const char* command : {"info", "check", "extract", "copy", "pack", "unpack", "build"})
        EXPECT_NE(result.out.find(std::string("\n  ") + command + " "), std::string::npos) << command;
}

// Page 2 on the command line is index 1 here. From packed.qrp too the result must be the plain
// EMF, not its compressed form. The second and third rounds also write over the file of the round
// before.
TEST_F(Qrptool, ExtractWritesThePageAsStored) {
    for (const char* report : {"good.qrp", "old.qrp", "packed.qrp"}) {
        ASSERT_EQ(Run(std::string("extract ") + report + " 2 page2.emf").status, 0) << report;
        EXPECT_EQ(ReadFile(File("page2.emf")), Pages()[1]) << report;
    }
}

// The older header and the compressed pages must survive as they are: a copy that decoded and
// rebuilt the report would give old.qrp a 128-byte header.
TEST_F(Qrptool, CopyIsByteForByte) {
    for (const char* report : {"good.qrp", "old.qrp", "packed.qrp"}) {
        ASSERT_EQ(Run(std::string("copy ") + report + " copy.qrp").status, 0) << report;
        EXPECT_EQ(ReadFile(File("copy.qrp")), ReadFile(File(report))) << report;
    }
}

// Pack and unpack change how pages are stored, never the pages.
TEST_F(Qrptool, PackAndUnpackKeepEveryPage) {
    // Starts from the 124-byte header on purpose: the expected reports use the recipe's default
    // header of 128 bytes, so packing must also bring the report to the newer layout.
    ASSERT_EQ(Run("pack old.qrp packed2.qrp").status, 0);
    ASSERT_EQ(Run("unpack packed2.qrp plain.qrp").status, 0);
    for (const char* name : {"packed2.qrp", "plain.qrp"}) {
        Bytes written = ReadFile(File(name));
        // Makes sure that bytes 16 to 23, read below, exist.
        ASSERT_GE(written.size(), 128u);
        QrpRecipe expected;
        expected.pages = Pages();
        expected.compress = std::string(name) == "packed2.qrp";
        expected.compressedFlag = expected.compress ? 1 : 0;
        // The creation date is taken from the written file, so this comparison covers everything
        // except the date.
        std::memcpy(&expected.createdAt, written.data() + 16, 8);
        EXPECT_EQ(written, BuildQrp(expected)) << name;
    }
}

// The hidden partial output is named after OUT, cut to fit a file name.
TEST_F(Qrptool, OutputNamesUpToTheLongestFileNameWork) {
    // A file name may have 255 bytes on Linux. At 255 (251 times n plus .qrp) nothing can be added
    // to the name, and at 248 and 250 there is room for only 7 and 5 more characters.
    for (size_t length : {248, 250, 255}) {
        std::string name = std::string(length - 4, 'n') + ".qrp";
        ASSERT_EQ(Run("copy good.qrp " + name).status, 0) << length;
        EXPECT_EQ(ReadFile(File(name)), ReadFile(File("good.qrp"))) << length;
        std::remove(File(name).c_str());
    }
}

// A replaced file keeps its mode, owner and group; a symbolic link stays a
// link and the file it leads to is replaced.
TEST_F(Qrptool, ReplacingKeepsTheLinkOwnerGroupAndMode) {
    WriteFile(File("target.qrp"), Bytes(10, 'x'));
    ::unlink(File("link.qrp").c_str());
    // Fails if the name still exists, which is why the set-up's link to damaged.qrp is removed
    // first.
    ASSERT_EQ(::symlink("target.qrp", File("link.qrp").c_str()), 0);
    // 0640 differs from the 0644 that a new file gets under the common umask of 022, so a mode
    // that was not carried over is noticed.
    ASSERT_EQ(::chmod(File("target.qrp").c_str(), 0640), 0);
    // Without root the call fails and the file keeps its owner; the result is remembered to decide
    // whether owner and group can be checked.
    const bool owned = ::chown(File("target.qrp").c_str(), 1234, 5678) == 0; // root only
    ASSERT_EQ(Run("copy good.qrp link.qrp").status, 0);
    struct stat link, target;
    // lstat looks at the link itself, whereas the stat further down follows it to the target.
    ASSERT_EQ(::lstat(File("link.qrp").c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
    EXPECT_EQ(ReadFile(File("target.qrp")), ReadFile(File("good.qrp")));
    ASSERT_EQ(::stat(File("target.qrp").c_str(), &target), 0);
    EXPECT_EQ(target.st_mode & 07777, 0640u);
    // Comes after the checks on link, content and mode, so those have run for an ordinary user
    // too.
    if (!owned)
        GTEST_SKIP() << "giving a file to another user needs root";
    EXPECT_EQ(target.st_uid, 1234u);
    EXPECT_EQ(target.st_gid, 5678u);
}

TEST_F(Qrptool, BuildMakesTheReportThePageListWould) {
    // The trailing space separates the option from the command; the empty string leaves the choice
    // to the default, which must be plain pages.
    for (const char* option : {"", "--compressed=yes "}) {
        ASSERT_EQ(Run(std::string(option) + "build built.qrp p1.emf p2.emf p3.emf").status, 0);
        Bytes written = ReadFile(File("built.qrp"));
        ASSERT_GE(written.size(), 128u);
        QrpRecipe expected;
        expected.pages = Pages();
        expected.compress = *option != 0;
        expected.compressedFlag = expected.compress ? 1 : 0;
        // As in the pack test, the date is copied from the result and so left out of the
        // comparison. The pages must be there in the order of the arguments.
        std::memcpy(&expected.createdAt, written.data() + 16, 8);
        EXPECT_EQ(written, BuildQrp(expected)) << option;
    }
}

} // namespace
