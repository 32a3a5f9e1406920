#pragma once

// The fields of an object's payload: fixed little-endian words, variable-length numbers and
// texts. Reading never passes the end of the payload: a field that does not fit fails the reader.

#include <cstdint>
#include <string>

#include "dwfimport/stream/objects.h"
#include "platform/system/bytes.h"

namespace zt {

/// Reads a payload. After a failure every field reads as zero, and `failed` stays true.
class PayloadReader {
public:
    explicit PayloadReader(platform::ByteView payload) : m_bytes(payload) {}

    bool failed() const { return m_bytes.failed() || m_invalid; }
    /// Marks a value that the format does not allow.
    void invalid() { m_invalid = true; }
    std::size_t remaining() const { return m_bytes.remaining(); }

    template <platform::Field T>
    T fixed() {
        return m_bytes.read<T>();
    }
    uint64_t unsignedNumber();
    int64_t signedNumber();
    /// A count of items of at least `itemSize` bytes each, checked against what remains.
    uint32_t count(std::size_t itemSize);
    std::string text();
    ZT_String wideText();
    ZT_Logical_Point point();
    /// A count, a first point and the differences to each next one.
    ZT_Logical_Points points();
    platform::ByteView bytes(std::size_t count) { return m_bytes.take(count); }

private:
    platform::ByteReader m_bytes;
    bool m_invalid = false;
};

/// Writes a payload.
class PayloadWriter {
public:
    template <platform::Field T>
    void fixed(T value) {
        platform::appendLittle(m_bytes, value);
    }
    void unsignedNumber(uint64_t value);
    void signedNumber(int64_t value);
    void text(const std::string& text);
    void wideText(const ZT_String& text);
    void point(const ZT_Logical_Point& point);
    void points(const ZT_Logical_Point* points, int count);
    void bytes(platform::ByteView bytes) {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    }

    const platform::Bytes& payload() const { return m_bytes; }

private:
    platform::Bytes m_bytes;
};

/// The number's bytes at the end of `target`: seven bits a byte, the lowest first, the top bit
/// set on every byte but the last.
void appendNumber(platform::Bytes& target, uint64_t value);

}  // namespace zt
