/*
 * Cuts a path into four parts that keep their separators, so that joining them gives a path again;
 * choosing, completing and overriding all work on these parts.
 */
#include "viewengine/model/files/path_parts.h"

#include <array>

#include "platform/system/paths.h"
#include "viewengine/include/paths.h"
#include "viewengine/model/fixed_text.h"

using namespace tarvos;

namespace {

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

/// Drive, directory, name and extension: in the order of their DwgPathPart bits.
using Parts = std::array<std::string_view, 4>;

// "plans/a.b.dwg" gives no drive, "plans/", "a.b" and ".dwg". Without a dot the whole rest is the
// name. The parts are views into the caller's text and must not outlive it.
Parts split(std::string_view path) {
    const auto take = [&path](std::size_t length) {
        const std::string_view part = path.substr(0, length);
        path.remove_prefix(part.size());
        return withoutTrailingBlanks(part);
    };
    const std::string_view drive =
        take(platform::hasDriveLetter(path) ? platform::kDriveLength : 0);
    const std::string_view directory = take(path.find_last_of("/\\") + 1);
    const std::string_view name = take(path.rfind('.'));
    return {drive, directory, name, take(path.size())};
}

}  // namespace

std::string_view tarvos::withoutTrailingBlanks(std::string_view text) {
    // For text that is all blank, npos + 1 wraps to 0 and the result is empty.
    return text.substr(0, text.find_last_not_of(kWhiteSpace) + 1);
}

std::string tarvos::pathParts(std::string_view path, int parts) {
    std::string result;
    for (const std::string_view part : split(path)) {
        // The lowest bit stands for the drive, so 12 picks name and extension.
        if (parts & 1) result += part;
        parts >>= 1;
    }
    return result;
}

std::string tarvos::completePath(std::string_view path, std::string_view defaults) {
    const Parts own = split(path);
    const Parts fallback = split(defaults);
    std::string result;
    for (std::size_t i = 0; i < own.size(); ++i) result += own[i].empty() ? fallback[i] : own[i];
    return result;
}

std::string tarvos::overridePath(std::string_view path, std::string_view other) {
    // The roles are swapped: "plans/a.bak" overridden by ".dwg" is ".dwg" completed from
    // "plans/a.bak", which is "plans/a.dwg".
    return other.empty() ? std::string(path) : completePath(other, path);
}

const char* dwgPathParts(const char* path, int parts) {
    // Shared by all callers: the answer holds until the next call.
    static std::string result;
    result = pathParts(orEmpty(path), parts);
    return result.c_str();
}

void dwgPathOverride(char* path, const char* other) {
    // The caller's buffer must have room for DWG_MAX_PATH characters.
    copyText(path, DWG_MAX_PATH, overridePath(path, orEmpty(other)));
}

void dwgPathComplete(char* path, const char* defaults) {
    copyText(path, DWG_MAX_PATH, completePath(path, orEmpty(defaults)));
}

int strIsBlank(const char* text) {
    return withoutTrailingBlanks(orEmpty(text)).empty();
}

char* strTrimTrailingBlanks(char* text) {
    if (text) text[withoutTrailingBlanks(text).size()] = '\0';
    return text;
}
