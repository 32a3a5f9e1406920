#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <new>

#include "viewengine/include/memory.h"

namespace tarvos {

/// Gives a record an array of its own with the converted values. Throws when memory fails.
template <class T, class Values, class Convert = std::identity>
void setRecordArray(T*& array, int32_t& count, const Values& values, Convert convert = {}) {
    const auto size = std::distance(values.begin(), values.end());
    if (size == 0) return;
    array = static_cast<T*>(globalMemAlloc(size * sizeof(T)));
    if (!array) throw std::bad_alloc();
    std::transform(values.begin(), values.end(), array, convert);
    count = static_cast<int32_t>(size);
}

}  // namespace tarvos
