#pragma once

#include <string>

#include "viewengine/model/drawing_record.h"

namespace tarvos {

/// Whether a file may be loaded as an xref of `parent`, and counts it if so. It may not when it is
/// `parent` or a drawing above it, or when files refer to each other beyond all reason. The loader
/// sets the new drawing's `xrefParent` before it loads that drawing's own xrefs.
bool admitXref(DwgRecord& parent, const std::string& path);

}  // namespace tarvos
