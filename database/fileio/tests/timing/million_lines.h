#pragma once

#include <string>
#include <vector>

#include "platform/system/tests/timing/clocks.h"

namespace timing {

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
