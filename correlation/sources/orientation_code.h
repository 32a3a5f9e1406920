#pragma once

// The orientation of an image as a code 0..7, from the TIFF orientation tag or from the
// orientation record of a CALS raster header.

#include <cstdint>
#include <string_view>

class LmFileAccess;

namespace palcorr {

/// 1 with `code` set (0 for formats other than "TIFF" and "CALS1", in any case, whose file is not
/// read); 0 when the file cannot be read as its format says. The code starts at 0.
int32_t orientationCode(LmFileAccess& file, std::string_view formatName, int32_t& code);

}  // namespace palcorr
