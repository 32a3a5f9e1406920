#pragma once

// The pixels of a line that is one pixel wide.

#include <cstdint>
#include <cstdlib>

#include "platform/canvas/image.h"

namespace canvas {

/// The number of pixels in the line from `from` to `to`, which leaves out `to`.
inline std::int64_t stepsBetween(Point from, Point to) {
    return std::max(std::abs(std::int64_t(to.x) - from.x), std::abs(std::int64_t(to.y) - from.y));
}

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
    int error = along;
    for (int step = 0; step < along; ++step) {
        plot(*pixel, step);
        error += 2 * across;
        const bool crosses = error >= 2 * along;
        pixel += stepAlong + (crosses ? stepAcross : 0);
        error -= crosses ? 2 * along : 0;
    }
}

/// The same pixels for a line with any ends, as far as they lie in `clip`. It takes at most as many
/// steps as the clip is wide or high.
template <class Plot>
void walkClippedLine(const Image& image, const Rect& clip, Point from, Point to, Plot plot) {
    struct Axis {
        std::int64_t start;
        std::int64_t delta;
        std::int64_t first;
        std::int64_t last;
    };
    if (std::max(from.x, to.x) < clip.left || std::min(from.x, to.x) >= clip.right) return;
    if (std::max(from.y, to.y) < clip.top || std::min(from.y, to.y) >= clip.bottom) return;

    Axis along{from.x, std::int64_t(to.x) - from.x, clip.left, clip.right - 1};
    Axis across{from.y, std::int64_t(to.y) - from.y, clip.top, clip.bottom - 1};
    const bool isSteep = std::abs(across.delta) > std::abs(along.delta);
    if (isSteep) std::swap(along, across);

    const std::int64_t length = std::abs(along.delta);
    const bool isForward = along.delta > 0;
    const std::int64_t entry = isForward ? along.first - along.start : along.start - along.last;
    const std::int64_t exit = isForward ? along.last - along.start : along.start - along.first;
    const std::int64_t end = std::min(length, exit + 1);
    const std::int64_t first = std::max<std::int64_t>(entry, 0);
    if (first >= end) return;
    // The offset across is the step's share of the rise, rounded: found once at the first step,
    // and then carried on by its remainder.
    const auto rise = std::uint64_t(std::abs(across.delta));
    const auto runLength = std::uint64_t(length);
    const std::uint64_t product = std::uint64_t(first) * rise + runLength / 2;
    auto offset = std::int64_t(product / runLength);
    std::uint64_t remainder = product % runLength;
    for (std::int64_t step = first; step < end; ++step) {
        const std::int64_t a = along.start + (isForward ? step : -step);
        const std::int64_t b = across.start + (across.delta < 0 ? -offset : offset);
        if (b >= across.first && b <= across.last) {
            plot(isSteep ? image.row(int(a))[b] : image.row(int(b))[a], step);
        }
        remainder += rise;
        if (remainder >= runLength) {
            remainder -= runLength;
            ++offset;
        }
    }
}

template <class Plot>
void walkLine(const Image& image, const Rect& clip, Point from, Point to, Plot plot) {
    if (clip.contains(from) && clip.contains(to)) {
        walkInnerLine(image, from, to, plot);
    } else {
        walkClippedLine(image, clip, from, to, plot);
    }
}

}  // namespace canvas
