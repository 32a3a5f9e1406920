#pragma once

// What the timing programs of the drawing stacks measure themselves against: one
// QPainter::drawLines call that draws all their lines, white on black.

#include <QImage>
#include <QLine>
#include <QPainter>
#include <vector>

#include "platform/system/tests/timing/clocks.h"

namespace timing {

/// Draws the lines into `image`, which it clears first, and answers the best time in
/// milliseconds of `clock`.
inline double painterLinesTime(const std::vector<QLine>& lines, QImage& image, int rounds,
                               Clock clock = wallSeconds) {
    return bestMillisecondsOf(
        rounds,
        [&] {
            image.fill(Qt::black);
            QPainter painter(&image);
            painter.setPen(Qt::white);
            painter.drawLines(lines.data(), int(lines.size()));
        },
        clock);
}

}  // namespace timing
