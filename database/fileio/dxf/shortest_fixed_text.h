#pragma once

#include <charconv>

/// Writes a finite double as `std::to_chars(first, last, value, std::chars_format::fixed)` does:
/// the fewest decimals that read back as the same double, and the same answer where the room is
/// too small. Most reals of a drawing have a few decimals and a modest size; those are found by
/// trying each count of decimals in turn, and every other value goes to `std::to_chars` itself.
std::to_chars_result kxdbShortestFixedText(char* first, char* last, double value);
