#pragma once

// Little-endian fields in a run of bytes.

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform {

static_assert(std::endian::native == std::endian::little);

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

inline ByteView asBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline std::string_view asText(ByteView bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

template <class T>
concept Field = std::is_arithmetic_v<T> || std::is_enum_v<T>;

/// The field at `source`, which need not be aligned.
template <Field T>
T loadLittle(const void* source) {
    T value;
    std::memcpy(&value, source, sizeof value);
    return value;
}

template <Field T>
void storeLittle(void* target, T value) {
    std::memcpy(target, &value, sizeof value);
}

template <Field T>
void appendLittle(Bytes& target, T value) {
    target.resize(target.size() + sizeof value);
    storeLittle(target.data() + target.size() - sizeof value, value);
}

/// Reads fields in turn from bytes that it does not own. A read past the end gives zero and marks
/// the reader as failed for good, so a caller may read a whole record and ask once.
class ByteReader {
public:
    explicit ByteReader(ByteView bytes) : m_bytes(bytes) {}

    bool failed() const { return m_failed; }
    std::size_t position() const { return m_position; }
    std::size_t remaining() const { return m_bytes.size() - m_position; }

    template <Field T>
    T read() {
        const ByteView field = take(sizeof(T));
        return field.empty() ? T{} : loadLittle<T>(field.data());
    }

    /// A field that the format stores with its high byte first.
    template <std::unsigned_integral T>
    T readBigEndian() {
        constexpr int kByteBits = 8;
        T value = 0;
        for (const std::uint8_t byte : take(sizeof(T))) {
            value = static_cast<T>(value << kByteBits | byte);
        }
        return value;
    }

    /// The next `count` bytes; none if there are fewer.
    ByteView take(std::size_t count) {
        if (count > remaining()) m_failed = true;
        if (m_failed) return {};
        m_position += count;
        return m_bytes.subspan(m_position - count, count);
    }

    void skip(std::size_t count) { take(count); }

    void seek(std::size_t position) {
        if (position > m_bytes.size()) m_failed = true;
        if (!m_failed) m_position = position;
    }

private:
    ByteView m_bytes;
    std::size_t m_position = 0;
    bool m_failed = false;
};

}  // namespace platform
