/*
 * Builds and reads a small bit set of neighbouring word pairs. PairFilter and MayHoldPair must
 * hash a pair and pick its bits alike, and the reader takes the bit count from the filter's
 * length, so changing the hash or Bit would make stored filters deny pairs they hold.
 */
#include "archive/pair_filter.h"

#include <algorithm>
#include <cstdint>

namespace archive {

namespace {

constexpr size_t BitsPerPair = 4;
constexpr size_t FewestBits = 64;
constexpr size_t MostBits = 4096;
constexpr int HashesPerPair = 3;

uint64_t PairHash(std::string_view first, std::string_view second) {
    uint64_t hash = 0xcbf29ce484222325ull;
    auto add = [&](std::string_view text) {
        for (char c : text)
            hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    };
    add(first);
    // Keeps the border between the words in the hash, so "ab" "c" and "a" "bc" feed it different
    // bytes.
    hash = (hash ^ 0xFF) * 0x100000001b3ull; // no word holds this byte
    add(second);
    return hash ^ (hash >> 29);
}

size_t Bit(uint64_t hash, int which, size_t bits) {
    // Shifts of 0, 12 and 24 give each choice its own 12 bits of the hash at the largest size,
    // 4096 bits.
    return size_t(hash >> (which * 12)) % bits;
}

} // namespace

std::string PairFilter(const std::vector<std::string_view>& words) {
    size_t pairs = words.empty() ? 0 : words.size() - 1;
    // Rounds up to whole steps of 64 bits: 99 pairs need 396 bits and get 448, or 56 bytes.
    size_t bits =
        std::clamp((pairs * BitsPerPair + FewestBits - 1) / FewestBits * FewestBits, FewestBits, MostBits);
    std::string filter(bits / 8, '\0');
    for (size_t i = 0; i < pairs; ++i) {
        uint64_t hash = PairHash(words[i], words[i + 1]);
        for (int which = 0; which < HashesPerPair; ++which) {
            size_t bit = Bit(hash, which, bits);
            filter[bit / 8] = char(filter[bit / 8] | (1 << (bit % 8)));
        }
    }
    return filter;
}

bool MayHoldPair(std::string_view filter, std::string_view first, std::string_view second) {
    if (filter.empty())
        return true;
    uint64_t hash = PairHash(first, second);
    for (int which = 0; which < HashesPerPair; ++which) {
        size_t bit = Bit(hash, which, filter.size() * 8);
        if (!(static_cast<unsigned char>(filter[bit / 8]) & (1 << (bit % 8))))
            return false;
    }
    return true;
}

} // namespace archive
