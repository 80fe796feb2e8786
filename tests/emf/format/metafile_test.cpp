/*
 * Checks how TMetafile loads, saves and measures an EMF, and how ParseEmfHeader treats an optional
 * header part. BuildEmf makes a valid page from an EmfRecipe, and Changed overwrites one 32-bit
 * field to make broken ones. The load test puts the data behind a prefix and, in most rows, before
 * a trailer, to show that exactly one EMF is consumed. The last test repeats the position check on
 * the files of a shared corpus when there is one.
 */
#include "emf/format/byte_reader.h"
#include "emf/format/metafile.h"
#include "platform/exceptions.h"
#include "platform/stream.h"
#include "tests/support/emf_builder.h"
#include "tests/support/row_name.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

using namespace platform;
using namespace emf;

namespace {

using qrvtest::BuildEmf;
using qrvtest::EmfRecipe;
using Bytes = std::vector<uint8_t>;

const Bytes Trailer = {0xAB, 0xCD, 0xEF, 0x01};

struct LoadCase {
    const char* name;
    std::function<Bytes()> data; // the bytes after a 4-byte prefix; the trailer follows
    const char* error;           // nullptr: loads
};

QRV_ROW_PRINTS_NAME(LoadCase)

Bytes Page() {
    EmfRecipe recipe;
    recipe.payload = Bytes(40, 0x5A);
    return BuildEmf(recipe);
}

// Works on a copy, so the caller's page stays valid. Of the offsets passed below, 0 is the
// header's record type, 40 its signature and 48 the total size in bytes.
Bytes Changed(Bytes bytes, size_t at, uint32_t value) {
    WriteU32At(bytes, at, value);
    return bytes;
}

class MetafileLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(MetafileLoad, ReadsOneEmfAtThePositionAndStopsRightAfterIt) {
    const auto& param = GetParam();
    Bytes data = param.data();
    Bytes all = {1, 2, 3, 4};
    all.insert(all.end(), data.begin(), data.end());
    // Without the trailer the stream ends with the data, so a header that asks for 8 more bytes
    // runs into the end of the stream.
    if (!std::string(param.name).starts_with("cut"))
        all.insert(all.end(), Trailer.begin(), Trailer.end());
    TMemoryStream stream(all);
    stream.SetPosition(4);
    TMetafile metafile;
    try {
        metafile.LoadFromStream(stream);
        // Returning without an exception is right only for rows that expect no error.
        EXPECT_EQ(param.error, nullptr) << "loaded";
    } catch (const Exception& error) {
        ASSERT_NE(param.error, nullptr) << error.what();
        EXPECT_STREQ(error.what(), param.error);
        return;
    }
    EXPECT_EQ(Bytes(metafile.Bytes().begin(), metafile.Bytes().end()), data);
    // Counts the 4 prefix bytes and the EMF, but not the trailer.
    EXPECT_EQ(stream.Position(), int32_t(4 + data.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Metafile, MetafileLoad,
    ::testing::Values(
        LoadCase{"anEmf", Page, nullptr},
        // 96 bytes and the trailer: exactly 100 remain, and more are needed.
        LoadCase{"onlyAHundredBytes",
                 [] {
                     Bytes page = Page();
                     return Bytes(page.begin(), page.begin() + 96);
                 },
                 "Metafile is not valid"},
        LoadCase{"notAHeaderRecord", [] { return Changed(Page(), 0, 2); }, "Metafile is not valid"},
        LoadCase{"noSignature", [] { return Changed(Page(), 40, 0x464D4521); }, "Metafile is not valid"},
        LoadCase{"cutShortOfItsSize", [] { return Changed(Page(), 48, uint32_t(Page().size() + 8)); },
                 "Stream read error"},
        LoadCase{"sizeBelowTheHeader", [] { return Changed(Page(), 48, 96); }, "Metafile is not valid"},
        LoadCase{"recordsDoNotFrameIt",
                 [] {
                     Bytes page = Page();
                     // This record starts right after the 108-byte header and its size is its
                     // second word; 4000 reaches past the end of the page.
                     return Changed(page, 108 + 4, 4000); // the comment record's size
                 },
                 "Metafile is not valid"},
        // A placeable Windows metafile is not taken: no page is one.
        LoadCase{"placeableWmf",
                 [] {
                     // Long enough to hold a whole 108-byte header, so the length is not what is
                     // wrong.
                     Bytes wmf(200, 0);
                     WriteU32At(wmf, 0, 0x9AC6CDD7);
                     return wmf;
                 },
                 "Metafile is not valid"}),
    [](const auto& info) { return info.param.name; });

TEST(Metafile, ALoadAtTheEndOfTheStreamLeavesItThere) {
    // The header asks for 8 bytes more than there are. The failed read still consumes what was
    // left, so the position ends at the stream's size.
    Bytes page = Changed(Page(), 48, uint32_t(Page().size() + 8));
    TMemoryStream stream(page);
    TMetafile metafile;
    EXPECT_THROW(metafile.LoadFromStream(stream), EReadError);
    EXPECT_EQ(stream.Position(), stream.Size());
}

TEST(Metafile, SavesExactlyTheBytesItHolds) {
    TMetafile metafile;
    metafile.SetEmfBytes(Page());
    TMemoryStream stream;
    // Moves the position to 4 first, which shows that saving writes at the current position and
    // leaves earlier bytes alone.
    stream.WriteInt32(9);
    metafile.SaveToStream(stream);
    Bytes expected = {9, 0, 0, 0};
    Bytes page = Page();
    expected.insert(expected.end(), page.begin(), page.end());
    EXPECT_EQ(stream.Bytes(), expected);
    TMemoryStream empty;
    TMetafile().SaveToStream(empty);
    EXPECT_EQ(empty.Size(), 0);
}

// The expected size is the frame, in hundredths of a millimetre, times the pixels and divided by
// 100 times the millimetres, with halves rounded away from zero. For screenAt96Dpi the width is
// 21000 * 1920 / 50800 = 793.7, so 794. A frame of 150 over 300 gives 0.5 and so 1; reversed, it
// gives -1. With zero millimetres there is nothing to divide by, and both sizes are -1.
struct SizeCase {
    const char* name;
    RectL frame;
    SizeL pixels;
    SizeL millimeters;
    int32_t width, height;
};

QRV_ROW_PRINTS_NAME(SizeCase)

class MetafileSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(MetafileSize, MeasuresTheFrameInPixelsOfTheRecordingDevice) {
    const auto& param = GetParam();
    EmfRecipe recipe;
    recipe.frame = param.frame;
    recipe.devicePixels = param.pixels;
    recipe.deviceMillimeters = param.millimeters;
    TMetafile metafile;
    metafile.SetEmfBytes(BuildEmf(recipe));
    EXPECT_EQ(metafile.Width(), param.width);
    EXPECT_EQ(metafile.Height(), param.height);
}

INSTANTIATE_TEST_SUITE_P(
    Metafile, MetafileSize,
    ::testing::Values(
        SizeCase{"a4At300Dpi", {0, 0, 21000, 29700}, {2480, 3508}, {210, 297}, 2480, 3508},
        SizeCase{"screenAt96Dpi", {0, 0, 21000, 29700}, {1920, 1080}, {508, 286}, 794, 1122},
        SizeCase{"halvesAwayFromZero", {0, 0, 150, 450}, {1, 1}, {3, 3}, 1, 2},
        SizeCase{"reversedFrame", {150, 450, 0, 0}, {1, 1}, {3, 3}, -1, -2},
        SizeCase{"frameNotAtOrigin", {-500, 1000, 20500, 30700}, {2480, 3508}, {210, 297}, 2480, 3508},
        SizeCase{"noMillimetres", {0, 0, 21000, 29700}, {2480, 3508}, {0, 0}, -1, -1}),
    [](const auto& info) { return info.param.name; });

TEST(EmfHeader, APixelFormatBlockEndsTheFixedPart) {
    Bytes page = Page();
    // Grows the header from 108 to 148 bytes and places a 40-byte block at offset 100. The
    // micrometres would take bytes 100 to 107, so a block that starts there means the header has
    // none.
    Bytes withFormat(page.begin(), page.begin() + 108);
    withFormat.resize(148, 0);
    WriteU32At(withFormat, 4, 148);
    WriteU32At(withFormat, 88, 40);  // pixel format size
    WriteU32At(withFormat, 92, 100); // ... at 100, where micrometres would be
    auto header = ParseEmfHeader(withFormat);
    ASSERT_TRUE(header);
    EXPECT_FALSE(header->hasMicrometers);
    auto plain = ParseEmfHeader(page);
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->hasMicrometers);
    EXPECT_EQ(plain->deviceMicrometers.cx, 210000);
}

Bytes ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads raw bytes, whitespace included; a file that cannot be opened gives an empty result.
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Every valid EMF of the shared corpus loads; no malformed one crashes.
TEST(Metafile, CorpusFiles) {
    std::filesystem::path root = std::filesystem::path(QRV_SHARED_DIR) / "corpus/emf";
    if (!std::filesystem::exists(root / "valid"))
        GTEST_SKIP() << "no EMF corpus at " << root;
    for (const char* kind : {"valid", "malformed"}) {
        for (const auto& entry : std::filesystem::directory_iterator(root / kind)) {
            if (entry.path().extension() != ".emf")
                continue;
            TMemoryStream stream(ReadWholeFile(entry.path()));
            TMetafile metafile;
            try {
                metafile.LoadFromStream(stream);
                EXPECT_EQ(uint32_t(stream.Position()), metafile.Header().totalBytes) << entry.path();
            } catch (const Exception& error) {
                // A refusal counts as a failure only under valid; a malformed file may either load
                // or throw.
                EXPECT_STREQ(kind, "malformed") << entry.path() << ": " << error.what();
            }
        }
    }
}

} // namespace
