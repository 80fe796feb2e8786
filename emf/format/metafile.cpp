#include "emf/format/metafile.h"

#include "emf/format/byte_reader.h"
#include "platform/exceptions.h"
#include "platform/stream.h"

#include <cstring>

using namespace platform;

namespace emf {

namespace {

constexpr int32_t EmfProbeSize = 100; // the header read before the rest

} // namespace

void TMetafile::LoadFromStream(TStream& stream) {
    int32_t start = stream.Position();
    int32_t available = stream.Size() - start;
    uint8_t probe[EmfProbeSize];
    bool isEmf = false;
    if (available > EmfProbeSize) {
        stream.ReadBuffer(probe, EmfProbeSize);
        isEmf = StartsLikeEmf(probe);
        if (!isEmf)
            stream.SetPosition(start);
    }
    // Placeable WMF pages are not accepted: no page of a saved report is one.
    if (!isEmf)
        throw EInvalidGraphic();

    uint32_t totalBytes = ReadU32At(probe, 48);
    if (totalBytes < uint32_t(EmfProbeSize))
        throw EInvalidGraphic();
    // Never allocate more than the stream can still deliver.
    uint32_t rest = totalBytes - EmfProbeSize;
    // With 1000 bytes available and a stated total of 1500, rest is 1400 against 900, so the load
    // fails.
    if (rest > uint32_t(available - EmfProbeSize)) {
        stream.Seek(0, soFromEnd);
        throw EReadError();
    }
    std::vector<uint8_t> bytes(totalBytes);
    std::memcpy(bytes.data(), probe, EmfProbeSize);
    stream.ReadBuffer(bytes.data() + EmfProbeSize, static_cast<int32_t>(rest));
    SetEmfBytes(std::move(bytes));
}

void TMetafile::SaveToStream(TStream& stream) const {
    stream.WriteBuffer(m_bytes.data(), static_cast<int32_t>(m_bytes.size()));
}

void TMetafile::SetEmfBytes(std::vector<uint8_t> bytes) {
    if (!ValidateEmf(bytes))
        throw EInvalidGraphic();
    // Parse before the move gives the buffer away; a throw above leaves the old page untouched.
    m_header = ParseEmfHeader(bytes).Value();
    m_bytes = std::move(bytes);
    m_width = EmfPixelWidth(m_header);
    m_height = EmfPixelHeight(m_header);
}

} // namespace emf
