#pragma once

#include "viewengine/include/table_records.h"
#include "viewengine/model/vector_operators.h"

namespace tarvos {

inline constexpr double kDefaultLensLength = 50;
/// The paper-space viewport record of the sheet itself.
inline constexpr int kSheetViewport = 1;
inline constexpr char kEngineApplication[] = "OZRA";

inline constexpr Box3 kUnsetBox{{DWG_UNSET_EXTENT, DWG_UNSET_EXTENT, DWG_UNSET_EXTENT},
                                {-DWG_UNSET_EXTENT, -DWG_UNSET_EXTENT, -DWG_UNSET_EXTENT}};

/// A view without a direction looks down.
inline void ensureDirection(DwgViewBlock& view) {
    if (view.direction == Vec3{}) view.direction = kZAxis;
}

}  // namespace tarvos
