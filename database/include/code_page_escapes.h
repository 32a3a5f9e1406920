#pragma once

// Drawing text is 8-bit. What its code page cannot hold is written as a Unicode escape (CIF),
// \U+XXXX, or as a multibyte escape (MIF), \M+nXXXX, where n names an East Asian code page.

#include <cstdint>

inline constexpr int kCifLength = 7;
inline constexpr int kMifLength = 8;

/// As a length: up to and including the terminator.
inline constexpr int kUpToTerminator = -1;

/// As code pages: the system's own.
inline constexpr unsigned kSystemAnsiPage = 0;
inline constexpr unsigned kSystemOemPage = 1;

/// Why the last conversion answered 0.
enum KxConversionError {
    kNoConversionError = 0,
    kInvalidParameter = 87,
    kInsufficientBuffer = 122,
    kCodePageNotAvailable = 1001,
    kInvalidFlags = 1004,
    kNoUnicodeTranslation = 1113,
};

KxConversionError kxdbLastConversionError();

/// Whether the text begins with such an escape. The results may be null.
bool getCIF(const char* text, char16_t* code);
bool getMIF(const char* text, int* page, std::uint16_t* code);

/// Whether a whole escape lies within the text.
bool hasCIF(const char* text, int length = kUpToTerminator);
bool hasMIF(const char* text, int length = kUpToTerminator);

/// The number of characters, an escape counting as one.
unsigned mbCIFstrlen(const char* text);

/// The code page that the digit of a multibyte escape names, or 0.
unsigned kxdbMifCodePage(int page);
/// The digit that names a code page there, or 0.
int kxdbMifPageDigit(unsigned codePage);

// The conversions answer the number of units written, with the terminator if the input's length
// included one, and 0 on failure. An output size of 0 asks for that number alone.

/// Wide to 8-bit text, with Unicode escapes.
int WideCharToMultiByteCIF(unsigned codePage, unsigned flags, const char16_t* text, int length,
                           char* output, int outputSize);
/// The same, but with multibyte escapes where one of their pages holds the character.
int WideCharToMultiByteMIF(unsigned codePage, unsigned flags, const char16_t* text, int length,
                           char* output, int outputSize);
/// 8-bit text with escapes of either kind to wide text.
int MultiByteCIFToWideChar(unsigned codePage, unsigned flags, const char* text, int length,
                           char16_t* output, int outputSize);
/// Text of an East Asian code page to ASCII with multibyte escapes.
int MultiByteToMIFString(unsigned codePage, unsigned flags, const char* text, int length,
                         char* output, int outputSize);
