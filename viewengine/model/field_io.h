#pragma once

// A reader and a writer with the same operations, so that one function template states a stored
// layout for both directions.

#include <algorithm>

#include "platform/system/bytes.h"
#include "viewengine/include/linear_algebra.h"
#include "viewengine/model/fixed_text.h"

namespace tarvos {

class FieldReader : public platform::ByteReader {
public:
    static constexpr bool kReading = true;

    using ByteReader::ByteReader;

    template <platform::Field T>
    void field(T& value) {
        value = read<T>();
    }
    void field(Vec2& point) { fields(point.x, point.y); }
    void field(Vec3& point) { fields(point.x, point.y, point.z); }

    template <class... T>
    void fields(T&... values) {
        (field(values), ...);
    }

    /// A field that is narrower in the file than in memory.
    template <platform::Field Stored, class T>
    void storedAs(T& value) {
        value = read<Stored>();
    }

    /// A value that is always written, and never looked at.
    template <platform::Field T>
    void constant(T) {
        skip(sizeof(T));
    }

    template <std::size_t N>
    void paddedText(char (&text)[N], std::size_t width = N) {
        const std::string_view stored = platform::asText(take(width));
        setText(text, stored.substr(0, stored.find('\0')));
    }
};

class FieldWriter {
public:
    static constexpr bool kReading = false;

    platform::Bytes bytes;

    template <platform::Field T>
    void field(T value) {
        platform::appendLittle(bytes, value);
    }
    void field(const Vec2& point) { fields(point.x, point.y); }
    void field(const Vec3& point) { fields(point.x, point.y, point.z); }
    void field(platform::ByteView run) { bytes.insert(bytes.end(), run.begin(), run.end()); }

    template <class... T>
    void fields(const T&... values) {
        (field(values), ...);
    }

    template <platform::Field Stored, class T>
    void storedAs(T value) {
        field(static_cast<Stored>(value));
    }

    template <platform::Field T>
    void constant(T value) {
        field(value);
    }

    template <std::size_t N>
    void paddedText(const char (&text)[N], std::size_t width = N) {
        const std::size_t end = bytes.size() + width;
        field(platform::asBytes(textOf(text)));
        bytes.resize(end);
    }
};

}  // namespace tarvos
