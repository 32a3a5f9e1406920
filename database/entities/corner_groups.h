#pragma once

// The DXF groups of the four corners of a trace, a solid or a face.

#include <initializer_list>

#include "database/include/dxf_codes.h"

namespace KxDbCornerGroup {

inline constexpr int kFirst = KxDb::kDxfPoint;
inline constexpr std::initializer_list<int> kAll = {kFirst, kFirst + 1, kFirst + 2, kFirst + 3};

inline bool includes(int code) {
    return code >= kFirst && code < kFirst + static_cast<int>(kAll.size());
}

}  // namespace KxDbCornerGroup
