#pragma once

#include "geometry/foundation/error_status.h"

// The statuses that only the modeler's entities answer.
namespace Ozra {
inline constexpr ErrorStatus eNotPlanar = ErrorStatus{158};
inline constexpr ErrorStatus eBadSubentType = ErrorStatus{230};
inline constexpr ErrorStatus eModelerTextRefused = ErrorStatus{300};
}  // namespace Ozra
