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
        LeftChild[i] = uint16_t(2 * i + 1);
        RightChild[i] = uint16_t(2 * i + 2);
    }
    for (uint16_t n = 1; n <= 512; ++n)
        ParentLink[n] = uint8_t((n - 1) / 2);
}

// Semi-splaying: each pass swaps the node with its parent's sibling and goes
// on from the former grandparent, roughly halving the path just used.
void TQRCompress::SplayUp(uint16_t value) {
    uint16_t node = uint16_t(value + 256);
    for (;;) {
        uint16_t parent = ParentLink[node];
        if (parent == 0)
            return;
        uint16_t grand = ParentLink[parent];
        uint16_t uncle = LeftChild[grand];
        if (uncle == parent) {
            uncle = RightChild[grand];
            RightChild[grand] = node;
        } else {
            LeftChild[grand] = node;
        }
        if (LeftChild[parent] == node)
            LeftChild[parent] = uncle;
        else
            RightChild[parent] = uncle;
        ParentLink[node] = uint8_t(grand);
        ParentLink[uncle] = uint8_t(parent);
        node = grand;
        if (node == 0)
            return;
    }
}

void TQRCompress::EncodeByte(uint8_t value) {
    // The path is collected leaf first and sent root end first. A leaf lies at
    // most 256 inner nodes deep, so the path always fits.
    std::array<bool, 256> path;
    int depth = 0;
    for (uint16_t node = uint16_t(value + 256); node != 0; node = ParentLink[node])
        path[depth++] = RightChild[ParentLink[node]] == node;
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
    uint16_t node = 0;
    do {
        if (BitIndex == 7) {
            InputByte = NextInputByte();
            BitIndex = 0;
        } else {
            ++BitIndex;
        }
        node = ((InputByte >> BitIndex) & 1) ? RightChild[node] : LeftChild[node];
    } while (node <= 255);
    // Leaf 512 is reached only by damaged data; it yields 0 and splays as usual.
    uint16_t symbol = uint16_t(node - 256);
    SplayUp(symbol);
    return uint8_t(symbol);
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
    for (uint8_t& byte : bytes)
        byte = decoder.DecodeByte();
    decoder.Finish();
    return bytes;
}

} // namespace storage
