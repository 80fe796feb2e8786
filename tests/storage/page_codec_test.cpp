/*
 * Tests the byte coder that packs report pages, through streams held in memory. Fixed examples pin
 * the exact coded bytes, and larger inputs are coded, decoded and compared. Further tests check
 * how far each side moves the stream, what a cut-off code raises, and that neither direction
 * allocates. For the last one the global operator new is replaced for the whole program and counts
 * only while a flag is set.
 */
#include "platform/exceptions.h"
#include "platform/stream.h"
#include "storage/page_codec.h"
#include "tests/support/row_name.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

using namespace platform;
using namespace storage;

// Counts allocations while a test asks for it, to show that coding allocates
// nothing. This binary holds only the codec tests.
namespace {
// Atomic because the replaced operator new serves every thread of the program.
std::atomic<bool> g_counting{false};
std::atomic<int> g_allocations{0};
} // namespace

// The replacements pair malloc with free, which GCC cannot see through.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

// Takes over each plain allocation in the program, so it has to keep the standard's contract: a
// distinct block even for size 0, where malloc may return null, and bad_alloc when memory runs
// out.
void* operator new(std::size_t size) {
    if (g_counting)
        ++g_allocations;
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept {
    std::free(block);
}
// The sized form is replaced as well, so that blocks from malloc reach free whichever form the
// compiler calls.
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}

