// The text of a page in millimetres from its top-left corner, the lines it
// makes with where each run begins in them, and word search: folding of case
// and accents, and the box of each hit, within a run or across runs.

#include "document/page_text.h"
#include "document/word_search.h"
#include "emf/format/metafile.h"
#include "tests/emf/player/emf_writer.h"
#include "tests/support/row_name.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace emf;
using namespace document;

namespace {

using namespace playertest;

constexpr uint32_t TaBaseline = 24;
constexpr double Tolerance = 0.3; // mm

// An A4 page at 4 units per millimetre whose font has an em of 40 units
// (10 mm); strings sit on their baselines, each character 20 units (5 mm) wide.
TMetafile TextPage(const std::vector<std::pair<QPoint, std::u16string>>& strings) {
    EmfWriter page(QSize(840, 1188));
    page.Font(1, -40, u"Arial").Select(1).Add(EmfRecordType::SetTextAlign, {TaBaseline});
    for (const auto& [at, text] : strings)
        page.Text(at.x(), at.y(), text, std::vector<int32_t>(text.size(), 20));
    TMetafile metafile;
    metafile.SetEmfBytes(page.Finish());
    return metafile;
}

void ExpectBox(const QRectF& box, double left, double right, double baseline) {
    EXPECT_NEAR(box.left(), left, Tolerance);
    EXPECT_NEAR(box.right(), right, Tolerance);
    EXPECT_LT(box.top(), baseline - 5);
    EXPECT_GT(box.bottom(), baseline);
    EXPECT_LT(box.bottom(), baseline + 5);
}

TEST(PageText, RunsAndLinesInMillimetres) {
    PageText text =
        ReadPageText(TextPage({{{100, 600}, u"below"}, {{160, 300}, u"al"}, {{100, 300}, u"Tot"}}));
    ASSERT_EQ(text.runs.size(), 3u);
    EXPECT_EQ(text.runs[0].text, "below");
    ExpectBox(text.runs[0].box, 25, 50, 150);
    EXPECT_NEAR(text.runs[0].emHeightMm, 10, Tolerance);
    ASSERT_EQ(text.lines.size(), 2u);
    EXPECT_EQ(text.lines[0].text, "Total");
    EXPECT_EQ(text.lines[0].runs, (std::vector<int>{2, 1}));
    EXPECT_EQ(text.lines[0].runStarts, (std::vector<int>{0, 3}));
    ExpectBox(text.lines[0].box, 25, 50, 75);
    EXPECT_EQ(text.lines[1].text, "below");
}

TEST(PageText, AGapBecomesASpaceCountedInTheRunStarts) {
    PageText text = ReadPageText(TextPage({{{100, 300}, u"Total"}, {{300, 300}, u"due"}}));
    ASSERT_EQ(text.lines.size(), 1u);
    EXPECT_EQ(text.lines[0].text, "Total due");
    EXPECT_EQ(text.lines[0].runStarts, (std::vector<int>{0, 6}));
}

struct FoldCase {
    const char* name;
    QString text, folded;
};

QRV_ROW_PRINTS_NAME(FoldCase)

class Fold : public ::testing::TestWithParam<FoldCase> {};

TEST_P(Fold, IgnoresCaseAndAccents) {
    EXPECT_EQ(FoldForSearch(GetParam().text), GetParam().folded);
}

INSTANTIATE_TEST_SUITE_P(Texts, Fold,
                         ::testing::Values(FoldCase{"accent", "Período", "periodo"},
                                           FoldCase{"capitals", "PERÍODO", "periodo"},
                                           FoldCase{"cedilla", "Ação", "acao"},
                                           FoldCase{"compatibilityLigature", "\uFB01scal", "fiscal"}),
                         [](const auto& info) { return info.param.name; });

// Hits on the page "Tot" "al" (one line, no gap), "Período" below.
struct FindCase {
    const char* name;
    QStringList words;
    std::vector<std::pair<int, std::pair<double, double>>> hits; // line, left and right in mm
};

QRV_ROW_PRINTS_NAME(FindCase)

class Find : public ::testing::TestWithParam<FindCase> {};

TEST_P(Find, GivesTheLineAndTheBoxOfEachHit) {
    PageText text = ReadPageText(
        TextPage({{{100, 300}, u"Tot"}, {{160, 300}, u"al"}, {{100, 600}, u"Per\u00edodo Periodo"}}));
    std::vector<WordHit> hits = FindWords(text, 7, GetParam().words);
    ASSERT_EQ(hits.size(), GetParam().hits.size());
    for (size_t i = 0; i < hits.size(); ++i) {
        EXPECT_EQ(hits[i].page, 7);
        EXPECT_EQ(hits[i].line, GetParam().hits[i].first) << i;
        EXPECT_NEAR(hits[i].box.left(), GetParam().hits[i].second.first, Tolerance) << i;
        EXPECT_NEAR(hits[i].box.right(), GetParam().hits[i].second.second, Tolerance) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Words, Find,
    ::testing::Values(
        FindCase{"withinARun", {"TOT"}, {{0, {25, 40}}}}, FindCase{"acrossRuns", {"tal"}, {{0, {35, 50}}}},
        FindCase{"everyOccurrenceAccentsFolded", {"periodo"}, {{1, {25, 60}}, {1, {65, 100}}}},
        FindCase{"anyOfTheWordsInLineOrder", {"iodo", "tot"}, {{0, {25, 40}}, {1, {40, 60}}, {1, {80, 100}}}},
        FindCase{"blankWordsIgnored", {" ", ""}, {}}, FindCase{"absent", {"saldo"}, {}}),
    [](const auto& info) { return info.param.name; });

} // namespace
