#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {
class TStream;
}

namespace storage {

// The page compression codec: an adaptive splay-tree prefix code (D. W.
// Jones, semi-splaying) over a tree of 513 nodes. Nodes 0-255 are inner
// nodes (0 is the root), leaf 256 + b stands for the byte b, and leaf 512 is
// a symbol that is never sent. A codec object codes one run of bytes in one
// direction, starting from the initial tree; the coded data has no header,
// no end marker and no length, so the caller records how many bytes it
// encoded and later asks the decoder for exactly that many.
//
// The codec works at the stream's current position and never seeks while
// coding. It moves bytes through a small buffer of its own so that a locked
// stream is entered once per block rather than once per byte; Finish() (or
// the destructor) settles the stream so that it looks exactly as if every
// byte had been read or written one at a time:
// - an encoder writes what it holds, then its last partly filled byte;
// - a decoder steps back over the bytes it read ahead, so after decoding as
//   many bytes as were encoded the stream stands right after the coded data.
// Nothing is allocated while coding.
// Every coded byte takes at least one bit of code, so n bytes of code decode
// to at most this many times n bytes: a bound on what a stored length may
// claim before anything is allocated.
inline constexpr int64_t MostBytesPerCodedByte = 8;

class TQRCompress {
public:
    TQRCompress(platform::TStream& dataStream, bool compressing);
    // Calls Finish() when it has not run; errors are dropped there, so callers
    // that must know whether the data reached the stream call Finish() first.
    virtual ~TQRCompress();
    TQRCompress(const TQRCompress&) = delete;
    TQRCompress& operator=(const TQRCompress&) = delete;

    // Encoder only: sends the code of value, then adapts the tree. Raises
    // "Stream write error" when the stream takes fewer bytes than given.
    void EncodeByte(uint8_t value);
    // Decoder only: reads one code and returns its byte, adapting the tree.
    // Raises "Stream read error" when the stream ends first.
    uint8_t DecodeByte();
    // Decoder only: decodes count bytes into out, as many DecodeByte calls
    // would, in one tight loop.
    void DecodeInto(uint8_t* out, size_t count);
    // Completes the coded data as described above; later calls do nothing.
    void Finish();

private:
    void ResetTree();
    void SplayUp(uint16_t value);
    void SendBit(bool bit);
    uint8_t NextInputByte();
    void PutOutputByte();
    void FlushOutput();

    static constexpr int BufferSize = 4096;

    // The codec's state, in the classic field order, but for the children
    // of inner node n, kept side by side (Children[2n] left, Children[2n + 1]
    // right) so that a bit of code picks the next node without a branch.
    uint8_t BitIndex = 0;
    bool Compressing = false;
    uint16_t InputByte = 0;
    std::array<uint16_t, 512> Children{};
    uint16_t OutputByte = 0;
    platform::TStream* DataStream = nullptr; // not owned
    std::array<uint16_t, 513> ParentLink{};  // wider than needed: stores of bytes would alias everything

    // Encoder: m_used bytes wait to be written. Decoder: the bytes from
    // m_next to m_used were read ahead and not yet decoded.
    std::array<uint8_t, BufferSize> m_buffer{};
    int32_t m_used = 0;
    int32_t m_next = 0;
    bool m_finished = false;
};

// Decodes count bytes coded from the stream's position with a new decoder
// (each page is coded from the initial tree) and leaves the stream right
// after the code. Raises "Stream read error" when the code ends first. The
// caller bounds count.
std::vector<uint8_t> DecodeBytes(platform::TStream& stream, size_t count);

} // namespace storage
