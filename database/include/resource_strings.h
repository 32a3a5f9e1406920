#pragma once

// The library's numbered strings, whose source is data/strings/. A missing one is empty.

struct KxResourceLibrary;

/// The string itself, valid for the life of the library.
const char* kxdbString(int id);

/// A copy of at most 511 characters, which the next call overwrites.
const char* get_rc_str_static(int id);
/// A copy of at most 255 characters, which the next call overwrites.
const char* get_rc_str_short(int id);
/// A copy for the caller to `free`.
char* get_rc_str_dynamic(int id);

/// The first character of the string.
char kxdbMessageChar(int id);

/// The strings as one resource; null before start-up and after shut-down.
const KxResourceLibrary* kxdbHResourceHandle();

/// Copies a string, cut to `capacity` with its terminator, and answers its length. For a missing
/// one it copies `defaultText` and answers that length plus one, or 0 if that is null too.
int kxdbLoadText(int id, const char* defaultText, char* destination, int capacity,
                 const KxResourceLibrary* library);
