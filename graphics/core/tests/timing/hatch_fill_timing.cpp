// Times cutting the boundaries of random hatches into triangles, as the pipeline fills them,
// against the canvas's own polygon scanner turning the same boundaries into runs of pixels. Each
// hatch is an outer boundary with up to two islands, a few to two hundred pixels across. It
// prints both times and their ratio beside the target, and fails on nothing.
//
//     hatch_fill_timing [hatch count]

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <random>
#include <span>
#include <vector>

#include "graphics/core/math/contour_set.h"
#include "platform/canvas/polygon_scanner.h"
#include "platform/system/tests/timing/bench_line.h"
#include "platform/system/tests/timing/clocks.h"

namespace {

constexpr int default_hatch_count = 10'000;
constexpr int rounds = 5;
constexpr double target = 3;
constexpr unsigned seed = 1;
constexpr int window_size = 1000;
constexpr int outer_corners_least = 4;
constexpr int outer_corners_most = 24;
constexpr int islands_most = 2;
constexpr int island_corners = 4;
constexpr double radius_least = 5;
constexpr double radius_most = 100;

struct Hatch {
    std::vector<int> counts;
    std::vector<VL_Point> points;
    canvas::Rect bounds;
};

/// A boundary of corners at random distances about a centre, in order round it.
void add_loop(Hatch& hatch, std::mt19937& random, double x, double y, double radius, int corners) {
    std::uniform_real_distribution<double> reach(0.5, 1.0);
    for (int i = 0; i < corners; ++i) {
        const double angle = 2 * std::numbers::pi * i / corners;
        const double distance = radius * reach(random);
        hatch.points.push_back(
            {float(x + distance * std::cos(angle)), float(y + distance * std::sin(angle)), 0});
    }
    hatch.counts.push_back(corners);
}

std::vector<Hatch> random_hatches(int count) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> place(radius_most, window_size - radius_most);
    std::uniform_real_distribution<double> size(radius_least, radius_most);
    std::uniform_int_distribution<int> outer_corners(outer_corners_least, outer_corners_most);
    std::uniform_int_distribution<int> islands(0, islands_most);
    std::vector<Hatch> hatches(static_cast<std::size_t>(count));
    for (Hatch& hatch : hatches) {
        const double x = place(random);
        const double y = place(random);
        const double radius = size(random);
        add_loop(hatch, random, x, y, radius, outer_corners(random));
        // Islands inside the half of the boundary's least reach.
        const int island_count = islands(random);
        for (int i = 0; i < island_count; ++i) {
            const double offset = radius * (i == 0 ? -0.25 : 0.25);
            add_loop(hatch, random, x + offset, y, radius * 0.2, island_corners);
        }
        const int left = int(std::floor(x - radius));
        const int top = int(std::floor(y - radius));
        const int side = int(std::ceil(2 * radius)) + 1;
        hatch.bounds = {left, top, left + side, top + side};
    }
    return hatches;
}

double triangulating(const std::vector<Hatch>& hatches, long& triangles) {
    triangles = 0;
    const auto count = [](const VL_Point*, const VL_Point*, const VL_Point*, void* total) {
        ++*static_cast<long*>(total);
    };
    return timing::secondsOf([&] {
        for (const Hatch& hatch : hatches) {
            const VL_Contour_Set set(int(hatch.counts.size()), hatch.counts.data(),
                                     hatch.points.data(), false);
            set->triangulate(count, &triangles);
        }
    });
}

double scanning(const std::vector<Hatch>& hatches, long& pixels) {
    pixels = 0;
    canvas::PolygonScanner scanner;
    return timing::secondsOf([&] {
        for (const Hatch& hatch : hatches) {
            std::size_t first = 0;
            for (const int corners : hatch.counts) {
                scanner.addFigure(std::span(hatch.points).subspan(first, std::size_t(corners)));
                first += std::size_t(corners);
            }
            scanner.scan(hatch.bounds, canvas::FillRule::Alternate,
                         [&](int, std::span<const canvas::PolygonScanner::Span> spans) {
                             for (const canvas::PolygonScanner::Span& span : spans) {
                                 pixels += span.right - span.left;
                             }
                         });
        }
    });
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : default_hatch_count;
    const std::vector<Hatch> hatches = random_hatches(count);
    double sweep = std::numeric_limits<double>::infinity();
    double scanner = std::numeric_limits<double>::infinity();
    long triangles = 0;
    long pixels = 0;
    // Taken in turn, so that a change in the load of the machine meets both.
    for (int round = 0; round < rounds; ++round) {
        sweep = std::min(sweep, triangulating(hatches, triangles));
        scanner = std::min(scanner, scanning(hatches, pixels));
    }
    std::printf("%d hatches: %ld triangles in %.3f s; %ld pixels scanned in %.3f s (%.2f of it)\n",
                count, triangles, sweep, pixels, scanner, sweep / scanner);
    timing::benchLine("fill 10,000 random hatch boundaries as triangles (canvas polygon scanner)",
                      sweep, scanner, target, "s");
    return 0;
}
