#pragma once

// Opening files whose names may be web addresses.

#include <cstdint>
#include <string>

#include "platform/system/descriptor.h"

/// Opens `fileName` in the first folder of `searchPath` (separated by ';') that has it, and leaves
/// the name of the file that was opened. The parts that `defaultParts` has replace those of the
/// name. A web address is downloaded if there is a caller. `flags` are DwgOpenMode.
platform::Descriptor QvOpenFileOnPath(void* caller, const std::string& searchPath,
                                      std::string& fileName, const std::string& defaultParts,
                                      int flags);

/// These two answer 0, or a negative code with the reason on standard error.
std::int32_t QvDownloadToCache(const std::string& url, std::string& cacheFileName);
std::int32_t QvHttpDownload(const std::string& url, const std::string& localPath);

/// Every part that `parts` has replaces that of `path`.
void QvMergePath(std::string& path, const std::string& parts);
/// The DwgPathPart parts of a path, in their own case.
std::string QvPathPart(const std::string& path, int mask);
std::string& QvTrimRight(std::string& text);
