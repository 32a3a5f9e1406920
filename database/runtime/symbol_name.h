#pragma once

// The rules for the names of symbol-table records.

inline constexpr int kMaxSymbolNameLength = 31;
/// Holds the longest name even if each of its characters is an escape.
inline constexpr int kSymbolNameBufferSize = 249;

/// Letters, digits, '$', '_' and '-', plain or escaped. With `allowBar` also the '|' that joins
/// the name of an external reference to the name of one of its records.
bool validSymbolName(const char* name, bool allowBar);

/// Whether the name has at most (size - 1) / 8 characters.
bool nameFitsLimit(int size, const char* name);

/// Copies as much of a name as fits that limit into a buffer of `size` bytes.
char* copyFittingName(char* destination, const char* source, int size);

/// Whether the name is exactly "STANDARD".
bool kxdbIsStandardName(const char* name);