namespace {

using Bytes = std::vector<uint8_t>;

// The inner scope matters: the encoder's destructor finishes the code and writes the last partial
// byte, so the bytes may be taken only after it.
Bytes Encode(const Bytes& input) {
    TMemoryStream out;
    {
        TQRCompress encoder(out, true);
        for (uint8_t byte : input)
            encoder.EncodeByte(byte);
    }
    return out.TakeBytes();
}

// The caller must pass the number of bytes, as the loop has no other sign of where the data ends.
Bytes Decode(const Bytes& coded, size_t count) {
    TMemoryStream in(coded);
    TQRCompress decoder(in, false);
    Bytes out;
    for (size_t i = 0; i < count; ++i)
        out.push_back(decoder.DecodeByte());
    return out;
}

struct WorkedExample {
    const char* name;
    Bytes input;
    Bytes output;
};

QRV_ROW_PRINTS_NAME(WorkedExample)

class CodecWorkedExample : public ::testing::TestWithParam<WorkedExample> {};

// Both directions are checked against the listed bytes, so an encoder and decoder that were wrong
// in the same way would still fail.
TEST_P(CodecWorkedExample, EncodesToTheGivenBytesAndDecodesBack) {
    const auto& example = GetParam();
    EXPECT_EQ(Encode(example.input), example.output);
    EXPECT_EQ(Decode(example.output, example.input.size()), example.input);
}

// The code adapts as it goes: one zero byte takes a whole coded byte, yet three zeros fit in two.
// The nine bits of 0xFF need a second byte, whose unused bits are zero.
INSTANTIATE_TEST_SUITE_P(Codec, CodecWorkedExample,
                         ::testing::Values(WorkedExample{"abc", {0x61, 0x62, 0x63}, {0x46, 0x3D, 0x01}},
                                           WorkedExample{"aaaa", {0x61, 0x61, 0x61, 0x61}, {0x46, 0x45}},
                                           WorkedExample{"ab", {0x61, 0x62}, {0x46, 0x1D}},
                                           WorkedExample{"zeros", {0x00, 0x00, 0x00}, {0x80, 0x0F}},
                                           WorkedExample{"oneZeroIsOneWholeByte", {0x00}, {0x80}},
                                           WorkedExample{"ffTakesNineBits", {0xFF}, {0x00, 0x00}},
                                           WorkedExample{"nothingWritesNothing", {}, {}}),
                         [](const auto& info) { return info.param.name; });

struct RoundTrip {
    const char* name;
    Bytes input;
};

QRV_ROW_PRINTS_NAME(RoundTrip)

Bytes EveryByteValue(int rounds) {
    // Odd rounds run downwards, from 255 to 0, so the order of the values changes from round to
    // round; 40 rounds give 10240 bytes.
    Bytes out;
    for (int r = 0; r < rounds; ++r)
        for (int b = 0; b < 256; ++b)
            out.push_back(uint8_t(r % 2 ? 255 - b : b));
    return out;
}

// The start value is fixed, so each run codes the same bytes and a failure can be repeated. The
// unsigned product wraps at 32 bits by definition, and the top byte is taken because the low bits
// of such a generator repeat after short periods.
Bytes Pseudorandom(size_t count) {
    Bytes out(count);
    uint32_t state = 12345;
    for (auto& byte : out) {
        state = state * 1664525u + 1013904223u;
        byte = uint8_t(state >> 24);
    }
    return out;
}

class CodecRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

// Decodes twice, byte by byte and then with DecodeBytes, and both times the stream must stand at
// the first byte after the code. A decoder that read ahead would swallow the start of whatever is
// stored next.
TEST_P(CodecRoundTrip, DecodesWhatWasEncodedAndStopsRightAfterIt) {
    const Bytes& input = GetParam().input;
    Bytes coded = Encode(input);
    // Whatever follows the coded data must be next in the stream.
    Bytes withTrailer = coded;
    withTrailer.insert(withTrailer.end(), {0xDE, 0xAD, 0xBE, 0xEF});
    TMemoryStream in(withTrailer);
    Bytes decoded;
    {
        TQRCompress decoder(in, false);
        for (size_t i = 0; i < input.size(); ++i)
            decoded.push_back(decoder.DecodeByte());
        decoder.Finish();
    }
    EXPECT_EQ(decoded, input);
    EXPECT_EQ(in.Position(), int32_t(coded.size()));
    // The trailer DE AD BE EF read as a little-endian integer is 0xEFBEADDE.
    EXPECT_EQ(uint32_t(in.ReadInt32()), 0xEFBEADDEu);
    // The same through the loop that decodes a whole page at once.
    in.SetPosition(0);
    EXPECT_EQ(DecodeBytes(in, input.size()), input);
    EXPECT_EQ(in.Position(), int32_t(coded.size()));
}

INSTANTIATE_TEST_SUITE_P(Codec, CodecRoundTrip,
                         ::testing::Values(RoundTrip{"everyByteValue", EveryByteValue(1)},
                                           RoundTrip{"everyByteValueManyTimes", EveryByteValue(40)},
                                           RoundTrip{"longRunOfZeros", Bytes(100000, 0x00)},
                                           RoundTrip{"longRunOfFF", Bytes(100000, 0xFF)},
                                           RoundTrip{"alternatingPair",
                                                     [] {
                                                         Bytes b;
                                                         for (int i = 0; i < 50000; ++i)
                                                             b.push_back(i % 2 ? 0xFF : 0x00);
                                                         return b;
                                                     }()},
                                           RoundTrip{"pseudorandom", Pseudorandom(300000)}),
                         [](const auto& info) { return info.param.name; });

// Dropping the last coded byte must raise an error instead of yielding made-up data. For 0xFF the
// code is two bytes, so one byte is left and the ninth bit is the one that cannot be read.
TEST(Codec, DecoderRaisesStreamReadErrorWhenTheCodeRunsOut) {
    for (const Bytes& input : {Bytes{0x61, 0x62, 0x63}, Bytes{0xFF}, Pseudorandom(9000)}) {
        Bytes coded = Encode(input);
        coded.pop_back();
        try {
            Decode(coded, input.size());
            ADD_FAILURE() << "decoded " << input.size() << " bytes from a short stream";
        } catch (const EReadError& error) {
            EXPECT_STREQ(error.what(), "Stream read error");
        }
    }
}

// Both decoders share one stream. The first is finished without decoding and must leave it at 0;
// the second gets its whole symbol from 0x80 and must leave 0xAA unread.
TEST(Codec, DecoderReadsOneByteBeforeItsFirstBitAndNoMore) {
    TMemoryStream in(Bytes{0x80, 0xAA, 0xBB});
    TQRCompress decoder(in, false);
    decoder.Finish();
    EXPECT_EQ(in.Position(), 0) << "constructing a decoder reads nothing";
    TQRCompress second(in, false);
    EXPECT_EQ(second.DecodeByte(), 0x00);
    second.Finish();
    EXPECT_EQ(in.Position(), 1);
}

// The integer in front shows that coding starts at the current position. The second Finish must
// add nothing, and the bytes are compared while the encoder still lives, so they come from Finish
// and not from the destructor.
TEST(Codec, EncoderWritesAtThePositionAndOnlyAfterFinishing) {
    TMemoryStream out;
    out.WriteInt32(0x11223344);
    TQRCompress encoder(out, true);
    encoder.EncodeByte(0x61);
    encoder.EncodeByte(0x62);
    encoder.Finish();
    encoder.Finish();
    EXPECT_EQ(out.Bytes(), (Bytes{0x44, 0x33, 0x22, 0x11, 0x46, 0x1D}));
}

TEST(Codec, CodingAllocatesNothing) {
    Bytes input = Pseudorandom(50000);
    TMemoryStream out;
    // Twice the input is written beforehand and the position set back, so the output stream has
    // room and its own growth is not counted against the encoder.
    Bytes room(input.size() * 2, 0);
    out.WriteBuffer(room.data(), int32_t(room.size()));
    out.SetPosition(0);
    TMemoryStream in(Encode(input));
    // The input stream is filled before this point, since Encode allocates.
    g_allocations = 0;
    g_counting = true;
    {
        TQRCompress encoder(out, true);
        for (uint8_t byte : input)
            encoder.EncodeByte(byte);
        encoder.Finish();
        TQRCompress decoder(in, false);
        for (size_t i = 0; i < input.size(); ++i)
            (void)decoder.DecodeByte();
        decoder.Finish();
    }
    // Switched off before the check, because the test framework may allocate while reporting.
    g_counting = false;
    EXPECT_EQ(g_allocations, 0);
}

} // namespace
