/*
 * Builds the candidate paths of an image's resource file and picks one of them. Writing chooses
 * from the settings alone, while reading also asks the file system. Both use the same two path
 * builders, so a file written under given settings is the first one tried when reading under them.
 */
#include "correlation/sources/resource_path.h"

#include "platform/system/paths.h"

namespace palcorr {

namespace {

std::string besideImage(std::string_view imagePath) {
    const std::string_view extension = platform::extensionOf(imagePath);
    return std::string(imagePath.substr(0, imagePath.size() - extension.size())) +
           std::string(kResourceExtension);
}

std::string inResourceDirectory(std::string_view imagePath, const ResourcePlaces& places) {
    return places.directory + std::string(platform::stemOf(imagePath)) +
           std::string(kResourceExtension);
}

}  // namespace

std::string resourcePathForWriting(std::string_view imagePath, const ResourcePlaces& places) {
    if (places.directory.empty() || places.searchOrder == 0) return besideImage(imagePath);
    return inResourceDirectory(imagePath, places);
}

std::string resourcePathForReading(std::string_view imagePath, const ResourcePlaces& places) {
    const bool hasDirectory = !places.directory.empty();
    const std::string beside = besideImage(imagePath);
    const std::string elsewhere =
        hasDirectory ? inResourceDirectory(imagePath, places) : std::string();
    const std::string* order[2] = {&beside, &elsewhere};
    // With a search order of 1 and no directory, the empty path comes first and is skipped below,
    // so the image's own folder is still searched.
    if (places.searchOrder != 0) std::swap(order[0], order[1]);
    for (const std::string* candidate : order) {
        if (candidate->empty()) continue;
        if (auto found = platform::resolveFile(*candidate)) return *found;
    }
    return {};
}

}  // namespace palcorr
