#pragma once

// The events of a sweep: the runs of the contours, each a maximal sequence of consecutive points
// at one sweep coordinate, and the crossings that the sweep finds on its way.

#include <vector>

#include "graphics/core/math/value_types.h"

class VL_Contour_Set_Data;

enum Sweep_Event_Kind : int {
    Event_Top = 0,               ///< both neighbours come earlier in the sweep
    Event_Run_Rising_Left = 1,   ///< arrives at the run's right end, leaves from its left end
    Event_Run_Rising_Right = 2,  ///< arrives at the run's left end, leaves from its right end
    Event_Bottom = 3,            ///< both neighbours come later
    Event_Regular = 4,           ///< a run without width that the boundary passes through
    Event_Crossing = 5,          ///< two active edges cross
};

/// Its points are pointers into the contours, or at `own_point`.
struct Sweep_Event {
    const VL_Point* vertex;            ///< after normalization the end with the smaller minor value
    const VL_Point* vertex_neighbour;  ///< the contour point next to `vertex` outside the run
    const VL_Point* run_end;           ///< equal to `vertex` for a run of one point
    const VL_Point* end_neighbour;     ///< the contour point next to `run_end` outside the run
    int kind;
    VL_Point own_point;  ///< the point of a crossing or of a cut
};

/// The events of every contour of at least three finite points, in the order of the sweep:
/// ascending by the sweep coordinate of `vertex`, and then by kind.
std::vector<Sweep_Event> build_events(const VL_Contour_Set_Data& set, int minor_axis,
                                      int sweep_axis);
