#include "graphics/core/foundation/counted.h"

#include <new>

namespace {

/// Stands before each object. A member would not do: the compiler may drop what is stored in an
/// object before its constructor runs.
struct alignas(std::max_align_t) Size_Header {
    std::size_t size;
};

}  // namespace

void* VL_Object::operator new(std::size_t size) {
    auto* header = new (::operator new(sizeof(Size_Header) + size)) Size_Header{size};
    return header + 1;
}

void VL_Object::operator delete(void* block) {
    if (block) ::operator delete(static_cast<Size_Header*>(block) - 1);
}

int VL_Object::object_size() const {
    const auto* after_header = static_cast<const Size_Header*>(dynamic_cast<const void*>(this));
    return static_cast<int>(after_header[-1].size);
}

void VL_Counted::destroy() const {
    delete this;
}
