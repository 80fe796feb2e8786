// qrptool searches an index on this machine with its executable alone: the
// commands that need Qt's GUI, printing and SVG libraries, and search on a
// PostgreSQL server (libpq), live in modules loaded only to run them. A copy
// of the executable with no modules beside it still searches as the built
// one does, and a command of a module says which file it could not load.

#include "tests/archive/archive_fixtures.h"
#include "tests/support/qrp_builder.h"
#include "tests/support/row_name.h"
#include "tests/tools/tool_runner.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace archivetest {
namespace {

struct LoneRow {
    const char* name;
    const char* args;
    int status;
    const char* module; // the module it could not load; none for a search here
};
QRV_ROW_PRINTS_NAME(LoneRow)

class LoneExecutable : public ::testing::TestWithParam<LoneRow> {
protected:
    void SetUp() override {
        std::filesystem::create_directories(m_folder.File("tree"));
        std::filesystem::create_directories(m_folder.File("bin"));
        qrvtest::WriteFile(m_folder.File("tree/bill.qrp"), TextReport({{"Total zebra"}, {"zebra again"}}));
        auto index = tooltest::RunQrptool(m_folder.Path(), "index --db x.xapian tree");
        ASSERT_EQ(index.status, 0) << index.err;
        std::filesystem::copy_file(QRPTOOL_PATH, m_lone);
    }

    qrvtest::TempFolder m_folder;
    const std::string m_lone = m_folder.File("bin/qrptool");
};

TEST_P(LoneExecutable, SearchesHereAndNamesTheModuleItLacks) {
    const LoneRow& row = GetParam();
    auto lone = tooltest::RunTool(m_folder.Path(), m_lone, row.args);
    EXPECT_EQ(lone.status, row.status) << lone.err;
    if (row.module[0] == '\0') {
        auto built = tooltest::RunQrptool(m_folder.Path(), row.args);
        EXPECT_EQ(lone.out, built.out);
        EXPECT_EQ(lone.err, built.err);
        return;
    }
    std::string module = (std::filesystem::path(m_folder.File("bin")) / QRPTOOL_MODULE_FROM_BIN / row.module)
                             .lexically_normal();
    EXPECT_TRUE(lone.err.starts_with("qrptool: cannot load the commands of qrptool: " + module + ": "))
        << lone.err;
    EXPECT_EQ(lone.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Qrptool, LoneExecutable,
    ::testing::Values(LoneRow{"searchFinding", "search --db x.xapian zebra", 0, ""},
                      LoneRow{"searchAsJson", "search --json --limit 1 --db x.xapian zebra", 0, ""},
                      LoneRow{"searchFindingNothing", "search --db x.xapian okapi", 1, ""},
                      LoneRow{"searchWithoutIndex", "search --db none.xapian zebra", 2, ""},
                      LoneRow{"usage", "--help", 0, ""},
                      LoneRow{"commandOfTheCommandsModule", "index --db x.xapian tree", 1,
                              "qrptool-commands.so"},
                      LoneRow{"searchOnAServer", "search --db postgresql://127.0.0.1:1/none zebra", 2,
                              "qrptool-postgres.so"}),
    [](const auto& info) { return info.param.name; });

// What the executable loads as it starts (ldd lists every library, those
// the ones it names bring included): none of the modules' own.
TEST(QrptoolStart, LoadsNoneOfTheModulesLibraries) {
    qrvtest::TempFolder folder;
    std::string loaded = tooltest::Capture(folder.Path(), std::string("ldd '") + QRPTOOL_PATH + "'");
    ASSERT_NE(loaded.find("libQt6Core.so"), std::string::npos) << loaded;
    for (const char* library : {"libQt6Gui.so", "libQt6Widgets.so", "libQt6PrintSupport.so", "libQt6Svg.so",
                                "libcups.so", "libpq.so", "libfontconfig.so"})
        EXPECT_EQ(loaded.find(library), std::string::npos) << library << " in\n" << loaded;
}

} // namespace
} // namespace archivetest
