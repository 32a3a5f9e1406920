/*
 * Keeps the front end's click rectangles with their targets, and turns such a target into a path
 * for this platform.
 */
#include "setup/hot_spots.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr std::array<HotSpot, 5> kHotSpots = {{
    {25, 148, 192, 158, "view\\setup.exe"},
    {25, 180, 265, 193, "ozraint\\setup.exe"},
    {24, 212, 164, 222, "readme.wri"},
    {25, 244, 116, 254, "E"},
    {25, 276, 48, 286, ""},
}};

/// What the table's files are called here.
constexpr std::pair<std::string_view, std::string_view> kNativeNames[] = {
    {"view/setup.exe", "view/setup"},
    {"ozraint/setup.exe", "ozraint/setup"},
    {"readme.wri", "README.md"},
};

}  // namespace

std::span<const HotSpot> hotSpotTable() {
    return kHotSpots;
}

std::string nativeTarget(const std::string& target) {
    std::string path = target;
    // The separators go first, because kNativeNames is spelled with slashes: "view\setup.exe"
    // matches no entry until it has become "view/setup.exe".
    std::replace(path.begin(), path.end(), '\\', '/');
    for (const auto& [table, native] : kNativeNames) {
        if (path == table) return std::string(native);
    }
    return path;
}
