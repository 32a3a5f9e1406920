#pragma once

#include <algorithm>
#include <vector>

/// An array that a set either owns or merely refers to. It reads like a pointer, null when absent.
template <class T>
class VL_Attached_Array {
public:
    VL_Attached_Array() = default;
    /// A copy owns its entries.
    VL_Attached_Array(const VL_Attached_Array& other) {
        if (other.m_entries) own(other.m_count, other.m_entries);
    }
    VL_Attached_Array& operator=(const VL_Attached_Array&) = delete;

    /// The caller keeps the entries alive and unchanged.
    void refer(int count, const T* entries) {
        if (entries && entries == m_owned.data() && count <= owned()) {
            m_count = count;
            return;
        }
        m_owned = std::vector<T>();
        m_entries = entries;
        m_count = count;
    }

    /// Takes a copy of the entries, or zeros for a null source, and answers it.
    T* own(int count, const T* source) {
        std::vector<T> entries(static_cast<std::size_t>(std::max(count, 0)));
        if (source) std::copy_n(source, entries.size(), entries.begin());
        m_owned.swap(entries);
        m_entries = m_owned.data();
        m_count = count;
        return m_owned.data();
    }

    void clear() { refer(0, nullptr); }

    operator const T*() const { return m_entries; }
    const T* get() const { return m_entries; }
    /// The entries, to be filled in; null unless they are owned.
    T* writable() { return m_owned.empty() ? nullptr : m_owned.data(); }
    /// The number of owned entries: 0 for an array that is referred to.
    int owned() const { return static_cast<int>(m_owned.size()); }

private:
    const T* m_entries = nullptr;
    int m_count = 0;
    std::vector<T> m_owned;
};
