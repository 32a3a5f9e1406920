/*
 * Provides a small real vector for the numeric kernel, with helpers that return scaled copies, and
 * a plain integer array. The vector's length alone decides whether its elements are in the inline
 * array or on the heap, and data() is the one place that makes this choice, so iteration, indexing
 * and arithmetic all follow it. Pointers and iterators therefore do not outlast a change of
 * length.
 */
#pragma once

#include <array>
#include <initializer_list>

#include "geometry/foundation/allocation.h"

/// Below this, the kernel takes a number for zero.
inline constexpr double kNmTolerance = 1e-12;

/// A dense vector of reals. Up to four elements need no heap. An operation with a second vector
/// reads as many of its elements as this one has.
class NmVector {
public:
    NmVector() = default;
    explicit NmVector(int length, double value = 0) { setLength(length, value); }
    NmVector(int length, const double* source) { set(length, source); }
    // Braces choose this constructor: NmVector{3} holds the single element 3, while NmVector(3)
    // holds three zeros.
    NmVector(std::initializer_list<double> values) {
        set(static_cast<int>(values.size()), values.begin());
    }
    // Declaring the copies leaves the class without implicit moves. A memberwise move could empty
    // m_heap yet leave m_length above kInlineLength, and data() would then point at nothing
    // usable.
    NmVector(const NmVector&) = default;
    NmVector& operator=(const NmVector&) = default;

    int length() const { return m_length; }
    double* data() { return m_length <= kInlineLength ? m_inline.data() : m_heap.data(); }
    const double* data() const {
        return m_length <= kInlineLength ? m_inline.data() : m_heap.data();
    }
    double* begin() { return data(); }
    double* end() { return data() + m_length; }
    const double* begin() const { return data(); }
    const double* end() const { return data() + m_length; }
    // The index is not checked and must lie from 0 to length() - 1.
    double& operator[](int index) { return data()[index]; }
    double operator[](int index) const { return data()[index]; }

    NmVector& copyFrom(const NmVector& other) { return *this = other; }
    void setAll(double value);
    void setLength(int length, double value = 0);
    void set(int length, const double* source);
    /// Keeps the leading elements.
    void resize(int length);
    void append(double value);

    void negate() { *this *= -1; }
    NmVector& operator+=(const NmVector& other);
    NmVector& operator-=(const NmVector& other);
    NmVector& operator*=(double factor);
    NmVector& operator/=(double divisor);
    NmVector operator+(const NmVector& other) const { return NmVector(*this) += other; }
    NmVector operator-(const NmVector& other) const { return NmVector(*this) -= other; }
    double dot(const NmVector& other) const;

    void apply(double (*function)(double));
    NmVector mapped(double (*function)(double)) const;
    bool allAtLeast(double bound) const;
    /// 0 for an empty vector.
    double maxAbs() const;

private:
    static constexpr int kInlineLength = 4;

    // Must change together with the storage: up to kInlineLength the elements are in m_inline,
    // beyond it all of them are in m_heap.
    int m_length = 0;
    std::array<double, kInlineLength> m_inline = {};
    KxGeList<double> m_heap;
};

// Takes the vector by value, so the caller's own stays unchanged.
inline NmVector nmScaleVector(double factor, NmVector vector) {
    return vector *= factor;
}
inline NmVector nmNegated(const NmVector& vector) {
    return nmScaleVector(-1, vector);
}

class NmIntArray {
public:
    // A negative length counts as 0.
    explicit NmIntArray(int length = 0, int value = 0) : m_values(length > 0 ? length : 0, value) {}

    int length() const { return static_cast<int>(m_values.size()); }
    int& operator[](int index) { return m_values[index]; }
    int operator[](int index) const { return m_values[index]; }
    void setAll(int value) { m_values.assign(m_values.size(), value); }
    /// All elements are 0 afterwards.
    void setLength(int length) { *this = NmIntArray(length); }

private:
    KxGeList<int> m_values;
};
