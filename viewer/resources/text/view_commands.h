#pragma once

// The wording of the main view's commands.

#include "viewer/resources/text/shell.h"

namespace text {

inline constexpr res::Text kViewedNotSaved{
    14181,
    "A drawing is not changed by viewing it, so there is nothing to save. Markup is "
    "saved from the Markup menu, and Convert writes a copy of the drawing as DWG or DXF. "
    "The result of a comparison is offered for saving when its window is closed."};
/// The program that is told about the entities that the entity information tool clicks on.
inline constexpr res::Text kInformationService{109, "BriscaInfo"};

}  // namespace text
