/*
 * Lays out saved-report files in memory and provides the file and folder helpers to put them on
 * disk. BuildQrp() writes the header and then a linked record for each page, while RecordOffsets()
 * works out where those records start without building the file. Both get the stored bytes from
 * PageData(), so their sizes agree for plain and compressed pages alike.
 */
#include "tests/support/qrp_builder.h"

#include "emf/format/byte_reader.h"
#include "platform/stream.h"
#include "platform/temp_file.h"
#include "storage/page_codec.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

using namespace platform;
using namespace emf;
using namespace storage;

namespace qrvtest {
namespace {

std::vector<uint8_t> PageData(const QrpRecipe& recipe, const std::vector<uint8_t>& emf) {
    return recipe.compress ? CompressedPageData(emf) : emf;
}

} // namespace

std::vector<uint8_t> CompressedPageData(const std::vector<uint8_t>& emf) {
    TMemoryStream out;
    out.WriteInt32(int32_t(emf.size()));
    {
        // The inner block ends the encoder's life before TakeBytes(), so that whatever it writes
        // on destruction is part of the result.
        TQRCompress encoder(out, true);
        for (uint8_t byte : emf)
            encoder.EncodeByte(byte);
    }
    return out.TakeBytes();
}

std::vector<int32_t> RecordOffsets(const QrpRecipe& recipe) {
    std::vector<int32_t> offsets;
    int32_t at = recipe.headerLength;
    for (const auto& page : recipe.pages) {
        offsets.push_back(at);
        // 12 is the page number, forward link and back link, 4 bytes each. Plain pages of 100 and
        // 200 bytes after a 128-byte header start at 128 and 240.
        at += int32_t(12 + PageData(recipe, page).size());
    }
    return offsets;
}

std::vector<uint8_t> BuildQrp(const QrpRecipe& recipe) {
    // Only 124 selects the older layout, where the date and the flag sit four bytes earlier.
    bool old = recipe.headerLength == 124;
    std::vector<uint8_t> out(size_t(recipe.headerLength), 0);
    out[0] = 3;
    out[2] = 309 & 0xFF;
    out[3] = 309 >> 8;
    // A pageTotal in the recipe may differ from the number of pages written.
    WriteU32At(out, 8, uint32_t(recipe.pageTotal.value_or(int32_t(recipe.pages.size()))));
    std::memcpy(out.data() + (old ? 12 : 16), &recipe.createdAt, 8);
    out[old ? 21 : 25] = recipe.compressedFlag;
    int32_t number = 0;
    for (const auto& page : recipe.pages) {
        auto start = uint32_t(out.size());
        auto data = PageData(recipe, page);
        out.resize(out.size() + 8);
        WriteU32At(out, start, uint32_t(++number));
        // The forward link is the offset just past this record, the back link the record's own
        // start. With start 128 and 100 bytes of data, 240 is stored at 132 and 128 at 236.
        WriteU32At(out, start + 4, uint32_t(start + 12 + data.size()));
        out.insert(out.end(), data.begin(), data.end());
        out.resize(out.size() + 4);
        WriteU32At(out, out.size() - 4, start);
    }
    return out;
}

void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Also catches a failed open, as the stream stays in its failed state.
    if (!out)
        throw std::runtime_error("cannot write " + name);
}

// A file that cannot be opened gives an empty vector, the same as an empty file.
std::vector<uint8_t> ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TempFolder::TempFolder() {
    std::string pattern = TempDirectory() + "/qrvtestXXXXXX";
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    // mkdtemp() has replaced the X's in place, so pattern is now the real name.
    m_path = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_path, ignored);
}

QrpRecipe ReportOfPages(std::vector<std::vector<uint8_t>> pages, bool compressed) {
    QrpRecipe qrp;
    qrp.pages = std::move(pages);
    qrp.compress = compressed;
    qrp.compressedFlag = compressed ? 1 : 0;
    return qrp;
}

} // namespace qrvtest
