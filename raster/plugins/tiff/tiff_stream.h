#pragma once

// libtiff over the raster library's file access, with its messages kept for the channel rather
// than printed.

#include <tiffio.h>

#include <memory>
#include <string>

class LmFileAccess;

namespace lmtiff {

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

/// Opens the file for reading ("r") or writing ("w"); its last message goes to `lastError`.
/// Null when libtiff refuses the file.
TiffHandle openTiff(LmFileAccess& file, const char* mode, std::string& lastError);

/// The most bytes libtiff may allocate at once for one file.
inline constexpr tmsize_t kMostAllocation = tmsize_t{256} << 20;

}  // namespace lmtiff
