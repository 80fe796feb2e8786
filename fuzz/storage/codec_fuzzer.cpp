// Decodes the input with the page codec (the first two bytes say how many
// bytes to ask for), then checks that encoding the input and decoding it
// again gives it back.
#include "platform/exceptions.h"
#include "platform/stream.h"
#include "storage/page_codec.h"

#include <cstdlib>
#include <vector>

using namespace platform;
using namespace storage;

// The seed EMFs are up to 1 MB; a few of the codec's 4 KB blocks are enough
// to reach everything, and larger inputs only cost time.
constexpr size_t MaxInput = 16 * 1024;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > MaxInput)
        return 0;
    size_t wanted = size_t(data[0]) | size_t(data[1]) << 8;
    TMemoryStream coded(std::vector<uint8_t>(data + 2, data + size));
    try {
        TQRCompress decoder(coded, false);
        for (size_t i = 0; i < wanted; ++i)
            (void)decoder.DecodeByte();
    } catch (const EReadError&) {
    }

    TMemoryStream encoded;
    {
        TQRCompress encoder(encoded, true);
        for (size_t i = 0; i < size; ++i)
            encoder.EncodeByte(data[i]);
    }
    encoded.SetPosition(0);
    TQRCompress decoder(encoded, false);
    for (size_t i = 0; i < size; ++i)
        if (decoder.DecodeByte() != data[i])
            std::abort();
    decoder.Finish();
    if (encoded.Position() != encoded.Size())
        std::abort();
    return 0;
}
