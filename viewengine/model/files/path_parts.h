#pragma once

#include <string>
#include <string_view>

namespace tarvos {

/// The chosen DwgPathPart bits of a path, each without trailing white space.
std::string pathParts(std::string_view path, int parts);

/// `path`, with the parts that it lacks taken from `defaults`.
std::string completePath(std::string_view path, std::string_view defaults);

/// `path`, with every part that `other` has in place of its own.
std::string overridePath(std::string_view path, std::string_view other);

std::string_view withoutTrailingBlanks(std::string_view text);

}  // namespace tarvos
