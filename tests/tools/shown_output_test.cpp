// Control characters in page text and file names reach the terminal
// escaped: text and find show the page's own, messages the file's name
// (bytes that are not UTF-8 as \xHH); the form feeds between pages of text
// stay.

#include "tests/emf/player/emf_writer.h"
#include "tests/support/qrp_builder.h"
#include "tests/support/row_name.h"
#include "tests/tools/tool_fixtures.h"
#include "tests/tools/tool_runner.h"

#include <gtest/gtest.h>

namespace tooltest {
namespace {

struct ShownRow {
    const char* name;
    const char* args;
    int status;
    const char* out;
    const char* err;
};
QRV_ROW_PRINTS_NAME(ShownRow)

// controls.qrp: page 1 sets the window title and rings the bell, page 2
// holds the bytes of search marks and a form feed.
class ShownOutput : public ::testing::TestWithParam<ShownRow> {
protected:
    static Bytes Line(const std::u16string& text) {
        playertest::EmfWriter page(QSize(840, 1188));
        page.Font(1, -40, u"Arial").Select(1).Text(100, 300, text);
        return page.Finish();
    }
    static void SetUpTestSuite() {
        s_tmp = new qrvtest::TempFolder;
        qrvtest::WriteFile(s_tmp->File("controls.qrp"),
                           ReportOf({Line(u"Total\x1b]0;owned\x07 due"), Line(u"a\x01"
                                                                              u"fake\x02 b\fc\x9b"
                                                                              u"2J")}));
    }
    static void TearDownTestSuite() { delete s_tmp; }
    static qrvtest::TempFolder* s_tmp;
};

qrvtest::TempFolder* ShownOutput::s_tmp = nullptr;

TEST_P(ShownOutput, EscapesControlCharacters) {
    const ShownRow& row = GetParam();
    ToolRun run = RunQrptool(s_tmp->Path(), row.args);
    EXPECT_EQ(run.status, row.status);
    EXPECT_EQ(run.out, row.out);
    EXPECT_EQ(run.err, row.err);
}

INSTANTIATE_TEST_SUITE_P(
    Tool, ShownOutput,
    ::testing::Values(ShownRow{"textOfThePages", "text controls.qrp", 0,
                               "Total\\x1b]0;owned\\x07 due\n\fa\\x01fake\\x02 b\\x0cc\\u009b2J\n", ""},
                      ShownRow{"findLines", "find controls.qrp fake due", 0,
                               "1: Total\\x1b]0;owned\\x07 due\n2: a\\x01fake\\x02 b\\x0cc\\u009b2J\n", ""},
                      ShownRow{"fileNameWithAnEscapeSequence", "info \"$(printf 'x\\033[2J.qrp')\"", 1, "",
                               "qrptool: x\\x1b[2J.qrp: Cannot open file x\\x1b[2J.qrp\n"},
                      ShownRow{"fileNameThatIsNotUtf8", "check \"$(printf 'caf\\351.qrp')\"", 1, "",
                               "qrptool: caf\\xe9.qrp: Cannot open file caf\\xe9.qrp\n"},
                      ShownRow{"fileNameWithALineBreak", "check \"$(printf 'a\\nb.qrp')\"", 1, "",
                               "qrptool: a\\x0ab.qrp: Cannot open file a\\x0ab.qrp\n"}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace tooltest
