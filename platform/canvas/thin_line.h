#pragma once

// The pixels of a line that is one pixel wide.
//
// A line takes one step along its longer axis for each pixel, leaving out its last point. At step
// s its offset across is s times its rise over its run, rounded: the floor of
// (s * rise + run / 2) / run, in whole numbers. The clipped walk carries that offset from step to
// step by its remainder, so that it never divides after its first step; a line wholly inside
// reads it at each step from a fixed-point slope, exact for its length. A line that crosses the
// clip's edge is cut to the steps whose pixels lie within, along both axes, before its walk, so
// that no step tests its pixel.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "platform/canvas/image.h"

namespace canvas {

/// The number of pixels in the line from `from` to `to`, which leaves out `to`.
inline std::int64_t stepsBetween(Point from, Point to) {
    return std::max(std::abs(std::int64_t(to.x) - from.x), std::abs(std::int64_t(to.y) - from.y));
}

/// How a line goes from one pixel to the next.
struct LineStride {
    std::ptrdiff_t along = 0;   ///< from a pixel to the next, along the longer axis
    std::ptrdiff_t across = 0;  ///< added to that where the offset across grows
    std::int64_t rise = 0;      ///< the length across
    std::int64_t run = 0;       ///< the length along
};

/// Where a walk stands: the pixel of a step, and its offset's remainder less the run, which is
/// below zero. The offset grows at the next step where the rise takes it to zero or above.
struct LinePlace {
    Color* pixel = nullptr;
    std::int64_t error = 0;
};

/// The steps of a line that lie in a clip: the first of them, and how many there are.
struct ClippedLine {
    LineStride stride;
    LinePlace start;
    std::int64_t firstStep = 0;
    std::int64_t stepCount = 0;
};

/// Moves a place on by one step.
inline void advance(LinePlace& place, const LineStride& stride) {
    place.error += stride.rise;
    const bool grows = place.error >= 0;
    place.error -= grows ? stride.run : 0;
    place.pixel += stride.along + (grows ? stride.across : 0);
}

namespace thin_line_detail {

/// One axis of a line against the clip.
struct Axis {
    std::int64_t start;
    std::int64_t delta;
    std::int64_t first;  ///< the clip's first pixel along it
    std::int64_t last;   ///< and its last
};

// A line's ends are 32-bit points, so its rise and run lie below 2^32, and the products below of
// an offset (at most the rise) or a step (at most the run) with the run or the rise lie below
// 2^64: they are unsigned.

/// The smallest step whose offset across is at least `offset`, which lies from 1 to the rise:
/// the first step s with s * rise + run / 2 >= offset * run.
inline std::int64_t firstStepReaching(std::int64_t offset, std::int64_t rise, std::int64_t run) {
    const std::uint64_t needed =
        std::uint64_t(offset) * std::uint64_t(run) - std::uint64_t(run / 2);
    return std::int64_t((needed + std::uint64_t(rise) - 1) / std::uint64_t(rise));
}

/// The steps from `first` up to before `end` whose offset across lies in the clip. The offsets
/// grow with the steps, so those steps follow one another; none may be left.
inline std::pair<std::int64_t, std::int64_t> stepsWithin(const Axis& across, std::int64_t rise,
                                                         std::int64_t run, std::int64_t first,
                                                         std::int64_t end) {
    const bool isForward = across.delta >= 0;
    const std::int64_t lowest =
        isForward ? across.first - across.start : across.start - across.last;
    const std::int64_t highest =
        isForward ? across.last - across.start : across.start - across.first;
    // The offsets lie from 0 at the start to the rise at the end.
    if (lowest > rise || highest < 0) return {end, end};
    if (lowest > 0) first = std::max(first, firstStepReaching(lowest, rise, run));
    if (highest < rise) end = std::min(end, firstStepReaching(highest + 1, rise, run));
    return {first, end};
}

/// The offset across at a step of a line with a run, and its remainder.
inline std::pair<std::int64_t, std::int64_t> offsetAt(std::int64_t step, std::int64_t rise,
                                                      std::int64_t run) {
    const std::uint64_t reached =
        std::uint64_t(step) * std::uint64_t(rise) + std::uint64_t(run / 2);
    return {std::int64_t(reached / std::uint64_t(run)), std::int64_t(reached % std::uint64_t(run))};
}

}  // namespace thin_line_detail

/// The steps of the line from `from` to `to` that lie in `clip`, which lies in `image`. Clipped
/// or not, a line has the same pixels; a clipped line has at most as many steps as the clip is
/// wide or high.
inline ClippedLine clippedLine(const Image& image, const Rect& clip, Point from, Point to) {
    using thin_line_detail::Axis;
    ClippedLine line;
    if (std::max(from.x, to.x) < clip.left || std::min(from.x, to.x) >= clip.right) return line;
    if (std::max(from.y, to.y) < clip.top || std::min(from.y, to.y) >= clip.bottom) return line;

    Axis along{from.x, std::int64_t(to.x) - from.x, clip.left, clip.right - 1};
    Axis across{from.y, std::int64_t(to.y) - from.y, clip.top, clip.bottom - 1};
    std::ptrdiff_t alongPixel = 1;
    std::ptrdiff_t acrossPixel = image.width();
    const bool isSteep = std::abs(across.delta) > std::abs(along.delta);
    if (isSteep) {
        std::swap(along, across);
        std::swap(alongPixel, acrossPixel);
    }
    const std::int64_t run = std::abs(along.delta);
    const std::int64_t rise = std::abs(across.delta);
    const bool isForward = along.delta > 0;
    line.stride = {isForward ? alongPixel : -alongPixel,
                   across.delta < 0 ? -acrossPixel : acrossPixel, rise, run};
    const std::int64_t entry = isForward ? along.first - along.start : along.start - along.last;
    const std::int64_t exit = isForward ? along.last - along.start : along.start - along.first;
    const auto [first, end] = thin_line_detail::stepsWithin(
        across, rise, run, std::max<std::int64_t>(entry, 0), std::min(run, exit + 1));
    if (first >= end) return line;

    const auto [offset, remainder] = thin_line_detail::offsetAt(first, rise, run);
    const std::int64_t a = along.start + (isForward ? first : -first);
    const std::int64_t b = across.start + (across.delta < 0 ? -offset : offset);
    const std::int64_t x = isSteep ? b : a;
    const std::int64_t y = isSteep ? a : b;
    line.start = {image.row(int(y)) + x, remainder - run};
    line.firstStep = first;
    line.stepCount = end - first;
    return line;
}

namespace thin_line_detail {

/// The longest run, in steps along, whose offsets across are read from a 32.32 fixed-point slope.
/// At step s the slope's figure (s * slope + half) / 2^32 lies above the true offset's fraction
/// (s * rise + run / 2) / run by less than run / 2^32, while that fraction lies at least 1 / run
/// below the next whole number: both floors agree where run * run is at most 2^32.
inline constexpr int kLongestFixedPointRun = 1 << 16;

/// Walks a line wholly in its image of `along` steps and `across` rise, at most
/// `kLongestFixedPointRun` steps, reading each step's offset across from the fixed-point slope:
/// the steps do not wait on one another, as the carried remainder makes them.
template <class Plot>
void walkInnerFixedPoint(Color* pixel, int along, int across, std::ptrdiff_t stepAlong,
                         std::ptrdiff_t stepAcross, Plot plot) {
    constexpr int kFractionBits = 32;
    const std::uint64_t run = std::uint64_t(along);
    // Both rounded up, so the figure never lies below the true fraction.
    const std::uint64_t slope = ((std::uint64_t(across) << kFractionBits) + run - 1) / run;
    const std::uint64_t half = ((std::uint64_t(along / 2) << kFractionBits) + run - 1) / run;
    for (int step = 0; step < along; ++step) {
        const auto offset = std::ptrdiff_t((std::uint64_t(step) * slope + half) >> kFractionBits);
        plot(pixel[step * stepAlong + offset * stepAcross], step);
    }
}

}  // namespace thin_line_detail

/// Calls `plot(Color& pixel, int64_t step)` for each pixel of a line that lies wholly in `image`.
template <class Plot>
void walkInnerLine(const Image& image, Point from, Point to, Plot plot) {
    int along = std::abs(to.x - from.x);
    int across = std::abs(to.y - from.y);
    std::ptrdiff_t stepAlong = to.x < from.x ? -1 : 1;
    std::ptrdiff_t stepAcross = to.y < from.y ? -image.width() : image.width();
    if (across > along) {
        std::swap(along, across);
        std::swap(stepAlong, stepAcross);
    }
    Color* pixel = image.row(from.y) + from.x;
    if (across == 0) {
        // Along one row or one column the offset across never grows.
        for (int step = 0; step < along; ++step) {
            plot(*pixel, step);
            pixel += stepAlong;
        }
        return;
    }
    if (along <= thin_line_detail::kLongestFixedPointRun) {
        thin_line_detail::walkInnerFixedPoint(pixel, along, across, stepAlong, stepAcross, plot);
        return;
    }
    int error = along;
    for (int step = 0; step < along; ++step) {
        plot(*pixel, step);
        error += 2 * across;
        const bool crosses = error >= 2 * along;
        pixel += stepAlong + (crosses ? stepAcross : 0);
        error -= crosses ? 2 * along : 0;
    }
}

/// Calls `plot(Color& pixel, int64_t step)` for each step of a clipped line, in their order.
template <class Plot>
void walkSteps(const ClippedLine& line, Plot plot) {
    LinePlace place = line.start;
    for (std::int64_t i = 0; i < line.stepCount; ++i) {
        plot(*place.pixel, line.firstStep + i);
        advance(place, line.stride);
    }
}

/// Calls `plot(Color& pixel, int64_t step)` for each pixel of the line that lies in `clip`, which
/// lies in `image`, in the order of the steps.
template <class Plot>
void walkLine(const Image& image, const Rect& clip, Point from, Point to, Plot plot) {
    if (clip.contains(from) && clip.contains(to)) {
        walkInnerLine(image, from, to, plot);
    } else {
        walkSteps(clippedLine(image, clip, from, to), plot);
    }
}

}  // namespace canvas
