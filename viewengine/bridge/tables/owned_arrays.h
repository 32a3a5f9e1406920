#pragma once

#include <algorithm>
#include <bit>
#include <span>

#include "viewengine/model/allocation.h"

// The arrays of linetypes and multiline styles. Their room is their count, rounded up to a power
// of two, so the records need not keep it.

namespace tarvos {

/// False, with nothing changed, when memory fails.
template <class T>
bool appendItem(T*& items, int32_t& count, T item) {
    const auto size = static_cast<uint32_t>(count);
    if (size == 0 || std::has_single_bit(size)) {
        void* grown = globalMemRealloc(items, std::bit_ceil(size + 1) * sizeof(T));
        if (!grown) return false;
        items = static_cast<T*>(grown);
    }
    items[count++] = item;
    return true;
}

/// Gives a record that was copied an array of its own. False, with none, when memory fails.
template <class T>
bool unshareItems(T*& items, int32_t& count) {
    const std::span shared(items, items ? count : 0);
    items = shared.empty() ? nullptr : allocateArray<T>(std::bit_ceil(shared.size()));
    count = items ? count : 0;
    if (items) std::ranges::copy(shared, items);
    return items || shared.empty();
}

}  // namespace tarvos
