#pragma once

// The one line for each figure that the timing programs print for scripts/bench to read:
//
//     BENCH<tab>figure<tab>value<tab>yardstick<tab>target<tab>unit
//
// The figure meets its target when value / yardstick is at most the target. A yardstick of 0
// means that the value is compared with the target by itself. A figure that has no target, and is
// only reported, has "-" in its place.

#include <cstdio>

namespace timing {

inline void benchLine(const char* figure, double value, double yardstick, double target,
                      const char* unit) {
    std::printf("BENCH\t%s\t%.6g\t%.6g\t%g\t%s\n", figure, value, yardstick, target, unit);
    std::fflush(stdout);
}

/// A figure that is reported beside its yardstick, with no target to meet.
inline void benchReportLine(const char* figure, double value, double yardstick, const char* unit) {
    std::printf("BENCH\t%s\t%.6g\t%.6g\t-\t%s\n", figure, value, yardstick, unit);
    std::fflush(stdout);
}

}  // namespace timing
