#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "viewengine/include/memory.h"
#include "viewengine/model/fixed_text.h"

namespace tarvos {

/// A RecArray that knows the type of its records and owns its block.
template <class T>
class Records : public RecArray {
public:
    Records() : RecArray{sizeof(T), 0, 0, nullptr} {}
    Records(Records&& other) noexcept : Records() { std::swap<RecArray>(*this, other); }
    Records& operator=(Records&& other) noexcept {
        std::swap<RecArray>(*this, other);
        return *this;
    }
    ~Records() { recArrayFree(this); }

    int size() const { return static_cast<int>(count); }
    bool has(int index) const { return index >= 0 && index < size(); }

    T* begin() { return static_cast<T*>(data); }
    T* end() { return begin() + count; }
    const T* begin() const { return static_cast<const T*>(data); }
    const T* end() const { return begin() + count; }
    T& operator[](int index) { return begin()[index]; }
    const T& operator[](int index) const { return begin()[index]; }

    /// The new record's index, or -1 when memory fails.
    int append(const T& record) { return recArrayAppend(this, &record); }
};

/// Records with a `name`, which is looked up in constant time. Whoever changes the name of a
/// record in place calls `namesChanged`.
template <class T>
class SymbolTable : public Records<T> {
public:
    /// The first record of that name in any case, or -1.
    int find(std::string_view name) const {
        for (; m_indexed < this->size(); ++m_indexed) {
            m_indexByName.emplace(platform::upperCased(textOf((*this)[m_indexed].name)), m_indexed);
        }
        const auto found = m_indexByName.find(platform::upperCased(name));
        return found == m_indexByName.end() ? -1 : found->second;
    }

    /// Empty for an index outside the table.
    std::string_view nameAt(int index) const {
        return this->has(index) ? textOf((*this)[index].name) : "";
    }

    void namesChanged() {
        m_indexByName.clear();
        m_indexed = 0;
    }

private:
    mutable std::unordered_map<std::string, int> m_indexByName;
    mutable int m_indexed = 0;
};

}  // namespace tarvos
