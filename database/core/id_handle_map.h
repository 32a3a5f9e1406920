#pragma once

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "database/include/handle.h"
#include "database/include/object_id.h"

/// A set of elements that carry their own key, in the member `kKey`.
template <class Element, auto kKey>
class KxDbTreeHashTable {
public:
    using Key = std::remove_cvref_t<decltype(std::declval<Element>().*kKey)>;

    /// The table grows beyond the buckets that it starts with.
    explicit KxDbTreeHashTable(size_t bucketCount = 1) : m_elements(bucketCount) {}

    size_t count() const { return m_elements.size(); }

    /// Answers eDuplicateKey, and keeps the element that it has, when the key is taken.
    Ozra::ErrorStatus insert(const Element& element) {
        return m_elements.emplace(element.*kKey, element).second ? Ozra::eOk : Ozra::eDuplicateKey;
    }

    /// Replaces `element` by the stored one of the same key, if there is one.
    bool find(Element& element) const {
        const auto found = m_elements.find(element.*kKey);
        if (found != m_elements.end()) element = found->second;
        return found != m_elements.end();
    }

    bool remove(const Key& key) { return m_elements.erase(key) > 0; }
    void clear() { m_elements.clear(); }

    /// Calls `visit` with each element in ascending order, up to the first failure that it answers.
    template <class Visit>
    Ozra::ErrorStatus forEach(Visit visit) const {
        std::vector<Element> ordered;
        ordered.reserve(count());
        for (const auto& [key, element] : m_elements) ordered.push_back(element);
        std::sort(ordered.begin(), ordered.end());
        for (const Element& element : ordered) {
            const Ozra::ErrorStatus status = visit(element);
            if (status != Ozra::eOk) return status;
        }
        return Ozra::eOk;
    }

private:
    std::unordered_map<Key, Element> m_elements;
};

/// An entity, and the handle by which it is sorted for drawing.
struct KxDbIdHandlePair {
    KxDbObjectId id;
    KxDbHandle handle;

    /// By the entity's own handle, so that every run files the pairs in the same order.
    bool operator<(const KxDbIdHandlePair& other) const { return id.handle() < other.id.handle(); }
};

using KxDbIdHandleMap = KxDbTreeHashTable<KxDbIdHandlePair, &KxDbIdHandlePair::id>;
