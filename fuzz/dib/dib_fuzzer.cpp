// Feeds arbitrary bytes to the DIB decoder: the first byte picks where the
// BMI block ends and the pixel bits begin, the second the colour usage, the
// alpha mode and the band of rows. Errors are expected; crashes and
// sanitizer reports are not.
#include "emf/dib/dib.h"

#include <cstddef>
#include <cstdint>
#include <span>

using namespace platform;
using namespace emf;

// Bitmaps near MaxDibPixels take seconds under the sanitizers and test
// nothing that small ones do not; the size checks run before this one.
constexpr int64_t FuzzMaxPixels = 1 << 16;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const std::span<const uint8_t> input(data + 2, size - 2);
    const size_t split = input.size() * data[0] / 255;
    const auto bmi = input.first(split);
    const auto bits = input.subspan(split);
    auto info = ReadDibInfo(bmi);
    if (!info.Ok() || int64_t(info->width) * info->height > FuzzMaxPixels)
        return 0;
    DibDecodeOptions options;
    options.usage = DibColorUsage(data[1] % 3);
    options.alpha = DibAlpha(data[1] / 3 % 3);
    options.scanCount = data[1] / 9 % 4;
    auto image = DecodeDib(bmi, bits, options);
    if (image.Ok())
        (void)EncodeDib(*image);
    (void)DecodeDibMask(bmi, bits);
    return 0;
}
