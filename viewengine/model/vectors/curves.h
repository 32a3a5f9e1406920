#pragma once

#include "viewengine/model/vectors/vec_list.h"

namespace tarvos {

struct Widths {
    double start;
    double end;

    double at(double share) const { return start + (end - start) * share; }
};

/// The arc from one point to another with a bulge, counter-clockwise whichever way it is run.
DwgArc bulgeArc(const Vec3& from, const Vec3& to, double bulge);

/// From the start angle to the end angle, never negative.
double sweepOf(const DwgArc& arc);

// These append what dwgArcVec and dwgArcVecWidth give for a centre in object coordinates.

void appendArc(VecList& list, const DwgEntHeader& header, const DwgArc& arc, double direction);
void appendWideArc(VecList& list, const DwgEntHeader& header, const DwgArc& arc, double direction,
                   Widths widths, const DwgLtype* ltype);

}  // namespace tarvos
