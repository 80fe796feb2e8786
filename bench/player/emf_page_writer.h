#pragma once

// A minimal EMF writer for the player's benchmarks: records as 32-bit words
// with an optional byte tail (padded to 4 bytes), framed by an A4 header (a reference device of
// 794 x 1123 pixels, 96 dpi) and an EOF record.

#include <cstdint>
#include <vector>

class EmfPageWriter {
public:
    void Words(uint32_t type, const std::vector<uint32_t>& words, const std::vector<uint8_t>& tail = {});
    std::vector<uint8_t> Finish();

private:
    void Put(uint32_t w);
    std::vector<uint8_t> m_body;
    uint32_t m_records = 0;
};
