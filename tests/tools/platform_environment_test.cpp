// qrptool draws without a display whatever the environment says of Qt's
// platform: each command that draws gives the same output, fonts included,
// as on the tests' offscreen platform.

#include "tests/support/qrp_builder.h"
#include "tests/support/row_name.h"
#include "tests/tools/tool_fixtures.h"
#include "tests/tools/tool_runner.h"

#include <gtest/gtest.h>

namespace tooltest {
namespace {

struct EnvironmentRow {
    const char* name;
    const char* environment; // shell assignments before qrptool
};
QRV_ROW_PRINTS_NAME(EnvironmentRow)

// The commands that draw, each with its output file (empty: standard output).
struct Drawing {
    const char* args;
    const char* out;
};
constexpr Drawing Drawings[] = {
    {"render good.qrp -o page.png", "page.png"},
    {"render good.qrp -o page.svg", "page.svg"},
    {"text good.qrp", ""},
    {"find good.qrp page", ""},
};

class PlatformEnvironment : public ::testing::TestWithParam<EnvironmentRow> {
protected:
    static void SetUpTestSuite() {
        s_tmp = new qrvtest::TempFolder;
        qrvtest::WriteFile(s_tmp->File("good.qrp"), ReportOf({BoxPage(1), LandscapePage()}));
    }
    static void TearDownTestSuite() { delete s_tmp; }

    // What the drawing gives in the environment: its output, else its error.
    static std::string Output(const Drawing& drawing, const std::string& environment) {
        ToolRun run = RunQrptool(s_tmp->Path(), drawing.args, environment);
        if (run.status != 0)
            return "exit " + std::to_string(run.status) + ": " + run.err;
        if (*drawing.out == 0)
            return run.out;
        auto bytes = qrvtest::ReadFile(s_tmp->File(drawing.out));
        return std::string(bytes.begin(), bytes.end());
    }

    static qrvtest::TempFolder* s_tmp;
};

qrvtest::TempFolder* PlatformEnvironment::s_tmp = nullptr;

TEST_P(PlatformEnvironment, DrawsAsOnTheOffscreenPlatform) {
    for (const Drawing& drawing : Drawings) {
        std::string expected = Output(drawing, "QT_QPA_PLATFORM=offscreen");
        ASSERT_EQ(expected.rfind("exit ", 0), std::string::npos) << expected;
        EXPECT_EQ(Output(drawing, GetParam().environment), expected) << drawing.args;
    }
}

INSTANTIATE_TEST_SUITE_P(Tool, PlatformEnvironment,
                         ::testing::Values(EnvironmentRow{"emptyPlatform", "QT_QPA_PLATFORM="},
                                           EnvironmentRow{"unsetPlatform", "unset QT_QPA_PLATFORM;"},
                                           EnvironmentRow{"unknownPlatform", "QT_QPA_PLATFORM=nothing"},
                                           EnvironmentRow{"x11WithoutADisplay",
                                                          "DISPLAY= QT_QPA_PLATFORM=xcb"},
                                           EnvironmentRow{"waylandWithoutACompositor",
                                                          "WAYLAND_DISPLAY= QT_QPA_PLATFORM=wayland"}),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace tooltest
