/*
 * Appends each record to one byte buffer and counts it, so that Finish, called once after the last
 * record, can put a header with the final totals in front and an end record behind.
 */
#include "bench/player/emf_page_writer.h"

#include <cstddef>
#include <utility>

void EmfPageWriter::Words(uint32_t type, const std::vector<uint32_t>& words,
                          const std::vector<uint8_t>& tail) {
    // Rounds up to a multiple of 4: a 5-byte tail takes 8 bytes, the last three zero.
    const size_t padded = (tail.size() + 3) & ~size_t(3);
    Put(type);
    Put(uint32_t(8 + 4 * words.size() + padded));
    m_body.reserve(m_body.size() + 4 * words.size() + padded);
    for (uint32_t w : words)
        Put(w);
    m_body.insert(m_body.end(), tail.begin(), tail.end());
    m_body.resize(m_body.size() + padded - tail.size(), 0);
    ++m_records;
}

std::vector<uint8_t> EmfPageWriter::Finish() {
    // Empties m_body so that Put can write the header first; its 27 words make the 108 bytes
    // counted below.
    std::vector<uint8_t> body = std::move(m_body);
    uint32_t total = uint32_t(108 + body.size() + 20);
    for (uint32_t w :
         {1u,    108u,          0u,     0u, 793u, 1122u, 0u,   0u,    21000u, 29700u, 0x464D4520u, 0x10000u,
          total, m_records + 2, 4u,     0u, 0u,   0u,    794u, 1123u, 210u,   297u,   0u,          0u,
          0u,    210000u,       297000u})
        Put(w);
    m_body.insert(m_body.end(), body.begin(), body.end());
    for (uint32_t w : {14u, 20u, 0u, 16u, 20u})
        Put(w);
    return std::move(m_body);
}

void EmfPageWriter::Put(uint32_t w) {
    for (int i = 0; i < 4; ++i)
        m_body.push_back(uint8_t(w >> (8 * i)));
}
