#pragma once

// The code tables of ITU-T T.4 and T.6, as the recommendations print them: each code is a text of
// bits, first bit first.

#include <cstdint>
#include <span>

namespace ccitt {

struct RunCode {
    int32_t run;
    const char* bits;
};

/// Terminating codes of the runs 0 to 63.
std::span<const RunCode> whiteTerminatingCodes();
std::span<const RunCode> blackTerminatingCodes();
/// Make-up codes of the runs 64 to 1728.
std::span<const RunCode> whiteMakeUpCodes();
std::span<const RunCode> blackMakeUpCodes();
/// The make-up codes of 1792 to 2560 that both colours share.
std::span<const RunCode> extendedMakeUpCodes();

/// The two-dimensional modes of T.4 and T.6.
enum class Mode : int8_t {
    kPass,
    kHorizontal,
    kVertical0,
    kVerticalRight1,
    kVerticalRight2,
    kVerticalRight3,
    kVerticalLeft1,
    kVerticalLeft2,
    kVerticalLeft3,
};

struct ModeCode {
    Mode mode;
    const char* bits;
};

std::span<const ModeCode> modeCodes();

/// How far a vertical mode puts a1 from b1.
int32_t verticalOffset(Mode mode);

inline constexpr const char* kEndOfLine = "000000000001";

inline constexpr int32_t kMakeUpStep = 64;
inline constexpr int32_t kLongestMakeUp = 2560;
inline constexpr int32_t kLongestColourMakeUp = 1728;

}  // namespace ccitt
