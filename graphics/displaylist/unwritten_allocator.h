#pragma once

#include <memory>
#include <new>
#include <utility>

namespace DL {

/// The standard allocator, but for the element that a container makes without a value, which it
/// leaves unwritten: a vector resized for elements about to be written in place writes each once.
/// Only for elements whose default is unset, and only where every element made so is written
/// before it is read.
template <class T>
struct UnwrittenAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UnwrittenAllocator<U>;
    };
    UnwrittenAllocator() = default;
    template <class U>
    UnwrittenAllocator(const UnwrittenAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* place) noexcept {
        ::new (static_cast<void*>(place)) U;
    }
    template <class U, class... Arguments>
    void construct(U* place, Arguments&&... arguments) {
        ::new (static_cast<void*>(place)) U(std::forward<Arguments>(arguments)...);
    }
};

}  // namespace DL
