// Every valid corpus page plays into a non-blank picture without breaking
// off; every malformed one gives an error or a partial picture, and neither
// crashes. With QRV_PLAYER_PNG_DIR set, the renderings are written there as
// PNG files for looking at.
#include "emf/format/metafile.h"
#include "emf/player/emf_player.h"
#include "platform/exceptions.h"
#include "tests/emf/player/emf_writer.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace platform;
using namespace emf;

namespace {

namespace fs = std::filesystem;

fs::path CorpusDir() {
    return fs::path(QRV_SHARED_DIR) / "corpus" / "emf";
}

std::vector<std::string> CorpusFiles(const char* kind) {
    std::vector<std::string> names;
    fs::path dir = CorpusDir() / kind;
    if (fs::is_directory(dir))
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().extension() == ".emf")
                names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Plays a file at its own pixel size (bounded to 50..1600 on its longer side).
QImage RenderFile(const std::vector<uint8_t>& bytes, PlaybackReport& report) {
    int width = 400, height = 400;
    try {
        TMetafile page;
        page.SetEmfBytes(bytes);
        width = std::abs(page.Width());
        height = std::abs(page.Height());
    } catch (const EInvalidGraphic&) {
    }
    double longer = std::max(width, height);
    double scale = longer < 50 ? 50 / std::max(1.0, longer) : longer > 1600 ? 1600 / longer : 1;
    QSize size(std::max(1, int(width * scale)), std::max(1, int(height * scale)));
    return playertest::Render(bytes, size, &report);
}

void MaybeWritePng(const QImage& image, const std::string& name) {
    if (const char* dir = std::getenv("QRV_PLAYER_PNG_DIR"))
        image.save(QString::fromStdString((fs::path(dir) / (name + ".png")).string()));
}

// Valid pages that draw nothing with their EMF records: their picture is in
// EMF+ records only, or they draw nothing at all.
bool DrawsNothingInEmf(const std::string& name) {
    static const char* const names[] = {
        "hughbe-lo__LibreOffice_TestDrawStringTransparent.emf", // one BITBLT with the no-op ROP; text in EMF+
        "libuemf__test_libuemf_p_ref.emf",                      // EMF+ only, though flagged dual
        "libemf2svg__test-030.emf",                             // selects stock objects, draws nothing
    };
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

class ValidCorpus : public ::testing::TestWithParam<std::string> {};
class MalformedCorpus : public ::testing::TestWithParam<std::string> {};

TEST_P(ValidCorpus, PlaysIntoAPicture) {
    auto bytes = ReadBytes(CorpusDir() / "valid" / GetParam());
    PlaybackReport report;
    QImage image = RenderFile(bytes, report);
    MaybeWritePng(image, GetParam());
    EXPECT_FALSE(report.stoppedEarly);
    EXPECT_GT(report.recordsPlayed, 1u);
    EXPECT_TRUE(DrawsNothingInEmf(GetParam()) || playertest::InkPixels(image) > 0);
    for (const auto& problem : report.problems)
        EXPECT_NE(problem.kind, ErrorKind::Malformed) << problem.what << " at " << problem.offset;
}

TEST_P(MalformedCorpus, GivesAnErrorOrAPartialPicture) {
    auto bytes = ReadBytes(CorpusDir() / "malformed" / GetParam());
    PlaybackReport report;
    QImage image = RenderFile(bytes, report);
    MaybeWritePng(image, GetParam());
    bool noticed = !report.Clean() || !report.problems.empty();
    EXPECT_TRUE(noticed || playertest::InkPixels(image) > 0)
        << "neither a problem reported nor a picture drawn";
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param.substr(0, info.param.size() - 4);
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(uint8_t(c)); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Player, ValidCorpus, ::testing::ValuesIn(CorpusFiles("valid")), TestName);
INSTANTIATE_TEST_SUITE_P(Player, MalformedCorpus, ::testing::ValuesIn(CorpusFiles("malformed")), TestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ValidCorpus);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(MalformedCorpus);

} // namespace
