#pragma once

#include "emf/recorder/gdi_objects.h"

#include <array>
#include <cstdint>
#include <vector>

namespace emf {

class EmfDocument;

// Keeps the recorded device context's pen, brush and font in step with what
// the next drawing needs. Each kind keeps a few objects it has created; an
// object wanted again is selected, not created again, and when a kind holds
// its limit the least recently used one that is not selected is deleted, so
// the object table stays a handful of slots long.
class GdiObjectSelector {
public:
    static constexpr size_t ObjectsPerKind = 4;

    explicit GdiObjectSelector(EmfDocument& document) : m_document(document) {}

    void Select(const GdiObjectRecipe& recipe);

private:
    struct Created {
        GdiObjectRecipe recipe;
        uint32_t handle = 0;
        uint64_t lastUse = 0;
    };
    struct Kind {
        std::vector<Created> created;
        uint32_t selected = 0; // the selected handle; 0 = the DC's default object
    };

    void SelectHandle(Kind& kind, uint32_t handle);
    void DeleteLeastRecentlyUsed(Kind& kind);
    uint32_t Create(const GdiObjectRecipe& recipe);

    EmfDocument& m_document;
    std::array<Kind, 3> m_kinds;
    uint64_t m_clock = 0;
};

} // namespace emf
