#pragma once

// Raster images in databases: placing one image of a file in a drawing's model space, finding the
// image again, and showing another page of its file.

#include <cstdint>
#include <optional>
#include <string>

#include "database/include/object.h"
#include "database/include/object_id.h"
#include "geometry/foundation/point3d.h"
#include "geometry/foundation/vector3d.h"

class KxDbDatabase;

namespace pxmrast {

class RasterFile;

/// Where an image lies: the lower left corner of its first pixel row from the bottom, and the
/// vectors along its whole width and height.
struct ImagePlacement {
    KxGePoint3d origin;
    KxGeVector3d u;
    KxGeVector3d v;
};

/// The corner at the origin, one drawing unit a pixel.
ImagePlacement placementOfPixels(const RasterFile& file);

/// Starts the database library, and the raster image classes through its dynamic linker.
bool startRasterEntityModule();

/// Adds to the database an image definition of the file at `path`, under a name of its own in the
/// image dictionary, and an image entity over it in model space.
Ozra::ErrorStatus addRasterImage(KxDbDatabase& database, const std::string& path,
                                 const RasterFile& file, const ImagePlacement& placement);

/// The first image of model space, with its definition and the file that the definition reads.
struct DrawingImage {
    KxDbObjectId image;
    KxDbObjectId definition;
    std::string path;
};
std::optional<DrawingImage> firstRasterImage(KxDbDatabase* database);

/// Makes the drawing's active viewport show the whole image.
void showWholeImage(KxDbDatabase& database, const ImagePlacement& placement);

/// The page that `showRasterPage` showed last in the database, from 0.
std::int32_t shownRasterPage(const KxDbDatabase* database);
/// Makes the image show page `page` (from 0) of its file, at that page's size in pixels.
Ozra::ErrorStatus showRasterPage(KxDbDatabase& database, std::int32_t page);
/// Forgets what was shown in a database: a new one may have its address.
void forgetRasterPage(const KxDbDatabase* database);

}  // namespace pxmrast
