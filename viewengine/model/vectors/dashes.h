#pragma once

#include <vector>

#include "viewengine/include/table_records.h"

namespace tarvos {

enum class Pen { Up, Down, Dot };

/// A stretch of a path, by distance from its start.
struct DashPiece {
    double from;
    double to;
    Pen pen;
};

using Dashes = std::vector<DashPiece>;

/// False for no line type, and for a continuous one.
bool isDashed(const DwgLtype* ltype);

// The next two give nothing where the path is to be drawn plain: when it is shorter than the
// pattern, or the pattern too fine to be seen.

/// The pattern centred on a path, which starts and ends with the same part of a dash.
Dashes centredDashes(const DwgLtype* ltype, double length);
/// The pattern stretched to fit a closed path a whole number of times.
Dashes fittedDashes(const DwgLtype* ltype, double length);

/// Cuts the pieces wherever they pass a multiple of `chord`.
Dashes cutAtChords(const Dashes& pieces, double chord);

}  // namespace tarvos
