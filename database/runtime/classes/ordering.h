#pragma once

#include <string_view>

#include "database/include/rx_object.h"

namespace KxRx {

/// The order of class names and text strings: byte by byte, whatever the locale.
inline Ordering compareTexts(std::string_view first, std::string_view second) {
    const int order = first.compare(second);
    if (order == 0) return kEqual;
    return order < 0 ? kLessThan : kGreaterThan;
}

}  // namespace KxRx
