#pragma once

#include <string_view>

#include "database/include/handle.h"

/// The handle that a text names, read as KxDbHandle reads a C string: up to 16 hexadecimal digits
/// after any blanks, and the null handle for anything else. The text ends at its end or at its
/// first zero byte, so that it gives what the same characters read as a C string give.
KxDbHandle kxdbHandleOfText(std::string_view text);
