#include "archive/pair_filter.h"

#include <cstdint>

namespace archive {

namespace {

constexpr size_t FilterBits = 4096;
constexpr int BitsPerPair = 3;

uint64_t PairHash(std::string_view first, std::string_view second) {
    uint64_t hash = 0xcbf29ce484222325ull;
    auto add = [&](std::string_view text) {
        for (char c : text)
            hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    };
    add(first);
    hash = (hash ^ 0xFF) * 0x100000001b3ull; // no word holds this byte
    add(second);
    return hash ^ (hash >> 29);
}

size_t Bit(uint64_t hash, int which) {
    return size_t(hash >> (which * 12)) % FilterBits;
}

} // namespace

std::string PairFilter(const std::vector<std::string_view>& words) {
    std::string filter(FilterBits / 8, '\0');
    for (size_t i = 0; i + 1 < words.size(); ++i) {
        uint64_t hash = PairHash(words[i], words[i + 1]);
        for (int which = 0; which < BitsPerPair; ++which)
            filter[Bit(hash, which) / 8] = char(filter[Bit(hash, which) / 8] | (1 << (Bit(hash, which) % 8)));
    }
    return filter;
}

bool MayHoldPair(std::string_view filter, std::string_view first, std::string_view second) {
    if (filter.size() != FilterBits / 8)
        return true;
    uint64_t hash = PairHash(first, second);
    for (int which = 0; which < BitsPerPair; ++which)
        if (!(static_cast<unsigned char>(filter[Bit(hash, which) / 8]) & (1 << (Bit(hash, which) % 8))))
            return false;
    return true;
}

} // namespace archive
