#pragma once

#include <optional>

#include "viewengine/include/view.h"

namespace tarvos {

/// The index of the linetype that an entity's own index stands for.
int resolvedLinetype(const ViewRecord& view, int linetype);

/// A linetype's pattern in the view's table; continuous where it has none.
const LtypePattern& patternOf(const ViewRecord& view, int index);

/// Gives the device the pattern of a linetype, unless it holds that already.
void usePattern(ViewRecord& view, int index);

/// While the view shows linetypes, these give the device an entity's pattern, or pattern 0.
void useLinetype(ViewRecord& view, int linetype);
void useSolidLine(ViewRecord& view);

/// An entity's linetype in drawing units, for a vectorizer. Nothing while the view shows none.
std::optional<DwgLtype> scaledLinetype(const ViewRecord& view, int linetype);

}  // namespace tarvos
