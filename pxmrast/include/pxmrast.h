#pragma once

// The hybrid-raster module: it turns raster files into drawing databases that hold one raster
// image, pairs drawings with the raster files that are correlated to them, and answers what the
// viewer and the view engine ask of such images. The viewer and the view engine bind it at run
// time by these names; every entry point has C linkage. The module reads images through the
// raster library's plug-ins and draws nothing itself.
//
// A database that an entry point makes belongs to the caller, who deletes it. Paths are UTF-8 with
// "/"; a name that came from a drawing is found through the one resolver. No entry point shows a
// box: a failure is the answer that its comment gives.

#include <cstdint>

class KxDbDatabase;
class KxDbRasterVariables;

/// The bytes of a palette that `PXMGetPalette` answers: 256 red, green and blue triples.
inline constexpr int kPxmPaletteEntries = 256;
inline constexpr int kPxmPaletteBytes = 3 * kPxmPaletteEntries;

extern "C" {

/// Non-zero for a regular file that a reader plug-in of the raster library reads; 0 otherwise.
int PXMfileIdentify(const char* path);

/// A new database whose model space holds one image entity of the file's first page: its lower
/// left corner at the origin, one drawing unit a pixel, over one image definition in the image
/// dictionary. `pageCount` (when given) receives the file's page count, at least 1. Null when the
/// file cannot be read.
KxDbDatabase* LoadPXMRaster(const char* path, int32_t* pageCount);

/// Shows page `page` (from 1) of the file of a database of `LoadPXMRaster`, resizing the image
/// to that page. A page the file does not have, or a database without an image, changes nothing.
void SetPXMRasterPage(KxDbDatabase* database, int32_t page);

/// Non-zero when the raster file carries a correlation that places it in drawing space: in its
/// tags, in a resource file or in a world file.
int HasValidCorrelation(const char* rasterPath);

/// The drawing of `drawingPath` with the raster file placed in it by the file's correlation, as a
/// new database. `reserved` is not used. Null when the drawing cannot be read or the raster has no
/// valid correlation.
KxDbDatabase* LoadStrenlyHybrid(const char* drawingPath, const char* rasterPath,
                                const char* reserved);

/// The width of the world window that shows the database's image at one image pixel per screen
/// pixel in a window `windowPixels` wide. Without an image, one unit a pixel.
void PXMGetWorldWidthfor1to1(KxDbDatabase* database, int32_t windowPixels, double* worldWidth);

/// The palette of the database's image as `kPxmPaletteBytes` bytes, which the caller deletes with
/// `delete[]`; null for an image without a palette, or a database without an image. Entries past
/// those of the file are black.
uint8_t* PXMGetPalette(KxDbDatabase* database);

/// Bits per pixel of the database's image: 1, 8, 24 or 32; 0 without an image.
int32_t PXMGetBitDepth(KxDbDatabase* database);

/// The database's raster variables, open for read (the caller closes them), made when the
/// database has none yet; null for a null database.
KxDbRasterVariables* PXMGetRasterVariables(KxDbDatabase* database);

}  // extern "C"
