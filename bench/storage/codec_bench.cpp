// Page codec speed, on text-heavy EMF pages and on random bytes: through the
// page list and the page stream as the report printer and the viewer use
// them, next to a plain loop of the same codec over a memory stream, which is
// the baseline the real path is measured against.

#include "bench/storage/bench_reports.h"
#include "storage/page_codec.h"
#include "storage/page_list.h"
#include "storage/page_stream.h"

#include <benchmark/benchmark.h>

using namespace platform;
using namespace emf;
using namespace storage;

namespace {

using namespace storagebench;

constexpr size_t PageSize = 512 * 1024;

const std::vector<uint8_t>& Page(int64_t kind) {
    static const std::vector<uint8_t> text = TextPage(PageSize, 1);
    static const std::vector<uint8_t> random = RandomPage(PageSize, 1);
    return kind == 0 ? text : random;
}

std::vector<uint8_t> Encoded(const std::vector<uint8_t>& bytes) {
    TMemoryStream out;
    {
        TQRCompress encoder(out, true);
        for (uint8_t byte : bytes)
            encoder.EncodeByte(byte);
    }
    return out.TakeBytes();
}

void Label(benchmark::State& state, size_t bytes) {
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
    state.SetLabel(state.range(0) == 0 ? "text EMF" : "random bytes");
}

void BM_EncodeBaseline(benchmark::State& state) {
    const auto& page = Page(state.range(0));
    TMemoryStream out;
    std::vector<uint8_t> room(page.size() * 2);
    out.WriteBuffer(room.data(), int32_t(room.size()));
    for (auto _ : state) {
        out.SetPosition(0);
        TQRCompress encoder(out, true);
        for (uint8_t byte : page)
            encoder.EncodeByte(byte);
        encoder.Finish();
    }
    Label(state, page.size());
}

// AppendPage with compression on a fresh page stream, as a report is
// produced: the stream spills to its temporary file on the way.
void BM_EncodeAppendPage(benchmark::State& state) {
    TMetafile page = AsMetafile(Page(state.range(0)));
    for (auto _ : state) {
        TQRPageList list;
        list.SetCompressPages(true);
        list.SetPageStream(TQRStream::CreateInMemory(TQRStream::DefaultSpillLimit));
        list.AppendPage(page);
    }
    Label(state, page.Bytes().size());
}

void BM_DecodeBaseline(benchmark::State& state) {
    const auto& page = Page(state.range(0));
    TMemoryStream coded(Encoded(page));
    std::vector<uint8_t> out(page.size());
    for (auto _ : state) {
        coded.SetPosition(0);
        TQRCompress decoder(coded, false);
        for (uint8_t& byte : out)
            byte = decoder.DecodeByte();
        decoder.Finish();
        benchmark::DoNotOptimize(out.data());
    }
    Label(state, page.size());
}

// FetchPage of a compressed page from a saved report, as the viewer reads it.
void BM_DecodeFetchPage(benchmark::State& state) {
    const auto& page = Page(state.range(0));
    static std::string files[2];
    std::string& file = files[state.range(0)];
    if (file.empty()) {
        // A one-page report holding exactly this page.
        TQRPageList writer;
        writer.SetCompressPages(true);
        writer.SetPageStream(TQRStream::CreateInMemory(TQRStream::DefaultSpillLimit));
        writer.AppendPage(AsMetafile(page));
        writer.CommitHeader();
        file = NewReportFile();
        writer.WriteReportFile(file);
    }
    TQRPageList list;
    list.SetCompressPages(true);
    list.ReadReportFile(file);
    for (auto _ : state)
        benchmark::DoNotOptimize(list.FetchPage(1));
    Label(state, page.size());
}

BENCHMARK(BM_EncodeBaseline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeAppendPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeBaseline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeFetchPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
