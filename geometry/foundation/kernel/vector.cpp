/*
 * Implements the storage changes and elementwise arithmetic of a vector that lives in an inline
 * array while short and on the heap when longer. Every change of length goes through resize, which
 * moves the elements between the two places; the arithmetic then works on plain pointer ranges.
 */
#include "geometry/foundation/kernel/vector.h"

#include <algorithm>
#include <cmath>
#include <numeric>

void NmVector::setAll(double value) {
    std::fill(begin(), end(), value);
}

void NmVector::setLength(int length, double value) {
    resize(length);
    setAll(value);
}

void NmVector::set(int length, const double* source) {
    resize(length);
    std::copy_n(source, m_length, data());
}

void NmVector::resize(int length) {
    length = std::max(length, 0);
    if (length > kInlineLength) {
        // The copy must come before m_length changes, because begin() and end() choose the storage
        // by it. Going from 4 to 5 elements moves the four to the heap first.
        if (m_length <= kInlineLength) m_heap.assign(begin(), end());
        m_heap.resize(length);
    } else if (m_length > kInlineLength) {
        std::copy_n(m_heap.begin(), length, m_inline.begin());
        m_heap = KxGeList<double>();
    }
    // Elements gained inside the inline array are not cleared: going from 3 to 1 and back to 3
    // shows the old values again.
    m_length = length;
}

void NmVector::append(double value) {
    resize(m_length + 1);
    (*this)[m_length - 1] = value;
}

NmVector& NmVector::operator+=(const NmVector& other) {
    std::transform(begin(), end(), other.begin(), begin(), std::plus());
    return *this;
}

NmVector& NmVector::operator-=(const NmVector& other) {
    std::transform(begin(), end(), other.begin(), begin(), std::minus());
    return *this;
}

NmVector& NmVector::operator*=(double factor) {
    for (double& element : *this) element *= factor;
    return *this;
}

NmVector& NmVector::operator/=(double divisor) {
    for (double& element : *this) element /= divisor;
    return *this;
}

double NmVector::dot(const NmVector& other) const {
    return std::inner_product(begin(), end(), other.begin(), 0.0);
}

void NmVector::apply(double (*function)(double)) {
    std::transform(begin(), end(), begin(), function);
}

NmVector NmVector::mapped(double (*function)(double)) const {
    NmVector result = *this;
    result.apply(function);
    return result;
}

bool NmVector::allAtLeast(double bound) const {
    // A NaN element passes, since it does not compare less than the bound.
    return std::none_of(begin(), end(), [=](double element) { return element < bound; });
}

double NmVector::maxAbs() const {
    double largest = 0;
    // With this argument order std::max keeps largest when the element is NaN.
    for (const double element : *this) largest = std::max(largest, std::abs(element));
    return largest;
}
