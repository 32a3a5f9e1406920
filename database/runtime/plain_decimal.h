#pragma once

// The quick way to the numbers that text files hold nearly always.

/// Reads the number with which [first, last) starts when it has the plainest form: an optional
/// minus, at most 15 digits with at most one decimal point among them, and no exponent. Such a
/// number is an integer that a double holds exactly, divided by a power of ten that a double holds
/// exactly, and the one division rounds it as `std::from_chars` rounds it: the value is the same
/// to the last bit. What follows the number is not looked at, except that an exponent after it
/// makes another form.
/// Answers where the number ends; null, leaving `value` as it was, for any other form, which
/// `std::from_chars` reads.
const char* kxReadPlainDecimal(const char* first, const char* last, double& value);
