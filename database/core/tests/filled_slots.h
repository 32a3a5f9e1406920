#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace test {

/// A slot in use, filled with a byte of its own, so that an overlap with another shows.
struct Filled {
    std::byte* memory;
    std::size_t size;
    std::byte mark;
};

inline Filled fill(void* memory, std::size_t size, std::size_t serial) {
    const auto mark = static_cast<std::byte>(serial % 251 + 1);
    std::memset(memory, std::to_integer<int>(mark), size);
    return {static_cast<std::byte*>(memory), size, mark};
}

inline bool isIntact(const Filled& slot) {
    return std::all_of(slot.memory, slot.memory + slot.size,
                       [&](std::byte value) { return value == slot.mark; });
}

}  // namespace test
