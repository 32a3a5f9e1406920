/*
 * Stores pointers in a small array inside the object and moves them to the heap once they outgrow
 * it. Growth and clearing go through setPhysicalLength(), and entries are reached through data()
 * or begin(), whichever storage is in use. Null entries at the tail do not count as used and are
 * dropped on copying and inserting.
 */
#include "database/solids/inline_ptr_array.h"

#include <algorithm>
#include <utility>

KxDbInlinePtrArray& KxDbInlinePtrArray::operator=(const KxDbInlinePtrArray& other) {
    // Without this test reset() would discard the entries about to be copied.
    if (this == &other) return *this;
    reset(other.usedLength());
    m_length = other.usedLength();
    std::copy_n(other.begin(), m_length, data());
    return *this;
}

int KxDbInlinePtrArray::usedLength() const {
    int used = m_length;
    while (used > 0 && !begin()[used - 1]) --used;
    return used;
}

// Returns the former capacity, which reset() needs. Entries beyond the new one are dropped.
int KxDbInlinePtrArray::setPhysicalLength(int capacity) {
    if (capacity == m_capacity) return m_capacity;

    std::unique_ptr<void*[]> heap;
    std::array<void*, kInlineCount> slots{};
    if (capacity > kInlineCount) heap = std::make_unique<void*[]>(capacity);
    // The old storage must stay in place until this copy is done, as data() still refers to it.
    std::copy_n(data(), std::clamp(capacity, 0, m_length), heap ? heap.get() : slots.data());
    m_heap = std::move(heap);
    m_inline = slots;

    const int rounded = capacity > 0 ? std::max(capacity, kInlineCount) : 0;
    m_length = std::min(m_length, rounded);
    return std::exchange(m_capacity, rounded);
}

void KxDbInlinePtrArray::reserve(int capacity) {
    if (capacity <= m_capacity) return;
    // Room for half as many again keeps repeated appends from moving the entries each time.
    setPhysicalLength(std::max(capacity + capacity / 2, m_capacity + kInlineCount));
}

void KxDbInlinePtrArray::reset(int capacity) {
    const int old = setPhysicalLength(0);
    // A negative capacity empties the array but keeps its former size.
    setPhysicalLength(capacity < 0 ? old : capacity);
}

int KxDbInlinePtrArray::append(void* entry) {
    // The new entry takes the first slot of a null tail: after {a, null, null} it lands at index
    // 1.
    return insertAt(m_length, entry) - 1;
}

int KxDbInlinePtrArray::insertAt(int index, void* entry) {
    m_length = usedLength();
    // Must precede the calls of data() below, since growing can move the entries.
    reserve(m_length + 1);
    index = std::clamp(index, 0, m_length);
    // Copied from the back, because the ranges overlap and the entries move up.
    std::copy_backward(data() + index, data() + m_length, data() + m_length + 1);
    data()[index] = entry;
    return ++m_length;
}

void KxDbInlinePtrArray::removeAt(int index) {
    if (index < 0 || index >= m_length) return;
    std::copy(data() + index + 1, data() + m_length, data() + index);
    // The freed slot is cleared, so that slots past the length stay null.
    data()[--m_length] = nullptr;
}

int KxDbInlinePtrArray::find(const void* entry, int start) const {
    for (int index = std::max(start, 0); index < m_length; ++index) {
        if (begin()[index] == entry) return index;
    }
    return -1;
}
