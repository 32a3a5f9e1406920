#pragma once

// The library's own printf and scanf. They ignore the locale, and differ from the C library's:
//
//   %x           writes upper-case digits; %b writes binary
//   %.2d         puts a point before the last two digits
//   %e           writes 1.234500E+003; %g chooses between that and %f, and keeps trailing zeros
//   %q0, %q*     write a distance or an angle in drawing units (see kxdbFormatReal)
//   %ld, %D      take a `long`
//
// Reals have at most 16 significant digits, and halves round away from zero.

#include <cstdarg>
#include <string>

/// Takes a piece of output. Answers 0, or -1 to stop.
using KxFormatOutput = int (*)(void* userData, const char* text, int length);

/// Answers the number of characters written, or -1 if `output` stopped it.
int fmtout(KxFormatOutput output, void* userData, const char* format, va_list arguments);

/// To standard output.
int kxdbPrintf(const char* format, ...);
int kxdbPutChar(int character);

/// Into a buffer that must be large enough. kxdbFormat is safe for texts of any length.
int kxdbSprintf(char* buffer, const char* format, ...);
int kxdbVsprintf(char* buffer, const char* format, va_list arguments);

std::string kxdbFormat(const char* format, ...);
std::string kxdbVformat(const char* format, va_list arguments);

/// The digits of `value` in a base from 2 to 36; a negative base asks for a sign, where a
/// positive one takes the value as unsigned. The buffer must hold 34 characters.
char* kxdbIntToText(int value, char* buffer, int base);

/// Answers the number of assignments, or -1 if the text held nothing but white space.
int kxdbSscanf(const char* text, const char* format, ...);

/// Reads a real as kxdbSscanf does, and moves the cursor past it. False if there is none.
bool kxdbScanReal(const char*& cursor, double& value);
