/*
 * Provides a cursor over bytes owned by someone else, with results that carry either a value or an
 * error. A successful read moves the position on, and a failed one leaves it where it was. The
 * position stays at or below the size, which keeps the subtraction in Remaining from wrapping. The
 * free functions at the end do no checking, so their callers must test the length first.
 */
#pragma once

#include "platform/result.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

namespace emf {

// Reads little-endian values from a byte span. Every read checks the bounds
// and reports the offset of a failure; nothing ever reads past the end.
class ByteReader {
public:
    // baseOffset is where data begins in the larger input and affects only reported offsets: base
    // 100 and position 12 report 112. The bytes must outlive the reader.
    explicit ByteReader(std::span<const uint8_t> data, uint64_t baseOffset = 0)
        : m_data(data), m_base(baseOffset) {}

    size_t Position() const { return m_pos; }
    size_t Size() const { return m_data.size(); }
    size_t Remaining() const { return m_data.size() - m_pos; }
    std::span<const uint8_t> Data() const { return m_data; }
    uint64_t AbsoluteOffset() const { return m_base + m_pos; }

    platform::Status Seek(size_t position) {
        // A position equal to the size is valid and leaves nothing to read. On failure the error
        // names the current position, not the requested one.
        if (position > m_data.size())
            return Truncated(position);
        m_pos = position;
        return platform::Ok();
    }
    platform::Status Skip(size_t count) {
        // Comparing with what remains avoids a sum of position and count that could wrap for a
        // huge count.
        if (count > Remaining())
            return Truncated(count);
        m_pos += count;
        return platform::Ok();
    }

    platform::Result<uint8_t> ReadU8() { return ReadLe<uint8_t>(); }
    platform::Result<uint16_t> ReadU16Le() { return ReadLe<uint16_t>(); }
    platform::Result<int16_t> ReadI16Le() { return ReadLe<int16_t>(); }
    platform::Result<uint32_t> ReadU32Le() { return ReadLe<uint32_t>(); }
    platform::Result<int32_t> ReadI32Le() { return ReadLe<int32_t>(); }
    platform::Result<float> ReadF32Le() {
        auto bits = ReadLe<uint32_t>();
        if (!bits)
            return bits.ReleaseError();
        float value;
        // Copying the bytes reinterprets the bit pattern as a float; a cast of the value would
        // convert the number instead.
        std::memcpy(&value, &*bits, sizeof value);
        return value;
    }
    platform::Result<double> ReadF64Le() {
        auto bits = ReadLe<uint64_t>();
        if (!bits)
            return bits.ReleaseError();
        double value;
        std::memcpy(&value, &*bits, sizeof value);
        return value;
    }

    // A view of the next count bytes; the reader moves past them.
    platform::Result<std::span<const uint8_t>> ReadBytes(size_t count) {
        if (count > Remaining())
            return Truncated(count);
        auto view = m_data.subspan(m_pos, count);
        m_pos += count;
        return view;
    }

    // A reader over [offset, offset + count) of this reader's data, checked.
    platform::Result<ByteReader> Slice(size_t offset, size_t count) const {
        // The offset is tested first so that the subtraction cannot wrap. In 12 bytes, offset 10
        // with count 5 fails because only 2 are left.
        if (offset > m_data.size() || count > m_data.size() - offset)
            return platform::MakeError(platform::ErrorKind::Truncated, "range outside the data",
                                       m_base + offset);
        // Adding the offset to the base keeps errors from nested slices relative to the outermost
        // input.
        return ByteReader(m_data.subspan(offset, count), m_base + offset);
    }

private:
    template <typename T> platform::Result<T> ReadLe() {
        if (sizeof(T) > Remaining())
            return Truncated(sizeof(T));
        T value = 0;
        // The lowest byte comes first: 34 12 gives 0x1234. Shifting in the unsigned type keeps the
        // sign bit out of the shift, and the cast back restores negative values, so FF FF read as
        // int16_t is -1.
        for (size_t i = 0; i < sizeof(T); ++i)
            value =
                static_cast<T>(value | (static_cast<std::make_unsigned_t<T>>(m_data[m_pos + i]) << (8 * i)));
        m_pos += sizeof(T);
        return value;
    }
    platform::ParseError Truncated(size_t wanted) const {
        (void)wanted;
        return platform::MakeError(platform::ErrorKind::Truncated, "data ends early", m_base + m_pos);
    }

    std::span<const uint8_t> m_data;
    uint64_t m_base = 0;
    size_t m_pos = 0;
};

// Plain little-endian readers for spans already known to be long enough.
inline uint32_t ReadU32At(std::span<const uint8_t> data, size_t offset) {
    // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    return uint32_t(data[offset]) | uint32_t(data[offset + 1]) << 8 | uint32_t(data[offset + 2]) << 16 |
           uint32_t(data[offset + 3]) << 24;
}
inline int32_t ReadI32At(std::span<const uint8_t> data, size_t offset) {
    return static_cast<int32_t>(ReadU32At(data, offset));
}
inline void WriteU32At(std::span<uint8_t> data, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        data[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

} // namespace emf
