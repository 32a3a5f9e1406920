#pragma once

// The pixels of a line that is one pixel wide.
//
// A line takes one step along its longer axis for each pixel, leaving out its last point. At step
// s its offset across is s times its rise over its run, rounded: the floor of
// (s * rise + run / 2) / run, in whole numbers. A line of at most 2^16 steps reads it at each step
// from a fixed-point slope, exact for its length, wherever its walk starts; a longer one carries
// it from step to step by its remainder (the clipped walk), so that it never divides after its
// first step. A line that crosses the clip's edge is cut to the steps whose pixels lie within,
// along both axes, before its walk, so that no step tests its pixel.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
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

inline constexpr int kFractionBits = 32;

/// The rise over the run in 32.32 fixed point, rounded up, so that the figure never lies below the
/// true fraction.
inline std::uint64_t fixedPointSlope(std::int64_t rise, std::int64_t run) {
    return ((std::uint64_t(rise) << kFractionBits) + std::uint64_t(run) - 1) / std::uint64_t(run);
}

/// Half a step across over the run, (run / 2) / run, in 32.32 fixed point, rounded up as well.
inline std::uint64_t fixedPointHalf(std::int64_t run) {
    return fixedPointSlope(run / 2, run);
}

/// The offset across at `step` read from a fixed-point slope and half.
inline std::int64_t fixedPointOffset(std::int64_t step, std::uint64_t slope, std::uint64_t half) {
    return std::int64_t((std::uint64_t(step) * slope + half) >> kFractionBits);
}

/// Walks a line wholly in its image of `along` steps and `across` rise, at most
/// `kLongestFixedPointRun` steps, reading each step's offset across from the fixed-point slope:
/// the steps do not wait on one another, as the carried remainder makes them.
template <class Plot>
void walkInnerFixedPoint(Color* pixel, int along, int across, std::ptrdiff_t stepAlong,
                         std::ptrdiff_t stepAcross, Plot plot) {
    const std::uint64_t slope = fixedPointSlope(across, along);
    const std::uint64_t half = fixedPointHalf(along);
    for (int step = 0; step < along; ++step) {
        const auto offset = std::ptrdiff_t(fixedPointOffset(step, slope, half));
        plot(pixel[step * stepAlong + offset * stepAcross], step);
    }
}

/// The steps that a straight walk takes in one block: one step at a time, the loop costs more
/// than the pixel.
inline constexpr int kStepsPerBlock = 4;

