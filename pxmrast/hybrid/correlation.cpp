/*
 * Works out where a raster lies in a drawing from the correlation data found for its file.
 * correlatedPlacement opens a context, tells it the format and path, and then tries the sources it
 * lists in order; the first that gives a usable record wins. Each record passes placesImage before
 * placementOf computes with it, so the divisions there meet only finite densities other than zero.
 */
#include "pxmrast/hybrid/correlation.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "correlation/plugin/correlation_context.h"
#include "pxmrast/image/raster_file.h"
#include "raster/image/file_access.h"

namespace pxmrast {
namespace {

/// The raster library's plain file back-end.
constexpr char kFileBackEnd[] = "io";
constexpr double kDegreesPerHalfTurn = 180;

// A density of zero would divide by zero, and a scale of zero would flatten the image. Negative
// factors pass.
bool isUsableFactor(double value) {
    return std::isfinite(value) && value != 0;
}

bool placesImage(const palcorr::CorrelationRecord& record) {
    return isUsableFactor(record.densityX) && isUsableFactor(record.densityY) &&
           isUsableFactor(record.scaleX) && isUsableFactor(record.scaleY) &&
           std::isfinite(record.insertionX) && std::isfinite(record.insertionY) &&
           std::isfinite(record.rotation);
}

/// Width ÷ density × scale wide, turned by the rotation about the lower left corner.
ImagePlacement placementOf(const palcorr::CorrelationRecord& record) {
    // 2000 pixels at density 200 and scale 5 give 2000 / 200 × 5 = 50 units.
    const double width = record.width / record.densityX * record.scaleX;
    const double height = record.height / record.densityY * record.scaleY;
    const double angle = record.rotation * std::numbers::pi / kDegreesPerHalfTurn;
    const double cosine = std::cos(angle);
    const double sine = std::sin(angle);
    // v is at a right angle to u: a rotation of 90 turns u to (0, width) and v to (-height, 0).
    return {.origin = {record.insertionX, record.insertionY, 0},
            .u = {width * cosine, width * sine, 0},
            .v = {-height * sine, height * cosine, 0}};
}

std::optional<ImagePlacement> readFrom(palcorr::CorrelationContext& context,
                                       const std::string& source, const RasterFile& file) {
    palcorr::CorrelationRecord record;
    record.sourceName = source;
    record.width = static_cast<uint32_t>(file.width());
    record.height = static_cast<uint32_t>(file.height());
    // The source's name and the image's size must be in the record before this call; 1 means
    // success.
    if (context.get(palcorr::kCommandCorrelation, &record) != 1) return std::nullopt;
    // The sources answer with the size they were asked about.
    record.width = static_cast<uint32_t>(file.width());
    record.height = static_cast<uint32_t>(file.height());
    if (!placesImage(record)) return std::nullopt;
    return placementOf(record);
}

}  // namespace

std::optional<ImagePlacement> correlatedPlacement(const std::string& path, const RasterFile& file) {
    // Declared before the context, which uses it, and so destroyed after it.
    const std::unique_ptr<LmFileAccess> access(newLmFileAccess(kFileBackEnd));
    if (!access) return std::nullopt;
    access->setPath(path.c_str());
    palcorr::CorrelationContext context(access.get());
    if (context.open(kLmModeRead) != 1) return std::nullopt;
    const char* format = file.formatName();
    // These two calls pass text in, and the casts are there because get takes a pointer to
    // non-const.
    context.get(palcorr::kCommandFormatName, const_cast<char*>(format ? format : ""));
    context.get(palcorr::kCommandImagePath, const_cast<char*>(path.c_str()));
    std::vector<std::string>* present = nullptr;
    std::optional<ImagePlacement> placement;
    if (context.get(palcorr::kCommandSources, &present) == 1 && present) {
        // The loop is left by break and not by return, so that the context is closed below in
        // either case.
        for (const std::string& source : *present) {
            placement = readFrom(context, source, file);
            if (placement) break;
        }
    }
    context.close();
    return placement;
}

}  // namespace pxmrast
