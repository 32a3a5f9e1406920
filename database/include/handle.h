#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

/// The number that names an object in files. It is unique within a database; zero names nothing.
class KxDbHandle {
public:
    static constexpr int kMaxBytes = 8;
    /// The room that the text form needs, with its terminator.
    static constexpr int kTextSize = 2 * kMaxBytes + 1;

    constexpr KxDbHandle() = default;
    template <std::integral Number>
    constexpr explicit KxDbHandle(Number value) : m_value(static_cast<uint64_t>(value)) {}
    /// Reads up to 16 hexadecimal digits after any blanks. Anything else gives the null handle.
    explicit KxDbHandle(const char* text);
    KxDbHandle& operator=(const char* text) { return *this = KxDbHandle(text); }

    constexpr uint64_t value() const { return m_value; }
    constexpr bool isNull() const { return m_value == 0; }

    /// Upper-case hexadecimal digits without leading zeros.
    std::string text() const;
    /// Writes text() into a buffer of at least kTextSize bytes.
    void getIntoAsciiBuffer(char* buffer) const;
    void print() const;

    /// The significant bytes, most significant first. The null handle has none.
    void getValueBytes(uint8_t* count, uint8_t* bytes) const;
    /// A count above kMaxBytes gives the null handle.
    void setValueBytes(uint8_t count, const uint8_t* bytes);
    /// The old form is all eight bytes, most significant first.
    void copyToOldType(uint8_t bytes[kMaxBytes]) const;
    void copyFromOldType(const uint8_t bytes[kMaxBytes]) { setValueBytes(kMaxBytes, bytes); }

    // Arithmetic wraps around at 64 bits.
    constexpr KxDbHandle operator+(uint64_t offset) const { return KxDbHandle(m_value + offset); }
    constexpr KxDbHandle operator-(uint64_t offset) const { return KxDbHandle(m_value - offset); }
    constexpr KxDbHandle slowOperatorPlus(const KxDbHandle& other) const {
        return *this + other.m_value;
    }
    constexpr KxDbHandle operator-(const KxDbHandle& other) const { return *this - other.m_value; }
    KxDbHandle& operator+=(const KxDbHandle& other) { return *this = slowOperatorPlus(other); }
    KxDbHandle& operator-=(const KxDbHandle& other) { return *this = *this - other; }

    constexpr auto operator<=>(const KxDbHandle&) const = default;

private:
    uint64_t m_value = 0;
};

inline constexpr KxDbHandle kNullHandle;

template <>
struct std::hash<KxDbHandle> {
    size_t operator()(const KxDbHandle& handle) const { return handle.value(); }
};
