#pragma once

#include <array>
#include <optional>

#include "graphics/core/math/value_types.h"
#include "platform/canvas/geometry.h"

/// The part of a segment within `limits`, in whole units. An end that is inside stays as it is.
std::optional<std::array<canvas::Point, 2>> clip_segment(canvas::PointF from, canvas::PointF to,
                                                         const VL_Int_Rectangle& limits);
