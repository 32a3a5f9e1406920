#pragma once

// Handles in their eight-byte form, the most significant byte first, and keywords.

#include <cstdint>
#include <cstring>
#include <span>

#include "database/include/handle.h"

using KxDbHandle8 = uint8_t[KxDbHandle::kMaxBytes];

inline void kxdbCopyReal(void* destination, const void* source) {
    std::memcpy(destination, source, sizeof(double));
}

void kxdbClearHandle8(KxDbHandle8 handle);
/// -1, 0 or 1.
int kxdbCompareHandle8(const KxDbHandle8 first, const KxDbHandle8 second);
bool kxdbIsNullHandle8(const KxDbHandle8 handle);
/// `text` must hold KxDbHandle::kTextSize bytes.
void kxdbHandleToHex(const KxDbHandle8 handle, char* text);

/// Reads up to 16 hexadecimal digits after any blanks; none give the null handle. False for any
/// other text, and the handle then holds the digits before the fault.
bool kxdbHexToHandle(const char* text, KxDbHandle& handle);
bool kxdbHexToHandle(const char* text, KxDbHandle8 handle);

/// Whether a pattern name, with or without a style after a comma, stands for plain lines.
bool kxdbIsUserHatchPattern(const char* name);

/// The place, from 1, of the keyword that equals the text; 0 for none. With `allowPrefix`, else
/// that of the first keyword which begins with the text, negative if there are others.
/// Lower-case letters at the start of a keyword do not count.
int kxdbMatchKeyword(const char* text, std::span<const char* const> keywords, bool allowPrefix);
