/*
 * Wraps path and download functions that write into character buffers, so that callers deal in
 * std::string. Names go out in a padded buffer and come back cut at the first null. The name of an
 * opened or downloaded file is handed back only on success.
 */
#include "viewer/docview/url_opening.h"

#include "viewengine/include/paths.h"

namespace {

std::string pathBuffer(std::string text = {}) {
    // Null padding leaves room for a longer result. Text beyond this size would be cut, which is
    // why QvOpenFileOnPath() refuses such names.
    text.resize(DWG_MAX_PATH - 1);
    return text;
}

}  // namespace

platform::Descriptor QvOpenFileOnPath(void* caller, const std::string& searchPath,
                                      std::string& fileName, const std::string& defaultParts,
                                      int flags) {
    if (fileName.size() >= DWG_MAX_PATH) return platform::Descriptor();
    std::string name = fileName;
    QvMergePath(name, defaultParts);
    // The merge can leave a string without padding, so the room is made again.
    name = pathBuffer(name);
    platform::Descriptor file(
        dwgOpenFileOnPath(caller, searchPath.c_str(), name.data(), nullptr, flags));
    if (file) fileName = name.c_str();
    return file;
}

std::int32_t QvDownloadToCache(const std::string& url, std::string& cacheFileName) {
    std::string name = pathBuffer();
    const std::int32_t result = urlDownloadToCache(url.c_str(), name.data(), name.size());
    if (result >= 0) cacheFileName = name.c_str();
    return result;
}

std::int32_t QvHttpDownload(const std::string& url, const std::string& localPath) {
    return urlDownloadToFile(url.c_str(), localPath.c_str());
}

void QvMergePath(std::string& path, const std::string& parts) {
    if (parts.empty()) return;
    std::string merged = pathBuffer(path);
    dwgPathOverride(merged.data(), parts.c_str());
    path = merged.c_str();
}

std::string QvPathPart(const std::string& path, int mask) {
    return dwgPathParts(path.c_str(), mask);
}

std::string& QvTrimRight(std::string& text) {
    // For "ab " the last index kept is 1 and the size becomes 2. With blanks only, the search
    // gives npos, and npos + 1 wraps to 0, which empties the text.
    text.resize(text.find_last_not_of(" \t\n\v\f\r") + 1);
    return text;
}
