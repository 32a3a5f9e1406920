#pragma once

// The clocks of the timing programs, and the best of a few runs. Processor time is disturbed less
// by other work on a busy machine; wall time is what a user waits.

#include <time.h>

#include <algorithm>
#include <limits>

namespace timing {

inline constexpr double kMillisecondsPerSecond = 1e3;
inline constexpr double kNanosecond = 1e-9;

/// A clock that answers seconds from some fixed moment.
using Clock = double (*)();

inline double secondsOn(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * kNanosecond;
}

/// The processor time of this thread.
inline double threadSeconds() {
    return secondsOn(CLOCK_THREAD_CPUTIME_ID);
}

/// The processor time of every thread of this process.
inline double processSeconds() {
    return secondsOn(CLOCK_PROCESS_CPUTIME_ID);
}

inline double wallSeconds() {
    return secondsOn(CLOCK_MONOTONIC);
}

/// The time that the work takes.
template <class Work>
double secondsOf(Work work, Clock clock = threadSeconds) {
    const double start = clock();
    work();
    return clock() - start;
}

/// The shortest of `rounds` runs of the work, in seconds. What `prepare` does before each run is
/// not timed.
template <class Work, class Prepare>
double bestSecondsOf(int rounds, Work work, Clock clock, Prepare prepare) {
    double best = std::numeric_limits<double>::infinity();
    for (int round = 0; round < rounds; ++round) {
        prepare();
        best = std::min(best, secondsOf(work, clock));
    }
    return best;
}

template <class Work>
double bestSecondsOf(int rounds, Work work, Clock clock) {
    return bestSecondsOf(rounds, work, clock, [] {});
}

/// The same in milliseconds.
template <class Work>
double bestMillisecondsOf(int rounds, Work work, Clock clock) {
    return bestSecondsOf(rounds, work, clock) * kMillisecondsPerSecond;
}

}  // namespace timing
