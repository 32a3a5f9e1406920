#pragma once

// Reals as fmtout writes them: at most 16 significant digits, halves rounded away from zero, and
// no point without a digit after it. The value must not be negative.

#include <string>

/// "12.50". A value too long for that is written as by kxdbExponentText.
std::string kxdbFixedText(double value, int precision);

/// "1.25E+001".
std::string kxdbExponentText(double value, int precision);

/// The power of ten of the first digit; 0 for zero.
int kxdbDecimalExponent(double value);
