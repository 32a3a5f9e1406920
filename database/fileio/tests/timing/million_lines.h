#pragma once

#include <string>
#include <vector>

#include "platform/system/tests/timing/clocks.h"

namespace timing {

/// A release-12 text DXF of `entityCount` entities: LINE entities only, or in turn lines,
/// circles, texts, polylines and references to `blocks` blocks, on many layers.
std::string drawingOfEntities(int entityCount, bool isMixed, int blocks);

/// The same of a million entities: a million LINE entities, or a million of the mixed kinds.
std::string millionEntities(bool isMixed, int blocks);

/// The bare read of a text DXF file, the least that any reader of one must do: a plain loop that
/// reads the whole file, cuts it into lines and converts every number, group codes and the values
/// of the numeric groups, with std::from_chars. Answers the sum of the values, so that the work
/// cannot be left out. The loop's code lies at `kBarePassPlaces` places in the program, each call
/// running the next: the best of that many calls or more has it at its fastest place.
double barePass(const std::string& path);
inline constexpr int kBarePassPlaces = 3;

/// The bare read of a binary DXF file: a plain loop that reads the whole file and takes each group
/// in turn, its code and then its value, copying a number into its type and stepping over a text
/// to its end. Answers the sum of the numbers.
double binaryBarePass(const std::string& path);

struct Line {
    double x0, y0, x1, y1;
};

/// `count` short lines at random places in a box of `width` by `height` from the origin, the same
/// ones on every call.
std::vector<Line> randomLines(int count, double width, double height);

/// A release-12 text DXF of LINE entities.
std::string lineDrawing(const std::vector<Line>& lines);

}  // namespace timing
