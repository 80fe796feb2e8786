#pragma once

#include "emf/format/emf_header.h"

#include <cstdint>
#include <span>
#include <vector>

namespace platform {
class TStream;
}

namespace emf {

// One page: the bytes of an enhanced metafile, passed through unchanged, with
// the width and height that the page reports in pixels. A new metafile is
// empty and takes its size from SetWidth/SetHeight (a page is opened at the
// paper size, then recorded through a TMetafileCanvas); a loaded one measures
// itself from its header.
class TMetafile {
public:
    TMetafile() = default;

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    void SetWidth(int32_t width) { m_width = width; }
    void SetHeight(int32_t height) { m_height = height; }

    bool Empty() const { return m_bytes.empty(); }
    std::span<const uint8_t> Bytes() const { return m_bytes; }
    // Valid only when the metafile is not empty.
    const EmfHeader& Header() const { return m_header; }

    // Reads one EMF at the stream's position and leaves the stream right after
    // it. Raises "Stream read error" when the stream ends before the size in
    // the header, and "Metafile is not valid" for anything that is not an EMF.
    void LoadFromStream(platform::TStream& stream);
    // Writes the complete EMF bytes at the stream's position; an empty
    // metafile writes nothing.
    void SaveToStream(platform::TStream& stream) const;

    // Takes the bytes of a finished recording (or of a file). Raises
    // "Metafile is not valid" when they are not an EMF.
    void SetEmfBytes(std::vector<uint8_t> bytes);

private:
    std::vector<uint8_t> m_bytes;
    EmfHeader m_header;
    int32_t m_width = 0;
    int32_t m_height = 0;
};

} // namespace emf
