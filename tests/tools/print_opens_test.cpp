// qrptool print opens the report once, through the report printer, whether
// its pages are read as the header says or as --compressed says (the open
// log, preloaded, counts the openings). The range asked for lies beyond the
// report, so no job reaches the printer.

#include "tests/support/emf_builder.h"
#include "tests/support/open_log.h"
#include "tests/support/qrp_builder.h"
#include "tests/support/row_name.h"
#include "tests/tools/tool_runner.h"

#include <gtest/gtest.h>

namespace {

using namespace qrvtest;

struct OpensRow {
    const char* name;
    bool compressed;
    const char* option;
};
QRV_ROW_PRINTS_NAME(OpensRow)

class PrintOpens : public ::testing::TestWithParam<OpensRow> {};

TEST_P(PrintOpens, OpensTheReportOnce) {
    TempFolder folder;
    QrpRecipe report;
    report.pages = {BuildEmf(EmfRecipe{})};
    report.compress = GetParam().compressed;
    report.compressedFlag = report.compress ? 1 : 0;
    WriteFile(folder.File("r.qrp"), BuildQrp(report));
    const std::string log = folder.File("opens.log");
    tooltest::ToolRun run = tooltest::RunQrptool(
        folder.Path(), std::string(GetParam().option) + " print r.qrp --pages 5-6",
        // A sanitized qrptool would refuse a library preloaded before
        // its runtime; the run's own setting comes last and wins.
        "LD_PRELOAD='" OPEN_LOG_PATH "' ASAN_OPTIONS=\"$ASAN_OPTIONS:verify_asan_link_order=0\" "
        "QRVTEST_OPEN_LOG='" +
            log + "'");
    if (run.err.find("no printer is installed") != std::string::npos)
        GTEST_SKIP() << "no print queue; run scripts/cups-start";
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.err.rfind("qrptool: r.qrp: pages 5-6 are outside the report, which has 1 pages", 0), 0u)
        << run.err;
    EXPECT_EQ(OpensOf(log, "r.qrp"), 1);
}

INSTANTIATE_TEST_SUITE_P(Tool, PrintOpens,
                         ::testing::Values(OpensRow{"compressedAsTheHeaderSays", true, ""},
                                           OpensRow{"plainAsTheHeaderSays", false, ""},
                                           OpensRow{"compressedAsTheOptionSays", true, "--compressed=yes"}),
                         [](const auto& info) { return info.param.name; });

} // namespace
