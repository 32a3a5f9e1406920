#pragma once

#include <cstdint>

/// When the library was started, by the local clock. It keys the check word of entity names.
struct KxStartTime {
    std::uint32_t julianDay = 0;
    std::uint32_t milliseconds = 0;  ///< since midnight
};

KxStartTime kxdbStartTime();
