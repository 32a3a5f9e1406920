/*
 * Holds a four-part version number that can be compared, built at compile time and changed part by
 * part. The setters share one private helper and return the object, so calls can be chained. Two
 * named versions and the library's current one are constants built on it.
 */
#pragma once

#include <compare>
#include <cstdint>

/// A version of the library and of its filed layout, ordered by major, minor, corrective and
/// schema number in turn.
class KxGeLibVersion {
public:
    constexpr KxGeLibVersion() = default;
    constexpr KxGeLibVersion(uint8_t major, uint8_t minor, uint8_t corrective, uint8_t schema)
        : m_major(major), m_minor(minor), m_corrective(corrective), m_schema(schema) {}

    constexpr uint8_t majorVersion() const { return m_major; }
    constexpr uint8_t minorVersion() const { return m_minor; }
    constexpr uint8_t correctiveVersion() const { return m_corrective; }
    constexpr uint8_t schemaVersion() const { return m_schema; }

    KxGeLibVersion& setMajorVersion(uint8_t number) { return assign(m_major, number); }
    KxGeLibVersion& setMinorVersion(uint8_t number) { return assign(m_minor, number); }
    KxGeLibVersion& setCorrectiveVersion(uint8_t number) { return assign(m_corrective, number); }
    KxGeLibVersion& setSchemaVersion(uint8_t number) { return assign(m_schema, number); }

    constexpr auto operator<=>(const KxGeLibVersion&) const = default;

    static const KxGeLibVersion kRelease0_95;
    static const KxGeLibVersion kReleaseSke;

private:
    KxGeLibVersion& assign(uint8_t& field, uint8_t number) {
        field = number;
        return *this;
    }

    // The defaulted comparison follows the order of declaration, so these four must not be
    // rearranged: {1, 0, 1, 0} ranks above {1, 0, 0, 9}.
    uint8_t m_major = 1;
    uint8_t m_minor = 0;
    uint8_t m_corrective = 0;
    uint8_t m_schema = 0;
};

// Defined outside the class because the type is still incomplete inside it. With all parts 0, no
// version ranks below this one.
inline constexpr KxGeLibVersion KxGeLibVersion::kRelease0_95{0, 0, 0, 0};
inline constexpr KxGeLibVersion KxGeLibVersion::kReleaseSke{1, 0, 0, 0};

namespace KxGe {
inline constexpr KxGeLibVersion gLibVersion = KxGeLibVersion::kReleaseSke;
}
