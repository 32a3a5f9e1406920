#pragma once

#include <string>
#include <vector>

namespace timing {

/// The processor time of this thread, which other work on a busy machine disturbs less.
double threadSeconds();

/// The processor time of every thread of this process.
double processSeconds();

/// The time that the work takes.
template <class Work>
double secondsOf(Work work) {
    const double start = threadSeconds();
    work();
    return threadSeconds() - start;
}

/// A release-12 text DXF of about `lineCount` lines of text: LINE entities only, or lines,
/// circles, texts, polylines and references to `blocks` blocks on many layers.
std::string drawingOfLines(int lineCount, bool isMixed, int blocks);

/// The same of a million lines.
std::string millionLines(bool isMixed, int blocks);

/// Reads the file, cuts it into lines and converts every number: what no reader of text DXF can
/// do without. Answers the sum of the numbers, so that the work cannot be left out.
double barePass(const std::string& path);

struct Line {
    double x0, y0, x1, y1;
};

/// `count` short lines at random places in a box of `width` by `height` from the origin, the same
/// ones on every call.
std::vector<Line> randomLines(int count, double width, double height);

/// A release-12 text DXF of LINE entities.
std::string lineDrawing(const std::vector<Line>& lines);

}  // namespace timing
