#pragma once

#include <string_view>

/// Whether the text matches any pattern of a list separated by commas. Case matters, and a
/// double-byte character is one character.
///
///     #      a digit                    ?       any character
///     @      a letter                   *       any run of characters, also none
///     .      neither of those           [a-z_]  one of a set
///     space  one or more spaces         [~a-z]  one that is not of the set
///     `x     x itself                   ~       at the start: whatever the rest does not match
bool kxdbWcMatch(std::string_view text, std::string_view patterns);
