#pragma once

// The patterns of list filters: `*`, `?`, `[a-z]`, `[!a-z]` or `[^a-z]`, and `\` before a literal.

#include <string_view>

enum WildPatternError {
    kWildValid = 0,
    kWildDanglingEscape = -1,
    kWildBadRange = -2,
    kWildUnclosedGroup = -3,
    kWildEmptyGroup = -4,
};

bool QvIsWildPattern(std::string_view text);
bool QvIsValidWildPattern(std::string_view pattern, WildPatternError* error = nullptr);

/// Case matters. A malformed pattern matches nothing.
bool QvWildMatch(std::string_view pattern, std::string_view text);
