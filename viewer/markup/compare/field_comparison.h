#pragma once

// Compares the fields of engine records one by one: numbers by value, doubles bit for bit, texts
// up to their terminators, and lists by their counts. Padding and pointers never count.

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "viewengine/include/tarvos.h"

class SameFields {
public:
    template <class Value>
    SameFields& operator()(const Value& a, const Value& b) {
        m_isSame = m_isSame && equal(a, b);
        return *this;
    }

    /// Texts of a fixed field, which may lack a terminator.
    template <std::size_t size>
    SameFields& operator()(const char (&a)[size], const char (&b)[size]) {
        m_isSame = m_isSame && std::strncmp(a, b, size) == 0;
        return *this;
    }

    template <class Value, std::size_t size>
    SameFields& operator()(const Value (&a)[size], const Value (&b)[size]) {
        for (std::size_t i = 0; i < size; ++i) (*this)(a[i], b[i]);
        return *this;
    }

    /// A text held outside the record; null is the empty text.
    SameFields& text(const char* a, const char* b) {
        m_isSame = m_isSame && std::strcmp(a ? a : "", b ? b : "") == 0;
        return *this;
    }

    /// Two lists of the same count, which both must hold.
    template <class Value>
    SameFields& list(const Value* a, const Value* b, std::int32_t count) {
        if (count <= 0 || !m_isSame) return *this;
        if (!a || !b) {
            m_isSame = false;
            return *this;
        }
        for (std::int32_t i = 0; i < count && m_isSame; ++i) (*this)(a[i], b[i]);
        return *this;
    }

    explicit operator bool() const { return m_isSame; }

private:
    static bool equal(double a, double b) {
        return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
    }
    static bool equal(const Vec2& a, const Vec2& b) { return equal(a.x, b.x) && equal(a.y, b.y); }
    static bool equal(const Vec3& a, const Vec3& b) {
        return equal(a.x, b.x) && equal(a.y, b.y) && equal(a.z, b.z);
    }
    static bool equal(const Rect2& a, const Rect2& b) {
        return equal(a.x0, b.x0) && equal(a.y0, b.y0) && equal(a.x1, b.x1) && equal(a.y1, b.y1);
    }
    template <class Value>
    requires std::is_integral_v<Value>
    static bool equal(Value a, Value b) { return a == b; }

    bool m_isSame = true;
};
