// qrptool text and find: lines rebuilt from where the page puts its strings
// (order, baselines, gaps, alignment, mapping), every text record kind, form
// feeds between pages, and searching without case or accents.

#include "emf/format/byte_reader.h"
#include "tests/emf/player/emf_writer.h"
#include "tests/support/qrp_builder.h"
#include "tests/support/row_name.h"
#include "tests/tools/tool_fixtures.h"
#include "tests/tools/tool_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>

using namespace platform;
using namespace emf;

namespace tooltest {
namespace {

using namespace playertest;
using qrvtest::TempFolder;
using qrvtest::WriteFile;

constexpr uint32_t TaUpdateCp = 1, TaBaseline = 24;
constexpr uint32_t EtoGlyphIndex = 0x10, EtoNoRect = 0x100, EtoSmallChars = 0x200;

// An A4 page whose font has an em of 40 units: runs join into a line when
// their baselines are within 20 units, with a space for gaps over 13.3.
EmfWriter Page() {
    // The negative height asks for an em of 40 units, not a cell of 40. Baseline alignment makes
    // the y given to Text the baseline itself, so rows can be compared by their y values alone.
    // Object 1 is taken by this font; a row that adds another uses 2.
    EmfWriter page(QSize(840, 1188));
    page.Font(1, -40, u"Arial").Select(1).Add(EmfRecordType::SetTextAlign, {TaBaseline});
    return page;
}

// Fixed advances of 20 units make a string's end known without the font's metrics: three
// characters from x = 100 end at 160.
std::vector<int32_t> Advances(size_t count) {
    return std::vector<int32_t>(count, 20);
}

// EMRTEXT blocks for POLYTEXTOUTW: strings at (x, y), no rectangle.
std::vector<uint32_t> PolyText(const std::vector<std::pair<QPoint, std::u16string>>& strings) {
    // Four words of empty bounds, the graphics mode, two scales and the string count: 8 words, or
    // 32 bytes.
    std::vector<uint32_t> words = {0, 0, 0, 0, 1, F(1), F(1), uint32_t(strings.size())};
    // Offsets count from the start of the record, so they include its 8 bytes of type and size,
    // which are not in this list. Two strings give 8 + 32 + 2 * 40 = 120 for the first one's
    // characters. This must be computed before the loop, while words still holds only the fixed
    // part.
    uint32_t offString = 8 + 4 * uint32_t(words.size()) + 40 * uint32_t(strings.size());
    std::vector<uint32_t> chars;
    for (const auto& [at, text] : strings) {
        // Rounds up to an even number of UTF-16 units, so each string fills whole 32-bit words: 5
        // becomes 6, and 6 stays 6. The block itself keeps the unpadded length, so the filler is
        // not read as text.
        uint32_t padded = uint32_t(text.size() + 1) / 2 * 2;
        // One block is ten words, the 40 bytes counted above: position, length, offset, options,
        // four words of rectangle and the offset of the advances, here 0 for none.
        words.insert(words.end(), {uint32_t(at.x()), uint32_t(at.y()), uint32_t(text.size()), offString,
                                   EtoNoRect, 0, 0, 0, 0, 0});
        std::u16string units = text;
        units.resize(padded, u'\0');
        for (size_t i = 0; i < units.size(); i += 2)
            chars.push_back(uint32_t(units[i]) | uint32_t(units[i + 1]) << 16);
        // Must grow by the padded size, or the next string's offset would point into this one's
        // filler. After "second", 12 bytes, it goes from 120 to 132.
        offString += padded * 2;
    }
    // The characters follow after all the blocks, as the offsets assume.
    words.insert(words.end(), chars.begin(), chars.end());
    return words;
}

// The payload of a SMALLTEXTOUT record, seven little-endian words and then the text at one byte
// per character. The no-rectangle option matters for the layout: without it a reader would expect
// four more words before the characters.
std::vector<uint8_t> SmallText(int x, int y, const std::string& text) {
    std::vector<uint8_t> payload;
    for (uint32_t w :
         {uint32_t(x), uint32_t(y), uint32_t(text.size()), EtoSmallChars | EtoNoRect, 1u, F(1), F(1)})
        for (int b = 0; b < 4; ++b)
            payload.push_back(uint8_t(w >> (8 * b)));
    payload.insert(payload.end(), text.begin(), text.end());
    return payload;
}

struct TextCase {
    const char* name;
    // A function and not a finished page, so each page is built while its own test runs.
    Bytes (*page)();
    const char* text;
};

QRV_ROW_PRINTS_NAME(TextCase)

const TextCase TextCases[] = {
    {"readingOrder",
     [] {
         // Drawn in the reverse of reading order, so output in drawing order would fail.
         return Page().Text(100, 600, u"bottom").Text(400, 300, u"right").Text(100, 300, u"left").Finish();
     },
     "left right\nbottom\n"},
    {"baselinesWithinHalfTheFontHeight",
     [] {
         // 300 and 315 are 15 apart, within the 20 allowed, and share a line; 600 and 630 are 30
         // apart and do not.
         return Page()
             .Text(100, 300, u"high")
             .Text(400, 315, u"low")
             .Text(100, 600, u"a")
             .Text(400, 630, u"b")
             .Finish();
     },
     "high low\na\nb\n"},
    {"gapsWiderThanAThirdOfTheFontHeight",
     [] {
         // "Tot" ends at 100 + 3 * 20 = 160, just where "al" starts, so they join without a space.
         // "al" ends at 200 and "due" starts at 230; that gap of 30 is over 13.3 and becomes a
         // space.
         return Page()
             .Text(100, 300, u"Tot", Advances(3))
             .Text(160, 300, u"al", Advances(2))
             .Text(230, 300, u"due", Advances(3))
             .Finish();
     },
     "Total due\n"},
    {"ansiByTheFontCharset",
     [] { return Page().Font(2, -40, u"Arial", 400, 0).Select(2).TextA(100, 300, "Per\xedodo").Finish(); },
     "Período\n"},
    {"polyTextOut",
     [] {
         return Page()
             .Add(EmfRecordType::PolyTextOutW, PolyText({{{100, 600}, u"second"}, {{100, 300}, u"first"}}))
             .Finish();
     },
     "first\nsecond\n"},
    {"smallTextOut", [] { return Page().AddBytes(108, SmallText(100, 300, "small")).Finish(); }, "small\n"},
    {"glyphIndexesSkipped",
     [] {
         // The two units are glyph numbers; read as characters they would wrongly print as "$%".
         return Page()
             .Text(100, 300, u"\x0024\x0025", {}, EtoGlyphIndex)
             .Text(100, 600, u"readable")
             .Finish();
     },
     "readable\n"},
    {"topAlignedTextSitsOnItsBaseline",
     [] {
         // With top alignment y = 300 is the top of the text, and Arial's baseline lies about 36
         // units lower, near 336. That is close to 340, while comparing 300 with 340 directly
         // would give two lines.
         return Page()
             .Add(EmfRecordType::SetTextAlign, {0})
             .Text(100, 300, u"top")
             .Add(EmfRecordType::SetTextAlign, {TaBaseline})
             .Text(400, 340, u"baseline")
             .Finish();
     },
     "top baseline\n"},
    {"currentPosition",
     [] {
         // With the update flag the strings start at the current position and their own (0, 0) is
         // ignored. "one " advances it by 4 * 20 to x = 180, where "two" begins, so the only space
         // is the one in the string.
         return Page()
             .Add(EmfRecordType::MoveToEx, {100, 300})
             .Add(EmfRecordType::SetTextAlign, {TaBaseline | TaUpdateCp})
             .Text(0, 0, u"one ", Advances(4))
             .Text(0, 0, u"two", Advances(3))
             .Finish();
     },
     "one two\n"},
    {"yAxisUpInLoMetric",
     [] {
         // Map mode 2 is MM_LOMETRIC, where y grows upwards: -100 is higher on the page than -500.
         // Sorting by the raw y would swap the lines.
         return Page()
             .Add(EmfRecordType::SetMapMode, {2})
             .Text(100, uint32_t(-500), u"bottom")
             .Text(100, uint32_t(-100), u"top")
             .Finish();
     },
     "top\nbottom\n"},
    {"viewportOrigin",
     [] {
         // The origin moves y = 0 down to 500, below the string at 300 that is drawn after it.
         return Page()
             .Add(EmfRecordType::SetViewportOrgEx, {0, 500})
             .Text(100, 0, u"moved")
             .Add(EmfRecordType::SetViewportOrgEx, {0, 0})
             .Text(100, 300, u"fixed")
             .Finish();
     },
     "fixed\nmoved\n"},
    {"worldTransform",
     [] {
         // The first transform shifts the string by 400 to y = 700. Mode 1 of the second record
         // resets to the identity, so "plain" stays at 300 and comes first.
         return Page()
             .Add(EmfRecordType::SetWorldTransform, {F(1), 0, 0, F(1), F(0), F(400)})
             .Text(100, 300, u"shifted")
             .Add(EmfRecordType::ModifyWorldTransform, {F(1), 0, 0, F(1), 0, 0, 1})
             .Text(100, 300, u"plain")
             .Finish();
     },
     "plain\nshifted\n"},
};

class PageText : public ::testing::TestWithParam<TextCase> {};

TEST_P(PageText, RebuildsTheLines) {
    TempFolder tmp;
    WriteFile(tmp.File("page.emf"), GetParam().page());
    ToolRun run = RunQrptool(tmp.Path(), "text page.emf");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Tool, PageText, ::testing::ValuesIn(TextCases),
                         [](const auto& info) { return info.param.name; });

// saldo.qrp: "Período de saldo" on page 1, "PERIODO final" on page 2, and
// "Saldo" on page 3; damaged.qrp has page 2 damaged.
class Search : public ::testing::Test {
protected:
    static Bytes Line(const std::u16string& text) { return Page().Text(100, 300, text).Finish(); }
    static void SetUpTestSuite() {
        // Runs once for each suite, and again for Find, which inherits it, so every suite gets a
        // folder of its own. Tests within a suite share the files and must only read them.
        s_tmp = new TempFolder;
        std::vector<Bytes> pages = {Line(u"Período de saldo"), Line(u"PERIODO final"), Line(u"Saldo")};
        WriteFile(s_tmp->File("saldo.qrp"), ReportOf(pages));
        Bytes damaged = ReportOf(pages);
        // 128 bytes of file header, page 1's record of 12 bytes plus its EMF, then 8 bytes of page
        // 2's number and link. Flipping the low byte turns the type 1 into 0xFE, while sizes and
        // links stay intact, so pages 1 and 3 can still be read.
        damaged[size_t(128 + 12 + pages[0].size() + 8)] ^= 0xFF; // page 2's EMF header type
        WriteFile(s_tmp->File("damaged.qrp"), damaged);
    }
    static void TearDownTestSuite() { delete s_tmp; }
    static ToolRun Run(const std::string& args) { return RunQrptool(s_tmp->Path(), args); }
    static TempFolder* s_tmp;
};

TempFolder* Search::s_tmp = nullptr;

TEST_F(Search, TextSeparatesPagesWithFormFeeds) {
    // The form feed stands between pages, after the line feed that ends the previous one; none
    // follows the last page or a page printed alone.
    EXPECT_EQ(Run("text saldo.qrp").out, "Período de saldo\n\fPERIODO final\n\fSaldo\n");
    EXPECT_EQ(Run("text saldo.qrp --page 2").out, "PERIODO final\n");
}

TEST_F(Search, TextLeavesADamagedPageEmptyAndFails) {
    ToolRun run = Run("text damaged.qrp");
    EXPECT_EQ(run.status, 1);
    // The damaged page keeps its place between two form feeds, so counting them still gives the
    // right page number for "Saldo".
    EXPECT_EQ(run.out, "Período de saldo\n\f\fSaldo\n");
    EXPECT_EQ(run.err, "qrptool: damaged.qrp: page 2: Metafile is not valid\n");
}

// Reports whose links break: every page that can still be reached is read,
// and each run of lost pages is reported once, however many pages the
// header claims.
struct DamagedTextCase {
    const char* name;
    // Empty leaves the recipe's own total unset; a value is what the header claims in place of the
    // five pages present.
    std::optional<int32_t> pageTotal;
    bool breakSecondLink;
    const char* outStart;
    const char* err; // the start of the one line of stderr
};

QRV_ROW_PRINTS_NAME(DamagedTextCase)

class DamagedText : public ::testing::TestWithParam<DamagedTextCase> {};

TEST_P(DamagedText, ReadsWhatCanBeReachedAndReportsTheLossOnce) {
    TempFolder folder;
    qrvtest::QrpRecipe recipe;
    for (char16_t n : std::u16string(u"12345"))
        recipe.pages.push_back(Page().Text(100, 300, std::u16string(u"Page ") + n).Finish());
    recipe.pageTotal = GetParam().pageTotal;
    Bytes file = qrvtest::BuildQrp(recipe);
    // Index 1 is page 2's record, and 7 is an offset inside the file header, where no record can
    // start. Unlike salvage, which keeps a page whose link points backwards, text gives up page 2
    // but still prints pages 3 to 5.
    if (GetParam().breakSecondLink)
        WriteU32At(file, size_t(qrvtest::RecordOffsets(recipe)[1] + 4), 7);
    WriteFile(folder.File("r.qrp"), file);
    ToolRun run = RunQrptool(folder.Path(), "text r.qrp");
    EXPECT_EQ(run.status, 1);
    // Only the start is compared, because a header claiming INT32_MAX pages may be followed by
    // more output for pages that do not exist. A result shorter than the expected start fails as
    // unequal.
    EXPECT_EQ(run.out.substr(0, std::strlen(GetParam().outStart)), GetParam().outStart);
    EXPECT_EQ(run.err.substr(0, std::strlen(GetParam().err)), GetParam().err);
    // One line feed means one message, so a whole run of lost pages must be reported as a single
    // range.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Tool, DamagedText,
                         ::testing::Values(DamagedTextCase{"brokenForwardLink",
                                                           {},
                                                           true,
                                                           "Page 1\n\f\fPage 3\n\fPage 4\n\fPage 5\n",
                                                           "qrptool: r.qrp: Page 2 is missing or damaged\n"},
                                           DamagedTextCase{
                                               "headerClaimsTheMostPages", INT32_MAX, false,
                                               "Page 1\n\fPage 2\n\fPage 3\n\fPage 4\n\fPage 5\n\f",
                                               "qrptool: r.qrp: pages 6-"}),
                         [](const auto& info) { return info.param.name; });

struct FindCase {
    const char* name;
    const char* args;
    // 0 when a line matched and every page was read, 1 when nothing matched or a page was damaged,
    // even if other pages had matches, and 2 for a word that is only blanks.
    int status;
    const char* out;
};

QRV_ROW_PRINTS_NAME(FindCase)

class Find : public Search, public ::testing::WithParamInterface<FindCase> {};

// A line is printed with its page number when it holds at least one of the words. Case and accents
// are ignored on both sides: "periodo" finds "Período", and "PERÍODO" finds "PERIODO". The error
// text is not compared, only shown when the status differs.
TEST_P(Find, PrintsPageAndLine) {
    ToolRun run = Run(GetParam().args);
    EXPECT_EQ(run.status, GetParam().status) << run.err;
    EXPECT_EQ(run.out, GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Tool, Find,
                         ::testing::Values(FindCase{"accentsAndCase", "find saldo.qrp periodo", 0,
                                                    "1: Período de saldo\n2: PERIODO final\n"},
                                           FindCase{"accentedWord", "find saldo.qrp PERÍODO", 0,
                                                    "1: Período de saldo\n2: PERIODO final\n"},
                                           FindCase{"anyOfTheWords", "find saldo.qrp final saldo", 0,
                                                    "1: Período de saldo\n2: PERIODO final\n3: Saldo\n"},
                                           FindCase{"nothingFound", "find saldo.qrp invoice", 1, ""},
                                           FindCase{"damagedPageStillSearchesTheRest",
                                                    "find damaged.qrp saldo", 1,
                                                    "1: Período de saldo\n3: Saldo\n"},
                                           FindCase{"blankWord", "find saldo.qrp ' '", 2, ""}),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace tooltest
