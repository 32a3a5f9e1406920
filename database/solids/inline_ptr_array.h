#pragma once

#include <array>
#include <memory>

/// A list of pointers that needs no heap for up to four. Null entries at its end count as absent.
/// It does not own what the pointers point to.
class KxDbInlinePtrArray {
public:
    KxDbInlinePtrArray() = default;
    KxDbInlinePtrArray(const KxDbInlinePtrArray& other) { *this = other; }
    KxDbInlinePtrArray& operator=(const KxDbInlinePtrArray& other);

    int length() const { return m_length; }
    /// Up to the last entry that is not null.
    int usedLength() const;
    int physicalLength() const { return m_capacity; }
    void*& operator[](int index) { return data()[index]; }
    void* operator[](int index) const { return begin()[index]; }
    void* const* begin() const { return m_heap ? m_heap.get() : m_inline.data(); }
    void* const* end() const { return begin() + usedLength(); }

    /// Answers the capacity that there was.
    int setPhysicalLength(int capacity);
    void reserve(int capacity);
    /// Empties the array. A capacity of -1 keeps the present one.
    void reset(int capacity = -1);
    /// Answers the index of the new entry.
    int append(void* entry);
    /// Answers the new length.
    int insertAt(int index, void* entry);
    void removeAt(int index);
    /// -1 when there is no such entry.
    int find(const void* entry, int start = 0) const;

private:
    static constexpr int kInlineCount = 4;

    void** data() { return m_heap ? m_heap.get() : m_inline.data(); }

    std::unique_ptr<void*[]> m_heap;
    int m_capacity = 0;
    int m_length = 0;
    std::array<void*, kInlineCount> m_inline{};
};
