/*
 * Gathers finished records in one byte buffer and wraps them into a complete metafile when
 * recording ends. Append() grows the buffer and its record count, while handle allocation and
 * AddInk() track the highest object slot and the drawn area on the side. HeaderRecord() states all
 * of these totals, so it can be built only after the last record is in. Finish() therefore appends
 * the EOF record first, then builds the header and joins the two.
 */
#include "emf/recorder/emf_document.h"

#include "emf/recorder/emf_record_builder.h"

#include <QRect>

#include <cmath>

using namespace platform;

namespace emf {

namespace {

constexpr uint32_t EmfVersion = 0x00010000;
// Finish() adds this to the body size before the header exists, so it must equal the bytes
// HeaderRecord() writes.
constexpr uint32_t HeaderSize = 108; // the header with both extensions

std::vector<uint8_t> EofRecord() {
    EmfRecordBuilder record(EmfRecordType::Eof);
    record.U32(0);  // nPalEntries
    record.U32(16); // offPalEntries: where the (empty) palette would start
    record.U32(20); // SizeLast: the size of this record
    return std::move(record).Finish();
}

} // namespace

EmfDocument::EmfDocument(const EmfPageGeometry& geometry) : m_geometry(geometry) {}

void EmfDocument::Append(std::vector<uint8_t> record) {
    m_body.insert(m_body.end(), record.begin(), record.end());
    ++m_recordCount;
}

// With slots 1 to 3 taken and 2 released, this returns 2, and the next call returns 4.
uint32_t EmfDocument::AllocateHandle() {
    uint32_t handle = 1;
    while (handle < m_slotUsed.size() && m_slotUsed[handle])
        ++handle;
    if (handle == m_slotUsed.size())
        m_slotUsed.push_back(true);
    m_slotUsed[handle] = true;
    m_highestHandle = std::max(m_highestHandle, handle);
    return handle;
}

// The highest handle stays as it was, since the header must still cover slots that earlier records
// used.
void EmfDocument::ReleaseHandle(uint32_t handle) {
    if (handle > 0 && handle < m_slotUsed.size())
        m_slotUsed[handle] = false;
}

void EmfDocument::AddInk(const QRectF& deviceRect) {
    if (deviceRect.isEmpty() || !std::isfinite(deviceRect.width()) || !std::isfinite(deviceRect.height()))
        return;
    m_ink = m_ink.isNull() ? deviceRect : m_ink.united(deviceRect);
}

RectL EmfDocument::InkBounds() const {
    if (m_ink.isNull())
        return {0, 0, -1, -1};
    // Keep the bounds well inside 32 bits whatever was drawn off the page.
    const QRectF limit(-1e8, -1e8, 2e8, 2e8);
    // Rounds outward to whole pixels: ink from 10.2 to 20.5 becomes 10 to 20, both inclusive.
    const QRect pixels = m_ink.intersected(limit).toAlignedRect();
    return {pixels.left(), pixels.top(), pixels.right(), pixels.bottom()};
}

std::vector<uint8_t> EmfDocument::HeaderRecord(uint32_t totalBytes, uint32_t recordCount) const {
    const RectL bounds = InkBounds();
    const RectL& frame = m_geometry.frame;
    EmfRecordBuilder header(EmfRecordType::Header);
    header.Rect(bounds.left, bounds.top, bounds.right, bounds.bottom);
    header.Rect(frame.left, frame.top, frame.right, frame.bottom);
    header.U32(EmfSignature).U32(EmfVersion).U32(totalBytes).U32(recordCount);
    header.U16(uint16_t(m_highestHandle + 1)).U16(0);
    header.U32(0).U32(0); // no description
    header.U32(0);        // no palette
    header.I32(m_geometry.devicePixels.cx).I32(m_geometry.devicePixels.cy);
    header.I32(m_geometry.deviceMillimeters.cx).I32(m_geometry.deviceMillimeters.cy);
    header.U32(0).U32(0).U32(0); // no pixel format, no OpenGL
    header.I32(m_geometry.deviceMicrometers.cx).I32(m_geometry.deviceMicrometers.cy);
    return std::move(header).Finish();
}

std::vector<uint8_t> EmfDocument::Finish() {
    Append(EofRecord());
    const uint32_t totalBytes = uint32_t(HeaderSize + m_body.size());
    // The extra one is the header itself, which does not pass through Append().
    std::vector<uint8_t> bytes = HeaderRecord(totalBytes, m_recordCount + 1);
    bytes.insert(bytes.end(), m_body.begin(), m_body.end());
    m_body.clear();
    return bytes;
}

} // namespace emf
