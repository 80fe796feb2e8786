/*
 * Runs the DIB decoder over the bitmaps inside a folder of EMF files. DecodeFolder takes each
 * file, DecodeFileDibs steps through its records, and DecodeRecordDib finds the source DIB by the
 * offsets SourceFieldsOf gives and decodes it. Results gather in one Tally, passed down by
 * reference. For well-formed files a single refusal fails the test; for malformed ones refusals
 * are accepted and the run just has to finish. A test is skipped when its folder is absent.
 */
#include "emf/dib/dib.h"

#include "emf/format/byte_reader.h"
#include "emf/format/emf_records.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace platform;
using namespace emf;

namespace fs = std::filesystem;

namespace {

// Byte offsets from the start of the record, counting its leading type and size. The bitmap and
// bits offsets read through them are relative to that start as well.
struct SourceFields {
    size_t offBmi; // offBmi, cbBmi, offBits, cbBits follow as u32s
    size_t usage;
    // Zero marks a record without such a field; it cannot be a real position, as the record's type
    // is stored there.
    size_t scanCount = 0; // SETDIBITSTODEVICE: cScans, the rows the bits hold
};

// Where the source DIB of each bitmap record is described.
bool SourceFieldsOf(uint32_t type, SourceFields& fields) {
    switch (EmfRecordType(type)) {
    case EmfRecordType::BitBlt:
    case EmfRecordType::StretchBlt:
    case EmfRecordType::AlphaBlend:
        fields = {84, 80};
        return true;
    case EmfRecordType::StretchDIBits:
        fields = {48, 64};
        return true;
    case EmfRecordType::SetDIBitsToDevice:
        fields = {48, 64, 72};
        return true;
    default:
        return false;
    }
}

struct Tally {
    int decoded = 0;
    std::vector<std::string> refused;
};

// Decodes the source DIB of one record, if it has one that lies inside it.
void DecodeRecordDib(std::span<const uint8_t> record, uint32_t type, const std::string& where, Tally& tally) {
    SourceFields f;
    // The four u32s end 16 bytes past offBmi, so a BitBlt record needs at least 100 bytes before
    // they can be read.
    if (!SourceFieldsOf(type, f) || record.size() < f.offBmi + 16)
        return;
    const uint32_t offBmi = ReadU32At(record, f.offBmi), cbBmi = ReadU32At(record, f.offBmi + 4);
    const uint32_t offBits = ReadU32At(record, f.offBmi + 8), cbBits = ReadU32At(record, f.offBmi + 12);
    const ByteReader reader(record);
    auto bmi = reader.Slice(offBmi, cbBmi);
    auto bits = reader.Slice(offBits, cbBits);
    // A blit without a source bitmap has a header size of 0, and a range outside the record fails
    // to slice. Neither counts as decoded or refused.
    if (cbBmi == 0 || !bmi.Ok() || !bits.Ok())
        return;
    DibDecodeOptions options;
    options.usage = DibColorUsage(ReadU32At(record, f.usage));
    // A band holds fewer rows than its header's height, so the decoder needs the row count. A
    // record too short for the field keeps the default.
    if (f.scanCount != 0 && record.size() >= f.scanCount + 4)
        options.scanCount = ReadU32At(record, f.scanCount);
    auto image = DecodeDib(bmi->Data(), bits->Data(), options);
    if (image.Ok())
        ++tally.decoded;
    else
        tally.refused.push_back(where + ": " + image.Error().what);
}

void DecodeFileDibs(const fs::path& path, Tally& tally) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), {}};
    size_t pos = 0;
    // Type and size take 8 bytes; fewer than that at the end of the file cannot begin a record.
    while (pos + 8 <= file.size()) {
        const uint32_t type = ReadU32At(file, pos), size = ReadU32At(file, pos + 4);
        // A size under 8 could keep pos from moving past the record's own header, and 0 would loop
        // forever. The loop condition keeps the subtraction from going below zero. Records before
        // the bad one stay counted.
        if (size < 8 || size > file.size() - pos)
            break;
        const std::string where = path.filename().string() + "@" + std::to_string(pos);
        DecodeRecordDib(std::span(file).subspan(pos, size), type, where, tally);
        pos += size;
    }
}

Tally DecodeFolder(const fs::path& folder) {
    Tally tally;
    // Takes files directly in the folder, not in subfolders, and in no fixed order.
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".emf")
            DecodeFileDibs(entry.path(), tally);
    return tally;
}

const fs::path Corpus = fs::path(QRV_SHARED_DIR) / "corpus" / "emf";

// Every bitmap in the well-formed files decodes.
TEST(DibCorpusTest, ValidFilesBitmapsDecode) {
    if (!fs::is_directory(Corpus / "valid"))
        GTEST_SKIP() << "no EMF corpus at " << Corpus;
    const Tally tally = DecodeFolder(Corpus / "valid");
    // Without this, a folder with no bitmaps in it would pass.
    EXPECT_GT(tally.decoded, 0);
    // Adds one failure per refusal, so a single run names every bad bitmap by file and record
    // offset.
    for (const std::string& refusal : tally.refused)
        ADD_FAILURE() << refusal;
}

// Broken files give errors or images, never a crash (the sanitizer build
// watches the reads).
TEST(DibCorpusTest, MalformedFilesBitmapsAreSafe) {
    if (!fs::is_directory(Corpus / "malformed"))
        GTEST_SKIP() << "no EMF corpus at " << Corpus;
    const Tally tally = DecodeFolder(Corpus / "malformed");
    // Reaching this line is the test: decoded and refused bitmaps count alike, and no number of
    // refusals fails it.
    EXPECT_GE(tally.decoded + int(tally.refused.size()), 0);
}

} // namespace
