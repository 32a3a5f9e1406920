#pragma once

#include <cstddef>
#include <new>

namespace Zarn {

/// The heap of preview bitmaps, whichever library makes or frees them.
class ZarnAllocator {
public:
    static void* operator new(std::size_t size) { return ::operator new(size); }
    static void operator delete(void* memory) { ::operator delete(memory); }
};

}  // namespace Zarn