/// Calls `plot` for each of `along` pixels from `pixel` on, each `stepAlong` from the one before,
/// in their order: a line along one row or one column, whose offset across never grows.
template <class Plot>
void walkStraight(Color* pixel, int along, std::ptrdiff_t stepAlong, Plot plot) {
    int step = 0;
    for (; step + kStepsPerBlock <= along; step += kStepsPerBlock) {
        for (int inBlock = 0; inBlock < kStepsPerBlock; ++inBlock) {
            plot(pixel[inBlock * stepAlong], step + inBlock);
        }
        pixel += kStepsPerBlock * stepAlong;
    }
    for (; step < along; ++step) {
        plot(*pixel, step);
        pixel += stepAlong;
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
        thin_line_detail::walkStraight(pixel, along, stepAlong, plot);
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

/// A line whose offset across at any step is read from its fixed-point slope, so that it can be
/// walked in parts, from any step: a part lights exactly the pixels that the whole walk lights at
/// the same steps. Its pixels are found in one image, by their place from its first pixel.
struct SteppedLine {
    std::int64_t origin = 0;  ///< the place of the pixel of step 0, which may lie outside
    std::ptrdiff_t stepAlong = 0;
    std::ptrdiff_t stepAcross = 0;
    std::uint64_t slope = 0;
    std::uint64_t half = 0;
    Point from;
    std::int32_t run = 0;  ///< the steps along the longer axis
    std::int32_t rise = 0;
    bool isSteep = false;  ///< whether the steps go along the columns
    bool isForward = false;
    bool isAcrossForward = false;
};

/// The line from `from` to `to` in an image `width` pixels wide, unless it is longer than its
/// fixed-point slope holds (`kLongestFixedPointRun`).
inline std::optional<SteppedLine> steppedLine(Point from, Point to, int width) {
    const std::int64_t dx = std::int64_t(to.x) - from.x;
    const std::int64_t dy = std::int64_t(to.y) - from.y;
    SteppedLine line;
    line.isSteep = std::abs(dy) > std::abs(dx);
    const std::int64_t along = line.isSteep ? dy : dx;
    const std::int64_t across = line.isSteep ? dx : dy;
    if (std::abs(along) > thin_line_detail::kLongestFixedPointRun) return std::nullopt;
    line.from = from;
    line.run = std::int32_t(std::abs(along));
    line.rise = std::int32_t(std::abs(across));
    line.isForward = along > 0;
    line.isAcrossForward = across >= 0;
    const std::ptrdiff_t alongPixel = line.isSteep ? width : 1;
    const std::ptrdiff_t acrossPixel = line.isSteep ? 1 : width;
    line.stepAlong = line.isForward ? alongPixel : -alongPixel;
    line.stepAcross = line.isAcrossForward ? acrossPixel : -acrossPixel;
    line.origin = std::int64_t(from.y) * width + from.x;
    if (line.run > 0) {
        line.slope = thin_line_detail::fixedPointSlope(line.rise, line.run);
        line.half = thin_line_detail::fixedPointHalf(line.run);
    }
    return line;
}

namespace thin_line_detail {

/// The steps from `first` up to before `end` whose place along lies from `low` to `high`.
inline std::pair<std::int64_t, std::int64_t> stepsAlongWithin(const SteppedLine& line,
                                                              std::int64_t low, std::int64_t high,
                                                              std::int64_t first,
                                                              std::int64_t end) {
    const std::int64_t start = line.isSteep ? line.from.y : line.from.x;
    const std::int64_t entry = line.isForward ? low - start : start - high;
    const std::int64_t exit = line.isForward ? high - start : start - low;
    return {std::max(first, entry), std::min(end, exit + 1)};
}

/// The steps from `first` up to before `end` whose place across lies from `low` to `high`.
inline std::pair<std::int64_t, std::int64_t> stepsAcrossWithin(const SteppedLine& line,
                                                               std::int64_t low, std::int64_t high,
                                                               std::int64_t first,
                                                               std::int64_t end) {
    const std::int64_t start = line.isSteep ? line.from.x : line.from.y;
    const Axis across{start, line.isAcrossForward ? line.rise : -std::int64_t(line.rise), low,
                      high};
    return stepsWithin(across, line.rise, line.run, first, end);
}

}  // namespace thin_line_detail

/// The steps of `line` whose pixels lie in `clip`: from the first up to before the end, which
/// are equal where none does.
inline std::pair<std::int64_t, std::int64_t> stepsIn(const SteppedLine& line, const Rect& clip) {
    using namespace thin_line_detail;
    // Left and right along the line's steps, top and bottom across them.
    const Rect turned = line.isSteep ? Rect{clip.top, clip.left, clip.bottom, clip.right} : clip;
    const auto [first, end] = stepsAlongWithin(line, turned.left, turned.right - 1, 0, line.run);
    if (first >= end) return {0, 0};
    const auto steps = stepsAcrossWithin(line, turned.top, turned.bottom - 1, first, end);
    return steps.first < steps.second ? steps : std::pair<std::int64_t, std::int64_t>{0, 0};
}

/// Calls `plot(Color& pixel, int64_t step)` for each step of `line` from `first` up to before
/// `end`, in their order; their pixels lie in the image whose first pixel is `pixels`.
template <class Plot>
void walkStepped(Color* pixels, const SteppedLine& line, std::int64_t first, std::int64_t end,
                 Plot plot) {
    for (std::int64_t step = first; step < end; ++step) {
        const std::int64_t offset = thin_line_detail::fixedPointOffset(step, line.slope, line.half);
        plot(pixels[line.origin + step * line.stepAlong + offset * line.stepAcross], step);
    }
}

/// Calls `plot(Color& pixel, int64_t step)` for each pixel of the line that lies in `clip`, which
/// lies in `image`, in the order of the steps.
template <class Plot>
void walkLine(const Image& image, const Rect& clip, Point from, Point to, Plot plot) {
    if (clip.contains(from) && clip.contains(to)) {
        walkInnerLine(image, from, to, plot);
        return;
    }
    if (std::max(from.x, to.x) < clip.left || std::min(from.x, to.x) >= clip.right) return;
    if (std::max(from.y, to.y) < clip.top || std::min(from.y, to.y) >= clip.bottom) return;
    // A line cut at the clip's edge reads its steps from the fixed-point slope too, where that
    // holds, from its first step within.
    if (const std::optional<SteppedLine> line = steppedLine(from, to, image.width())) {
        const auto [first, end] = stepsIn(*line, clip);
        walkStepped(image.row(0), *line, first, end, plot);
        return;
    }
    walkSteps(clippedLine(image, clip, from, to), plot);
}

}  // namespace canvas
