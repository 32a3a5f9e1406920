#pragma once

// Where a raster file lies in drawing space, as the correlation sources of the file tell it: its
// tags, a resource file or a world file, asked in the order in which the sources are found.

#include <optional>
#include <string>

#include "pxmrast/drawing/raster_drawing.h"

namespace pxmrast {

class RasterFile;

/// The placement of the first source that places the image with a usable scale; empty when none
/// does.
std::optional<ImagePlacement> correlatedPlacement(const std::string& path, const RasterFile& file);

}  // namespace pxmrast
