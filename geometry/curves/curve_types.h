#pragma once

#include <cstdint>

namespace KxGe {

/// Where one curve lies relative to another, before and after a point at which they meet. Left of
/// a direction t is the side of n x t, for the normal n that the intersection was given.
enum KxGeXConfig : int32_t {
    /// The curves do not lie in one plane.
    kXConfigSideUnset = 1,
    kXConfigSideUnknown = 2,
    kXConfigCrossLeftToRight = 4,
    kXConfigCrossRightToLeft = 8,
    kXConfigTouchOnLeft = 16,
    kXConfigTouchOnRight = 32,
    kXConfigEndOnLeft = 64,
    kXConfigEndOnRight = 128,
    kXConfigLeftIntoCommon = 256,
    kXConfigCommonOutLeft = 512,
    kXConfigRightIntoCommon = 1024,
    kXConfigCommonOutRight = 2048,
    kXConfigCommonStretchBegins = 4096,
    kXConfigCommonStretchEnds = 8192,
    kXConfigInsideCommon = 16384,
};

// Sets of configurations, as masks.
inline constexpr int32_t kArrivesFromLeft =
    kXConfigCrossLeftToRight | kXConfigTouchOnLeft | kXConfigLeftIntoCommon;
inline constexpr int32_t kArrivesFromRight =
    kXConfigCrossRightToLeft | kXConfigTouchOnRight | kXConfigRightIntoCommon;
inline constexpr int32_t kArrivesInCommon =
    kXConfigCommonOutLeft | kXConfigCommonOutRight | kXConfigInsideCommon;
inline constexpr int32_t kLeavesToLeft =
    kXConfigCrossRightToLeft | kXConfigTouchOnLeft | kXConfigCommonOutLeft;
inline constexpr int32_t kLeavesToRight =
    kXConfigCrossLeftToRight | kXConfigTouchOnRight | kXConfigCommonOutRight;
inline constexpr int32_t kLeavesInCommon =
    kXConfigLeftIntoCommon | kXConfigRightIntoCommon | kXConfigInsideCommon;

enum PointContainment : int32_t { kPointEnclosed = 0, kPointNotEnclosed = 1, kPointOnCurve = 2 };

/// How the gap is closed that an offset leaves at a corner.
enum OffsetCrvExtType : int32_t {
    kOffsetCrvExtFillet = 0,
    kOffsetCrvExtChamfer = 1,
    kOffsetCrvExtExtend = 2
};

}  // namespace KxGe
