#pragma once

#include <string>

namespace timing {

/// The processor time of this thread, which other work on a busy machine disturbs less.
double threadSeconds();

/// The time that the work takes.
template <class Work>
double secondsOf(Work work) {
    const double start = threadSeconds();
    work();
    return threadSeconds() - start;
}

/// A release-12 text DXF of a million lines: lines only, or lines, circles, texts, polylines and
/// references to `blocks` blocks on many layers.
std::string millionLines(bool isMixed, int blocks);

}  // namespace timing
