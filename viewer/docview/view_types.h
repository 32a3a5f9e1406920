#pragma once

// Groups of the type codes of engine views, as `viewGetType` answers them.

#include <algorithm>
#include <array>

#include "viewer/docview/sheets/image_functions.h"

/// The views of drawings: object snap searches them, and their context menu is the drawing's.
inline constexpr std::array<int, 4> kDrawingViewTypes = {VIEW_TYPE_DRAWING, 1, 4, 7};

/// The views that have the context menu of other formats.
inline constexpr std::array<int, 4> kPictureViewTypes = {VIEW_TYPE_HPGL, kImageType,
                                                         VIEW_TYPE_SLIDE, VIEW_TYPE_PRE_R13};

inline bool QvIsDrawingViewType(int type) {
    return std::ranges::find(kDrawingViewTypes, type) != kDrawingViewTypes.end();
}

inline bool QvIsPictureViewType(int type) {
    return std::ranges::find(kPictureViewTypes, type) != kPictureViewTypes.end();
}
