#pragma once

// Where an image's correlation resource file lies: named after the image with ".res", beside the
// image or in the resource directory of the settings, in the order that the settings give.

#include <string>
#include <string_view>

namespace palcorr {

inline constexpr std::string_view kResourceExtension = ".res";

struct ResourcePlaces {
    /// Empty, or ending in a separator.
    std::string directory;
    /// 0: beside the image first; any other value: the resource directory first.
    int searchOrder = 0;
};

/// The resource file to write for the image.
std::string resourcePathForWriting(std::string_view imagePath, const ResourcePlaces& places);
/// The first resource file of the image that exists, found with either separator and in any
/// case; empty when there is none.
std::string resourcePathForReading(std::string_view imagePath, const ResourcePlaces& places);

}  // namespace palcorr
