// Every valid EMF of the shared corpus, given to qrptool render as a bare
// EMF, becomes a PNG with something drawn on it. Skips when the corpus is
// absent.

#include "tests/support/qrp_builder.h"
#include "tests/tools/tool_runner.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace tooltest {
namespace {

// Files whose EMF records draw nothing: they still give a (white) PNG.
const std::set<std::string> NothingToDraw = {
    "libemf2svg__test-030",                             // selects stock objects, no drawing
    "libuemf__test_libuemf_p_ref",                      // the picture is only in EMF+ comments
    "hughbe-lo__LibreOffice_TestDrawStringTransparent", // EMF+ text; its BITBLT keeps the destination
};

int InkPixels(const QImage& image) {
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += image.pixel(x, y) != qRgb(255, 255, 255);
    return ink;
}

TEST(RenderCorpus, EveryValidEmfGivesAPngWithInk) {
    std::filesystem::path folder = std::filesystem::path(QRV_SHARED_DIR) / "corpus/emf/valid";
    if (!std::filesystem::is_directory(folder))
        GTEST_SKIP() << "no corpus at " << folder;
    std::string files;
    std::vector<std::string> bases;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".emf") {
            files += " '" + entry.path().string() + "'";
            bases.push_back(entry.path().stem().string());
        }
    ASSERT_FALSE(bases.empty());
    qrvtest::TempFolder tmp;
    ToolRun run = RunQrptool(tmp.Path(), "render" + files + " -o pngs/ --format png --dpi 24");
    EXPECT_EQ(run.status, 0) << run.err;
    for (const std::string& base : bases) {
        QImage image(QString::fromStdString(tmp.File("pngs/" + base + "-1.png")));
        EXPECT_FALSE(image.isNull()) << base;
        EXPECT_TRUE(NothingToDraw.count(base) || InkPixels(image) > 0) << base;
    }
}

} // namespace
} // namespace tooltest
