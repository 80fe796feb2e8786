/*
 * Makes input for the storage benchmarks: EMF pages generated from a seed, and report files that
 * are deleted at exit. TextPage and RandomPage add records to a recipe until a running size
 * estimate reaches the requested size, then BuildEmf turns the recipe into bytes. MakeReport wraps
 * text pages with AsMetafile, appends them to a page list, commits the header and only then writes
 * the file. File names go through NewReportFile into one shared list, which the exit handler
 * walks.
 */
#include "bench/storage/bench_reports.h"

#include "platform/temp_file.h"
#include "storage/page_list.h"
#include "storage/page_stream.h"
#include "tests/support/emf_builder.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

using namespace platform;
using namespace emf;
using namespace storage;

namespace storagebench {
namespace {

constexpr uint32_t ExtTextOutW = 84;
constexpr uint32_t Comment = 70;

const char* const Words[] = {"Invoice",   "Customer",   "Total",       "Amount",  "Date",
                             "Quantity",  "Unit price", "Description", "Page",    "of",
                             "Subtotal",  "Tax",        "Corvanta",    "Ltda.",   "São Paulo",
                             "Relatório", "Vendas",     "Janeiro",     "Produto", "Código"};

void Put32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

// EXTTEXTOUTW: bounds, graphics mode, scales, then the text: reference point,
// character count, string offset, options, clip rectangle, spacing offset;
// the UTF-16 string and one advance per character follow.
qrvtest::EmfRecord TextRecord(const std::string& text, int32_t x, int32_t y) {
    std::vector<uint8_t> p;
    for (int32_t v : {x, y, x + int32_t(text.size()) * 40, y + 80})
        Put32(p, uint32_t(v));
    Put32(p, 1);
    Put32(p, 0x3F800000);
    Put32(p, 0x3F800000);
    Put32(p, uint32_t(x));
    Put32(p, uint32_t(y));
    Put32(p, uint32_t(text.size()));
    uint32_t stringOffset = 8 + 76;
    // Two bytes per character, rounded up to a multiple of four: 5 characters take 10 bytes,
    // giving 13 / 4 * 4 = 12.
    uint32_t stringBytes = uint32_t(text.size() * 2 + 3) / 4 * 4;
    Put32(p, stringOffset);
    Put32(p, 0);
    for (int i = 0; i < 4; ++i)
        Put32(p, 0);
    Put32(p, stringOffset + stringBytes);
    for (unsigned char c : text) {
        p.push_back(c);
        p.push_back(0);
    }
    p.resize(76 + stringBytes, 0);
    for (size_t i = 0; i < text.size(); ++i)
        Put32(p, 40 + uint32_t(i % 3));
    return {ExtTextOutW, std::move(p)};
}

std::vector<std::string>& ReportFiles() {
    static std::vector<std::string> files;
    static std::once_flag cleanup;
    // Registered after the vector is constructed, so at exit the handler runs before the vector's
    // destructor and can still read the names. call_once keeps the handler's own call to
    // ReportFiles() from registering it again.
    std::call_once(cleanup, [] {
        std::atexit([] {
            for (const auto& file : ReportFiles())
                std::remove(file.c_str());
        });
    });
    return files;
}

} // namespace

std::vector<uint8_t> TextPage(size_t approximateSize, uint32_t seed) {
    qrvtest::EmfRecipe recipe;
    uint32_t state = seed;
    size_t size = 128;
    for (int32_t line = 0; size < approximateSize; ++line) {
        std::string text;
        for (int w = 0; w < 6; ++w) {
            // Unsigned arithmetic wraps by definition, so a seed gives the same words on each run.
            state = state * 1103515245u + 12345u;
            text += Words[(state >> 16) % (sizeof Words / sizeof Words[0])];
            text += ' ';
        }
        text += std::to_string(line * 37 + int32_t(seed));
        recipe.records.push_back(TextRecord(text, 300 + (line % 3) * 2000, 400 + (line % 60) * 110));
        size += 8 + recipe.records.back().payload.size();
    }
    return qrvtest::BuildEmf(recipe);
}

std::vector<uint8_t> RandomPage(size_t approximateSize, uint32_t seed) {
    qrvtest::EmfRecipe recipe;
    for (size_t size = 128; size < approximateSize; size += 8 + 4096)
        recipe.records.push_back({Comment, qrvtest::PatternBytes(4096, seed++)});
    return qrvtest::BuildEmf(recipe);
}

TMetafile AsMetafile(const std::vector<uint8_t>& emf) {
    TMetafile metafile;
    metafile.SetEmfBytes(emf);
    return metafile;
}

std::string NewReportFile() {
    std::string name = MakeTempFile("qrvbench");
    ReportFiles().push_back(name);
    return name;
}

std::string MakeReport(int32_t pages, size_t pageSize, size_t sizeSpread, bool compress) {
    std::string name = NewReportFile();
    TQRPageList list;
    list.SetCompressPages(compress);
    list.SetPageStream(TQRStream::CreateInMemory(TQRStream::DefaultSpillLimit));
    for (int32_t n = 0; n < pages; ++n) {
        // Sizes vary without a random source: with pageSize 300 and sizeSpread 200, page n = 1
        // gets 300 + 7919 % 200 = 419. A zero spread must skip the modulo, which would divide by
        // zero.
        size_t size = pageSize + (sizeSpread ? (size_t(n) * 7919) % sizeSpread : 0);
        list.AppendPage(AsMetafile(TextPage(size, uint32_t(n))));
    }
    list.CommitHeader();
    list.WriteReportFile(name);
    return name;
}

} // namespace storagebench
