#pragma once

// Unwinding: the boundary of the area that the contours cover by the non-zero winding rule, as
// contours of their own whose even-odd interior is that area. The sweep tells every piece of an
// edge with a winding number of zero on one side and another on the other; the pieces, each
// turned to have the area on its left, are traced into closed contours.

#include <vector>

#include "graphics/core/math/value_types.h"

class VL_Contour_Set_Data;

struct Unwound_Contours {
    /// Whether every contour segment bounds the area along its whole length and alone, so that
    /// the contours as they stand bound it; the lists below are then empty.
    bool keeps_every_segment = false;
    /// Whether every boundary piece was traced into a closed contour.
    bool is_traced = false;
    std::vector<int> counts;
    std::vector<VL_Point> points;
};

/// The unwound contours of a set, in the projection onto the two axes.
Unwound_Contours unwind_contours(const VL_Contour_Set_Data& set, int minor_axis, int sweep_axis);
