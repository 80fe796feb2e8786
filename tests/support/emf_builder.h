#pragma once

// Minimal valid enhanced metafiles for tests: a 108-byte header record with
// a chosen frame, reference device and handle count, an optional payload, any
// further records, and the EOF record. The header's size, record count and
// handle count fields are filled in to match.

#include "emf/format/emf_header.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace qrvtest {

struct EmfRecord {
    uint32_t type = 0;
    std::vector<uint8_t> payload; // after the type and size; padded to 4 bytes
};

struct EmfRecipe {
    emf::RectL frame{0, 0, 21000, 29700}; // hundredths of a millimetre (A4)
    emf::SizeL devicePixels{2480, 3508};  // the reference device: A4 at 300 dpi
    emf::SizeL deviceMillimeters{210, 297};
    std::optional<emf::SizeL> deviceMicrometers; // the millimetres' when not given
    uint16_t handles = 1;
    std::vector<uint8_t> payload;   // carried in one comment record when not empty
    std::vector<EmfRecord> records; // after the payload, before EOF
};

std::vector<uint8_t> BuildEmf(const EmfRecipe& recipe = {});

// A shape filled with the stock black brush, its box in device pixels.
struct BlackShape {
    enum class Kind { Ellipse, Rectangle } kind;
    emf::RectL box;
};

// A page of widthMm x heightMm recorded on a 300 dpi device, holding the
// shapes, in order.
std::vector<uint8_t> BlackShapesPage(int32_t widthMm, int32_t heightMm,
                                     const std::vector<BlackShape>& shapes);

// A payload of n bytes that differ from page to page (seeded).
std::vector<uint8_t> PatternBytes(size_t count, uint32_t seed);

// `count` distinct EMF pages whose payloads hold 300, 300 + growth, 300 +
// 2 * growth ... pattern bytes.
std::vector<std::vector<uint8_t>> PatternPages(uint32_t count, size_t growth);

} // namespace qrvtest
