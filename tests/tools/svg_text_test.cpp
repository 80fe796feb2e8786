// qrptool render to SVG writes a page's strings as SVG text: each string's
// characters, searchable, where the page places them (every character at its
// advance, turned with the string), in the font's size, weight and the text
// colour; characters off the page are not written, so a string that runs far
// past the edge costs only what shows.

#include "emf/format/gdi.h"
#include "tests/emf/player/emf_writer.h"
#include "tests/support/qrp_builder.h"
#include "tests/support/row_name.h"
#include "tests/tools/tool_fixtures.h"
#include "tests/tools/tool_runner.h"

#include <QFile>
#include <QStringList>
#include <QTransform>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace emf;

namespace tooltest {
namespace {

using namespace playertest;
using qrvtest::TempFolder;
using qrvtest::WriteFile;

// An A4 page is 840 × 1188 logical units and 794 × 1123 pixels in the SVG.
constexpr double Scale = 794.0 / 840;
constexpr auto Baseline = uint32_t(gdi::TextAlignFlag::Baseline);

// A <text> element as it shows on the page: its characters, each one's
// baseline origin in page pixels, and its font size in page pixels.
struct SvgText {
    QString text;
    std::vector<QPointF> at;
    double size = 0;
    QString fill, weight, family;
};

QTransform ParseMatrix(const QString& transform) {
    QString inside = transform.section('(', 1).section(')', 0, 0);
    QStringList n = inside.split(',');
    if (!transform.startsWith("matrix(") || n.size() != 6)
        return {};
    return QTransform(n[0].toDouble(), n[1].toDouble(), n[2].toDouble(), n[3].toDouble(), n[4].toDouble(),
                      n[5].toDouble());
}

std::vector<double> Numbers(const QString& list) {
    std::vector<double> numbers;
    for (const QString& n : list.split(' ', Qt::SkipEmptyParts))
        numbers.push_back(n.toDouble());
    return numbers;
}

// Every <text> of the SVG, placed through the transforms of its groups;
// fails the test when the file is not well-formed XML.
std::vector<SvgText> ReadTexts(const std::string& file) {
    QFile in(QString::fromStdString(file));
    EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << file;
    QXmlStreamReader xml(&in);
    std::vector<QTransform> groups{QTransform()};
    std::vector<SvgText> texts;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == u"g")
            groups.pop_back();
        if (!xml.isStartElement())
            continue;
        auto attributes = xml.attributes();
        if (xml.name() == u"g")
            groups.push_back(ParseMatrix(attributes.value("transform").toString()) * groups.back());
        if (xml.name() != u"text")
            continue;
        SvgText text;
        const QTransform& toPage = groups.back();
        std::vector<double> xs = Numbers(attributes.value("x").toString());
        std::vector<double> ys = Numbers(attributes.value("y").toString());
        for (size_t i = 0; i < xs.size() && !ys.empty(); ++i)
            text.at.push_back(toPage.map(QPointF(xs[i], ys[std::min(i, ys.size() - 1)])));
        text.size = attributes.value("font-size").toDouble() * std::hypot(toPage.m21(), toPage.m22());
        text.fill = attributes.value("fill").toString();
        text.weight = attributes.value("font-weight").toString();
        text.family = attributes.value("font-family").toString();
        text.text = xml.readElementText();
        texts.push_back(text);
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString() << " in " << file;
    return texts;
}

EmfWriter BaselinePage() {
    EmfWriter page(QSize(840, 1188));
    page.Add(EmfRecordType::SetTextAlign, {Baseline});
    return page;
}

struct PlacedCase {
    const char* name;
    std::function<Bytes()> page;
    QString text;
    std::vector<QPointF> at; // each character's baseline origin in logical units
    double size;             // the em height in logical units
    QString fill = "#000000", weight = "400", family = "'Arial'";
};

QRV_ROW_PRINTS_NAME(PlacedCase)

std::vector<QPointF> Row(double x, double y, std::vector<double> advances) {
    std::vector<QPointF> at{{x, y}};
    for (double advance : advances)
        at.push_back(at.back() + QPointF(advance, 0));
    return at;
}

const PlacedCase PlacedCases[] = {
    {"plain",
     [] { return BaselinePage().Font(1, -40, u"Arial").Select(1).Text(100, 400, u"Total").Finish(); },
     "Total",
     {{100, 400}},
     40},
    {"advances",
     [] {
         return BaselinePage().Font(1, -40, u"Arial").Select(1).Text(100, 400, u"a b", {25, 50, 30}).Finish();
     },
     "a b", Row(100, 400, {25, 50}), 40},
    {"boldInColour",
     [] {
         return BaselinePage()
             .Font(1, -60, u"Times New Roman", 700)
             .Select(1)
             .Add(EmfRecordType::SetTextColor, {Rgb(200, 0, 0)})
             .Text(300, 700, u"Sum", {40, 40, 40})
             .Finish();
     },
     "Sum", Row(300, 700, {40, 40}), 60, "#c80000", "700", "'Times New Roman'"},
    // Escapement 90°: the string runs up the page.
    {"turnedUp",
     [] {
         return BaselinePage()
             .Font(1, -40, u"Arial", 400, 0, 900)
             .Select(1)
             .Text(400, 900, u"Up", {50, 50})
             .Finish();
     },
     "Up",
     {{400, 900}, {400, 850}},
     40},
    {"markupInTheText",
     [] {
         return BaselinePage().Font(1, -40, u"Ar'ial\"<&").Select(1).Text(100, 400, u"a<b & \"c\"").Finish();
     },
     "a<b & \"c\"",
     {{100, 400}},
     40,
     "#000000",
     "400",
     "'Arial\"<&'"},
};

class SvgTextPlaced : public ::testing::TestWithParam<PlacedCase> {};

TEST_P(SvgTextPlaced, WherePageAndFontPutIt) {
    const PlacedCase& c = GetParam();
    TempFolder tmp;
    WriteFile(tmp.File("page.emf"), c.page());
    ToolRun run = RunQrptool(tmp.Path(), "render page.emf -o page.svg");
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<SvgText> texts = ReadTexts(tmp.File("page.svg"));
    ASSERT_EQ(texts.size(), 1u);
    const SvgText& text = texts[0];
    EXPECT_EQ(text.text, c.text);
    ASSERT_GE(text.at.size(), c.at.size());
    for (size_t i = 0; i < c.at.size(); ++i) {
        EXPECT_NEAR(text.at[i].x(), c.at[i].x() * Scale, 0.5) << "character " << i;
        EXPECT_NEAR(text.at[i].y(), c.at[i].y() * Scale, 0.5) << "character " << i;
    }
    EXPECT_NEAR(text.size, c.size * Scale, 0.5);
    EXPECT_EQ(text.fill, c.fill);
    EXPECT_EQ(text.weight, c.weight);
    EXPECT_TRUE(text.family.startsWith(c.family)) << text.family.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Tool, SvgTextPlaced, ::testing::ValuesIn(PlacedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// In the advanced graphics mode glyphs may turn about their own origins
// while the string runs straight: each character is an element of its own,
// turned, at its advance.
TEST(SvgText, GlyphsTurnedAlongTheStringComeOneByOne) {
    TempFolder tmp;
    constexpr uint32_t Advanced = 2;
    WriteFile(tmp.File("page.emf"), BaselinePage()
                                        .Font(1, -40, u"Arial", 400, 0, 0, 900)
                                        .Select(1)
                                        .Text(100, 400, u"ab", {50, 50}, 0, Advanced)
                                        .Finish());
    ASSERT_EQ(RunQrptool(tmp.Path(), "render page.emf -o page.svg").status, 0);
    std::vector<SvgText> texts = ReadTexts(tmp.File("page.svg"));
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text + texts[1].text, "ab");
    ASSERT_FALSE(texts[1].at.empty());
    EXPECT_NEAR(texts[1].at[0].x(), 150 * Scale, 0.5);
    EXPECT_NEAR(texts[1].at[0].y(), 400 * Scale, 0.5);
}

// What lies off the page is not written: strings wholly off it, and the
// characters of a string past the page's edge.
TEST(SvgText, WritesOnlyWhatShows) {
    TempFolder tmp;
    WriteFile(tmp.File("offpage.emf"), OffPageTextPage(5000));
    std::u16string line;
    for (int i = 0; i < 20000; ++i)
        line.push_back(char16_t('a' + i % 26));
    WriteFile(tmp.File("long.emf"), BaselinePage()
                                        .Font(1, -40, u"Arial")
                                        .Select(1)
                                        .Text(100, 400, line, std::vector<int32_t>(line.size(), 10))
                                        .Finish());
    ASSERT_EQ(RunQrptool(tmp.Path(), "render offpage.emf -o offpage.svg").status, 0);
    ASSERT_EQ(RunQrptool(tmp.Path(), "render long.emf -o long.svg").status, 0);
    std::vector<SvgText> offpage = ReadTexts(tmp.File("offpage.svg"));
    ASSERT_EQ(offpage.size(), 1u);
    EXPECT_EQ(offpage[0].text, "Page 1");
    std::vector<SvgText> long_ = ReadTexts(tmp.File("long.svg"));
    ASSERT_EQ(long_.size(), 1u);
    // (840 - 100) / 10 characters fit on the line; a character past the edge
    // by less than its width still shows a part.
    EXPECT_GE(long_[0].text.size(), 74);
    EXPECT_LE(long_[0].text.size(), 78);
    EXPECT_TRUE(long_[0].text.startsWith("abcdefghijklmnopqrstuvwxyzabc"));
}

// 200,000 characters of small type fill a page: as text they fit the
// budget that their glyph outlines would pass.
TEST(SvgText, DensePageFitsAsText) {
    TempFolder tmp;
    WriteFile(tmp.File("dense.emf"), DenseTextPage(2000));
    ToolRun run = RunQrptool(tmp.Path(), "render dense.emf -o dense.svg");
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<SvgText> texts = ReadTexts(tmp.File("dense.svg"));
    ASSERT_EQ(texts.size(), 2000u);
    qsizetype characters = 0;
    for (const SvgText& text : texts)
        characters += text.text.size();
    EXPECT_EQ(characters, 200000);
}

} // namespace
} // namespace tooltest
