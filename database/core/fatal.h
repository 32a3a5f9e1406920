#pragma once

// Stops for a programmer's mistake. Nothing that a file contains may lead here.

#include <source_location>

#include "database/include/fatal_error.h"
#include "geometry/foundation/error_status.h"

/// Ends the process with the name of a source module, the caller's line and the status text.
[[noreturn]] void kxdbFatal(const char* module, Ozra::ErrorStatus status,
                            std::source_location where = std::source_location::current());
[[noreturn]] void kxdbFatal(const char* module,
                            std::source_location where = std::source_location::current());

/// For a step that cannot fail in correct use.
inline void kxdbRequire(const char* module, Ozra::ErrorStatus status,
                        std::source_location where = std::source_location::current()) {
    if (status != Ozra::eOk) kxdbFatal(module, status, where);
}
