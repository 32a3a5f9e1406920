#pragma once

// All the value types: tolerances, points, vectors, matrices, scales and arrays.
#include "geometry/foundation/array.h"
#include "geometry/foundation/constants.h"
#include "geometry/foundation/matrix2d.h"
#include "geometry/foundation/matrix3d.h"
#include "geometry/foundation/scale.h"
#include "geometry/foundation/xy_plane.h"
