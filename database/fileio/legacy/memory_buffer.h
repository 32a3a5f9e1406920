#pragma once

// Bytes that are appended at the end, and read from the start or popped from the end.

#include <cstring>

#include "platform/system/bytes.h"

struct KxDbMemBuf {
    platform::Bytes bytes;
    size_t readPosition = 0;
    size_t growStep = 1;
};

inline void kxdbMemBufFree(KxDbMemBuf& buffer) {
    buffer = KxDbMemBuf();
}

inline void kxdbMemBufInit(KxDbMemBuf& buffer, size_t size, size_t growStep) {
    kxdbMemBufFree(buffer);
    buffer.bytes.reserve(size);
    buffer.growStep = growStep;
}

inline void kxdbMemBufGrow(KxDbMemBuf& buffer) {
    buffer.bytes.reserve(buffer.bytes.capacity() + buffer.growStep);
}

inline void kxdbMemBufRewind(KxDbMemBuf& buffer) {
    buffer.readPosition = 0;
}

inline void kxdbMemBufAppend(KxDbMemBuf& buffer, const void* source, size_t count) {
    const auto* first = static_cast<const uint8_t*>(source);
    buffer.bytes.insert(buffer.bytes.end(), first, first + count);
}

// These two answer 0; or 1, with nothing changed, when there are not that many bytes.

inline int kxdbMemBufRead(KxDbMemBuf& buffer, void* destination, size_t count) {
    if (buffer.readPosition + count > buffer.bytes.size()) return 1;
    std::memcpy(destination, buffer.bytes.data() + buffer.readPosition, count);
    buffer.readPosition += count;
    return 0;
}

inline int kxdbMemBufPop(KxDbMemBuf& buffer, void* destination, size_t count) {
    if (count > buffer.bytes.size()) return 1;
    const size_t rest = buffer.bytes.size() - count;
    std::memcpy(destination, buffer.bytes.data() + rest, count);
    buffer.bytes.resize(rest);
    return 0;
}
