#pragma once

// What the timing programs of the drawing stacks measure themselves against: one
// QPainter::drawLines call that draws all their lines, white on black.

#include <QImage>
#include <QLine>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <vector>

namespace timing {

/// The shortest of `rounds` runs, in milliseconds.
template <class Run>
double bestOf(int rounds, Run run) {
    double best = 1e300;
    for (int round = 0; round < rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        run();
        const std::chrono::duration<double, std::milli> taken =
            std::chrono::steady_clock::now() - start;
        best = std::min(best, taken.count());
    }
    return best;
}

/// Draws the lines into `image`, which it clears first, and answers the best time.
inline double painterLinesTime(const std::vector<QLine>& lines, QImage& image, int rounds) {
    return bestOf(rounds, [&] {
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setPen(Qt::white);
        painter.drawLines(lines.data(), int(lines.size()));
    });
}

}  // namespace timing
