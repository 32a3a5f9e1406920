#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <new>
#include <type_traits>
#include <utility>

#include "geometry/foundation/point2d.h"
#include "geometry/foundation/point3d.h"

/// A growable array of plain values, in memory from the context's allocation hook. Indices are
/// not checked. Elements are found with their own `==`, so points and vectors within gTol.
///
/// The physical length follows the fixed-increment rule, because it is filed with the array; the
/// real storage behind it doubles, so appending takes constant time on average.
///
/// When memory runs out, the constructors, assignment and setPhysicalLength leave the array empty;
/// the operations that add elements throw std::bad_alloc.
template <class T>
class KxGeArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    static constexpr int kDefaultGrowLength = 8;

    KxGeArray() = default;
    explicit KxGeArray(int physicalLength, int growLength = kDefaultGrowLength)
        : m_growLength(growLength) {
        setPhysicalLength(physicalLength);
    }
    KxGeArray(std::initializer_list<T> values) {
        setLogicalLength(static_cast<int>(values.size()));
        std::ranges::copy(values, m_data);
    }
    KxGeArray(const KxGeArray& other) : KxGeArray(other.m_physicalLength, other.m_growLength) {
        if (m_data) *this = other;
    }
    KxGeArray(KxGeArray&& other) noexcept
        : m_data(std::exchange(other.m_data, nullptr)),
          m_physicalLength(std::exchange(other.m_physicalLength, 0)),
          m_length(std::exchange(other.m_length, 0)),
          m_growLength(other.m_growLength),
          m_capacity(std::exchange(other.m_capacity, 0)) {}
    ~KxGeArray() { KxGeContext::gFreeMem(m_data); }

    /// Keeps this array's grow length, and its storage when that has room.
    KxGeArray& operator=(const KxGeArray& other) {
        if (this == &other) return *this;
        m_length = 0;
        if (m_physicalLength < other.m_length) setPhysicalLength(other.m_length);
        m_length = std::min(other.m_length, m_physicalLength);
        std::copy_n(other.m_data, m_length, m_data);
        return *this;
    }

    int length() const { return m_length; }
    int logicalLength() const { return m_length; }
    int physicalLength() const { return m_physicalLength; }
    int growLength() const { return m_growLength; }
    bool isEmpty() const { return m_length == 0; }

    T* asArrayPtr() { return m_data; }
    const T* asArrayPtr() const { return m_data; }
    T* begin() { return m_data; }
    T* end() { return m_data + m_length; }
    const T* begin() const { return m_data; }
    const T* end() const { return m_data + m_length; }

    T& operator[](int index) { return m_data[index]; }
    const T& operator[](int index) const { return m_data[index]; }
    T at(int index) const { return m_data[index]; }
    T& first() { return m_data[0]; }
    const T& first() const { return m_data[0]; }
    T& last() { return m_data[m_length - 1]; }
    const T& last() const { return m_data[m_length - 1]; }

    KxGeArray& setAt(int index, T value) {
        m_data[index] = value;
        return *this;
    }
    KxGeArray& setAll(T value) {
        std::fill(begin(), end(), value);
        return *this;
    }

    /// Answers the index of the new element.
    int append(T value) {
        makeRoomForOne();
        m_data[m_length] = value;
        return m_length++;
    }
    /// A template only so that `append({x, y, z})` always means one element.
    template <class = void>
    KxGeArray& append(const KxGeArray& other) {
        const int count = other.m_length;
        growTo(int64_t{m_length} + count);
        std::copy_n(other.m_data, count, end());
        m_length += count;
        return *this;
    }
    KxGeArray& insertAt(int index, T value) {
        makeRoomForOne();
        std::copy_backward(begin() + index, end(), end() + 1);
        ++m_length;
        return setAt(index, value);
    }

    KxGeArray& removeAt(int index) { return removeSubArray(index, index); }
    KxGeArray& removeFirst() { return removeAt(0); }
    KxGeArray& removeLast() { return removeAt(m_length - 1); }
    /// Both ends are included; the second may lie beyond the array.
    KxGeArray& removeSubArray(int from, int to) {
        if (to >= m_length - 1) return setLogicalLength(from);
        std::copy(begin() + to + 1, end(), begin() + from);
        m_length -= to - from + 1;
        return *this;
    }

    /// Leaves `index` alone when there is no such element.
    bool find(const T& value, int& index, int start = 0) const {
        for (int i = start; i < m_length; ++i) {
            if (m_data[i] == value) {
                index = i;
                return true;
            }
        }
        return false;
    }
    bool contains(const T& value, int start = 0) const {
        int index = 0;
        return find(value, index, start);
    }
    bool remove(const T& value, int start = 0) {
        int index = 0;
        if (!find(value, index, start)) return false;
        removeAt(index);
        return true;
    }

    /// The elements gained have no defined value.
    KxGeArray& setLogicalLength(int length) {
        growTo(length);
        m_length = std::max(length, 0);
        return *this;
    }
    KxGeArray& setPhysicalLength(int length) {
        length = std::max(length, 0);
        if (length == m_physicalLength) return *this;
        T* block = allocate(length);
        m_physicalLength = block ? length : 0;
        m_length = std::min(m_length, m_physicalLength);
        moveInto(block, m_physicalLength);
        return *this;
    }
    KxGeArray& setGrowLength(int length) {
        m_growLength = length;
        return *this;
    }

    KxGeArray& reverse() {
        std::reverse(begin(), end());
        return *this;
    }
    KxGeArray& swap(int i, int j) {
        std::swap(m_data[i], m_data[j]);
        return *this;
    }
    bool operator==(const KxGeArray& other) const {
        return std::equal(begin(), end(), other.begin(), other.end());
    }

protected:
    bool isValid(int index) const { return index >= 0 && index < m_length; }

private:
    static T* allocate(int count) {
        return count > 0 ? static_cast<T*>(KxGeContext::gAllocMem(count * sizeof(T))) : nullptr;
    }
    void moveInto(T* block, int capacity) {
        std::copy_n(m_data, m_length, block);
        KxGeContext::gFreeMem(m_data);
        m_data = block;
        m_capacity = capacity;
    }
    void makeRoomForOne() {
        if (m_length >= m_physicalLength) growTo(int64_t{m_length} + std::max(m_growLength, 1));
    }
    void growTo(int64_t length) {
        if (length <= m_physicalLength) return;
        if (length > INT32_MAX) throw std::bad_alloc();
        if (length > m_capacity) {
            const int capacity =
                static_cast<int>(std::clamp<int64_t>(int64_t{m_capacity} * 2, length, INT32_MAX));
            T* block = allocate(capacity);
            if (!block) throw std::bad_alloc();
            moveInto(block, capacity);
        }
        m_physicalLength = static_cast<int>(length);
    }

    T* m_data = nullptr;
    int32_t m_physicalLength = 0;
    int32_t m_length = 0;
    int32_t m_growLength = kDefaultGrowLength;
    int32_t m_capacity = 0;
};

using KxGeDoubleArray = KxGeArray<double>;
using KxGeIntArray = KxGeArray<int32_t>;
using KxGePoint2dArray = KxGeArray<KxGePoint2d>;
using KxGePoint3dArray = KxGeArray<KxGePoint3d>;
using KxGeVector2dArray = KxGeArray<KxGeVector2d>;
using KxGeVector3dArray = KxGeArray<KxGeVector3d>;
/// Does not own what its pointers point to.
using KxGeVoidPointerArray = KxGeArray<void*>;
