/*
 * Allocates buffers and strings with malloc and strdup and releases them with free, so they must
 * not go to delete.
 */
#include "database/include/memory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

Ozra::ErrorStatus newBuffer(char*& buffer, int size) {
    // Size 0 still asks for one byte, so null means failure.
    buffer = size < 0 ? nullptr : static_cast<char*>(std::malloc(std::max(size, 1)));
    return buffer ? Ozra::eOk : Ozra::eOutOfMemory;
}

Ozra::ErrorStatus newKxDbBuffer(char*& buffer, int size) {
    return newBuffer(buffer, size);
}

Ozra::ErrorStatus newString(const char* text, char*& copy) {
    copy = text ? strdup(text) : nullptr;
    // A null text is no error: it gives a null copy.
    return copy || !text ? Ozra::eOk : Ozra::eOutOfMemory;
}

Ozra::ErrorStatus newKxDbString(const char* text, char*& copy) {
    return newString(text, copy);
}

Ozra::ErrorStatus updString(const char* text, char*& copy) {
    // Holds the old text while copying, so text may be that same string.
    const KxDbOwnedText old(copy);
    return newString(text, copy);
}

void delString(char*& text) {
    std::free(text);
    text = nullptr;
}

Ozra::ErrorStatus freeKxDbBuffer(void* buffer) {
    std::free(buffer);
    return Ozra::eOk;
}

Ozra::ErrorStatus freeKxDbString(char*& text) {
    return freeKxDbBuffer(text);
}
