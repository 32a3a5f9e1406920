#pragma once

#include <array>
#include <optional>

#include "graphics/pipeline/clip.h"

/// Where the visible part of an edge begins or ends.
struct VL_Edge_Crossing {
    double t;
    VL_Clip_Code side;  ///< the window's side that it lies on, or 0 at the edge's own end
    VL_Point_D point;
};

/// The entry and the exit of the edge from `from` to `to`; nothing if it misses the window.
std::optional<std::array<VL_Edge_Crossing, 2>> VD_Cross_Window(const VL_Float_Rectangle& window,
                                                               const VL_Point_D& from,
                                                               const VL_Point_D& to);
