#pragma once

#include <cstdlib>
#include <memory>

#include "geometry/foundation/error_status.h"

// Strings and buffers that cross the library's interface. All of them come from one heap, so any
// of the freeing functions takes what any of the allocating ones gave. The allocating functions
// answer eOutOfMemory, and leave a null pointer, when there is no room.

inline void* kxdbAlloc(size_t size) {
    return std::malloc(size);
}
inline void kxdbFree(void* memory) {
    std::free(memory);
}
inline void* kxdbStringAlloc(size_t size) {
    return kxdbAlloc(size);
}
inline void kxdbStringFree(void* memory) {
    kxdbFree(memory);
}

Ozra::ErrorStatus newBuffer(char*& buffer, int size);
Ozra::ErrorStatus newKxDbBuffer(char*& buffer, int size);

/// Copies a text. A null text gives a null copy.
Ozra::ErrorStatus newString(const char* text, char*& copy);
Ozra::ErrorStatus newKxDbString(const char* text, char*& copy);

/// Replaces a string by a copy of `text`, which may lie within that string.
Ozra::ErrorStatus updString(const char* text, char*& copy);

/// Frees a string and nulls the pointer.
void delString(char*& text);

/// These free without touching the caller's pointer.
Ozra::ErrorStatus freeKxDbBuffer(void* buffer);
Ozra::ErrorStatus freeKxDbString(char*& text);

struct KxDbBufferDeleter {
    void operator()(void* buffer) const { freeKxDbBuffer(buffer); }
};

/// Owns a string or buffer that the library handed out.
using KxDbOwnedText = std::unique_ptr<char, KxDbBufferDeleter>;
