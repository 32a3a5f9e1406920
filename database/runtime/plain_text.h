#pragma once

// Zero-terminated texts in the system's code page.

#include <cstddef>
#include <cstdint>
#include <string>

/// -1, 0 or 1 as the first text sorts before, with or after the second, whatever their case.
int kxdbStrICmp(const char* left, const char* right);

void kxdbToUpper(char* text);

/// The destination must hold both texts. Answers 0.
int kxdbConcat(char* destination, const char* first, const char* second);

/// Copies at most `count` characters and a terminator. A null text is an empty one.
char* kxdbStrNCopy(char* destination, const char* text, size_t count);

/// A block of zeros for the caller to `free`, of one byte at least; null when there is no room.
void* kxdbAllocZero(size_t size);

/// Puts a copy of the text, or null for null, in the holder, in place of the heap text there.
char* kxdbAssignText(const char* text, char** holder);
void kxdbFreeText(char** holder);

/// Replaces "%%127", "%%128" and "%%129" by "%%d", "%%p" and "%%c".
void kxdbConvertOldPercentCodes(char* text);
void kxdbConvertOldPercentCodes(std::string& text);

enum KxMbcsCharKind {
    kSingleByteChar = 0,
    kLoneLeadByte = 1,
    kLeadByteWithBadTrail = 2,
    kDoubleByteChar = 3,
};

/// What a code is that has one byte, or a first byte times 256 plus a second.
KxMbcsCharKind kxdbMbcsCharKind(uint16_t code);
