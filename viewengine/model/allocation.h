#pragma once

#include <new>
#include <type_traits>

#include "viewengine/include/memory.h"

namespace tarvos {

/// A zero-filled array for a record to own; null when memory fails.
template <class T>
T* allocateArray(std::size_t count) {
    return static_cast<T*>(globalMemAlloc(count * sizeof(T)));
}

/// Runs `work`, and answers `failure` if memory runs out: no exception may reach a C caller.
template <class Work>
auto unlessOutOfMemory(std::invoke_result_t<Work> failure, Work work) {
    try {
        return work();
    } catch (const std::bad_alloc&) {
        return failure;
    }
}

}  // namespace tarvos
