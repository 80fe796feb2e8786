#pragma once

#include "emf/recorder/emf_page_geometry.h"

#include <QRectF>

#include <cstdint>
#include <vector>

namespace emf {

// The EMF being recorded: the records so far, the object-table slots in use
// and the ink bounds. Finish() puts the header in front and the EOF record at
// the end and hands over the bytes of a complete metafile.
class EmfDocument {
public:
    explicit EmfDocument(const EmfPageGeometry& geometry);

    void Append(std::vector<uint8_t> record);

    // Object-table slots: the lowest free index from 1 up (0 stands for the
    // metafile itself). The header's nHandles is the highest index used + 1.
    uint32_t AllocateHandle();
    void ReleaseHandle(uint32_t handle);

    // Adds a rectangle in device pixels to the ink bounds.
    void AddInk(const QRectF& deviceRect);
    // The ink bounds as the header states them: inclusive device pixels, or
    // (0, 0, −1, −1) when nothing was drawn.
    RectL InkBounds() const;

    std::vector<uint8_t> Finish();

private:
    std::vector<uint8_t> HeaderRecord(uint32_t totalBytes, uint32_t recordCount) const;

    EmfPageGeometry m_geometry;
    std::vector<uint8_t> m_body; // every record after the header
    uint32_t m_recordCount = 0;
    std::vector<bool> m_slotUsed{true}; // slot 0 is never handed out
    uint32_t m_highestHandle = 0;
    QRectF m_ink;
};

} // namespace emf
