/*
 * Formats text as printf does, in a buffer that vasprintf allocates and this code frees.
 */
#include "graphics/core/foundation/string.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

int VL_String::Format(const char* format, ...) {
    if (!format || !*format) return 0;

    char* formatted = nullptr;
    va_list arguments;
    va_start(arguments, format);
    const int count = vasprintf(&formatted, format, arguments);
    va_end(arguments);
    if (count < 0) return 0;

    // Assigned only now, since an argument may point into the old text.
    m_text.assign(formatted, static_cast<std::size_t>(count));
    std::free(formatted);
    return count;
}
