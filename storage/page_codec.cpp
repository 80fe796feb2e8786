#include "storage/page_codec.h"

#include "platform/exceptions.h"
#include "platform/stream.h"

using namespace platform;

namespace storage {

TQRCompress::TQRCompress(TStream& dataStream, bool compressing)
    : BitIndex(compressing ? 0 : 7), Compressing(compressing), DataStream(&dataStream) {
    ResetTree();
}

TQRCompress::~TQRCompress() {
    try {
        Finish();
    } catch (const Exception&) {
        // A destructor cannot report; Finish() was the place to learn of it.
    }
}

// A complete binary tree in heap order: the code of each byte b below 255 is
// b + 1 in eight bits, and 255 gets nine zero bits.
void TQRCompress::ResetTree() {
    for (uint16_t i = 0; i < 256; ++i) {
        Children[2 * i] = uint16_t(2 * i + 1);
        Children[2 * i + 1] = uint16_t(2 * i + 2);
    }
    for (uint16_t n = 1; n <= 512; ++n)
        ParentLink[n] = uint16_t((n - 1) / 2);
}

namespace {

// Semi-splaying: each pass swaps the node with its parent's sibling and goes
// on from the former grandparent, roughly halving the path just used.
inline void Splay(uint16_t* children, uint16_t* parents, uint16_t value) {
    uint16_t node = uint16_t(value + 256);
    for (;;) {
        uint16_t parent = parents[node];
        if (parent == 0)
            return;
        uint16_t grand = parents[parent];
        // The grandparent's other child takes the node's place, and the node
        // takes the uncle's.
        unsigned uncleSide = children[2 * grand] == parent ? 1 : 0;
        uint16_t uncle = children[2 * grand + uncleSide];
        children[2 * grand + uncleSide] = node;
        children[2 * parent + (children[2 * parent] == node ? 0 : 1)] = uncle;
        parents[node] = grand;
        parents[uncle] = parent;
        node = grand;
        if (node == 0)
            return;
    }
}

} // namespace

void TQRCompress::SplayUp(uint16_t value) {
    Splay(Children.data(), ParentLink.data(), value);
}

void TQRCompress::EncodeByte(uint8_t value) {
    // The path is collected leaf first and sent root end first. A leaf lies at
    // most 256 inner nodes deep, so the path always fits.
    std::array<bool, 256> path;
    int depth = 0;
    for (uint16_t node = uint16_t(value + 256); node != 0; node = ParentLink[node])
        path[depth++] = Children[2 * ParentLink[node] + 1] == node;
    while (depth > 0)
        SendBit(path[--depth]);
    SplayUp(value);
}

// Bits fill each byte from its least significant end.
void TQRCompress::SendBit(bool bit) {
    if (bit)
        OutputByte = uint16_t(OutputByte | (1u << BitIndex));
    if (BitIndex == 7) {
        PutOutputByte();
        BitIndex = 0;
        OutputByte = 0;
    } else {
        ++BitIndex;
    }
}

void TQRCompress::PutOutputByte() {
    if (m_used == BufferSize)
        FlushOutput();
    m_buffer[m_used++] = uint8_t(OutputByte);
}

void TQRCompress::FlushOutput() {
    int32_t count = m_used;
    m_used = 0;
    DataStream->WriteBuffer(m_buffer.data(), count);
}

uint8_t TQRCompress::DecodeByte() {
    uint8_t byte = 0;
    DecodeInto(&byte, 1);
    return byte;
}

// The loop keeps the codec's state in locals (stores into the tree could
// otherwise alias the members, which would then be read again at every bit)
// and puts it back at the end, also when the stream ends first. The walk down
// notes its nodes and the side taken at each, so the splay that follows, the
// same as SplayUp's, needs no look-ups of parents: the nodes it pairs are the
// path's, two by two from the leaf.
void TQRCompress::DecodeInto(uint8_t* out, size_t count) {
    uint16_t* children = Children.data();
    uint16_t* parents = ParentLink.data();
    unsigned bitIndex = BitIndex;
    unsigned input = InputByte;
    // A leaf lies at most 256 inner nodes deep.
    std::array<uint16_t, 258> path;
    std::array<uint8_t, 258> sides;
    try {
        for (size_t i = 0; i < count; ++i) {
            unsigned node = 0, depth = 0;
            do {
                if (bitIndex == 7) {
                    input = m_next < m_used ? m_buffer[size_t(m_next++)] : NextInputByte();
                    bitIndex = 0;
                } else {
                    ++bitIndex;
                }
                unsigned side = (input >> bitIndex) & 1;
                path[depth] = uint16_t(node);
                sides[depth] = uint8_t(side);
                ++depth;
                node = children[2 * node + side];
            } while (node <= 255);
            path[depth] = uint16_t(node);
            for (unsigned k = depth; k >= 2; k -= 2) {
                uint16_t moved = path[k], parent = path[k - 1], grand = path[k - 2];
                unsigned uncleAt = 2u * grand + 1u - sides[k - 2];
                uint16_t uncle = children[uncleAt];
                children[uncleAt] = moved;
                children[2u * parent + sides[k - 1]] = uncle;
                parents[moved] = grand;
                parents[uncle] = parent;
            }
            // Leaf 512 is reached only by damaged data; it yields 0 and splays as usual.
            out[i] = uint8_t(node - 256);
        }
    } catch (...) {
        BitIndex = uint8_t(bitIndex);
        InputByte = uint16_t(input);
        throw;
    }
    BitIndex = uint8_t(bitIndex);
    InputByte = uint16_t(input);
}

uint8_t TQRCompress::NextInputByte() {
    if (m_next == m_used) {
        m_next = 0;
        m_used = DataStream->Read(m_buffer.data(), BufferSize);
        if (m_used <= 0) {
            m_used = 0;
            throw EReadError();
        }
    }
    return m_buffer[m_next++];
}

void TQRCompress::Finish() {
    if (m_finished)
        return;
    m_finished = true;
    if (Compressing) {
        if (BitIndex != 0) {
            PutOutputByte();
            BitIndex = 0;
        }
        if (m_used > 0)
            FlushOutput();
    } else if (m_used > m_next) {
        DataStream->Seek(m_next - m_used, soFromCurrent);
        m_next = m_used;
    }
}

std::vector<uint8_t> DecodeBytes(TStream& stream, size_t count) {
    std::vector<uint8_t> bytes(count);
    TQRCompress decoder(stream, false);
    decoder.DecodeInto(bytes.data(), count);
    decoder.Finish();
    return bytes;
}

} // namespace storage
