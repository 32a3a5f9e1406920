#pragma once

#include "geometry/foundation/error_status.h"

class LmFileDesc;
class LmImg;

/// The tag through which a file descriptor tells the orientation of its stored pixels.
inline constexpr int kOrientationTag = 274;

/// The orientation, 0 to 7, in which the file stores its pixels: 0 upright; 1 mirrored; 2 turned
/// twice and mirrored; 3 turned twice; 4 to 7 with width and height exchanged. Any other answer,
/// or none, counts as 0.
int storedImageOrientation(const LmFileDesc& file);

/// Reads the image file into a new image whose rows and columns are in viewing order; the caller
/// deletes it. Files stored upright are handed to the raster library as they are; others are read
/// in strips of about 8 KB that are turned one by one into the result.
///
/// `image` is null unless the answer is eOk. eInvalidInput for an invalid descriptor or a failed
/// read, eOutOfMemory when no image could be made, eFileAccessErr when the file gives no reader,
/// eUserBreak when the user broke the reading.
Ozra::ErrorStatus LoadImageOriented(LmFileDesc& file, LmImg*& image);
