#pragma once

// A pattern hatch of many islands: one family of lines at 45 degrees, 0.01 apart, inside nested
// square loops about the origin whose half-sizes step down by 1 from 1000. With style normal the
// lines run in every other ring.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>

#include "database/include/hatch.h"

namespace test {

constexpr double kOuterHalfSize = 1000;
constexpr double kNestedHatchSpacing = 0.01;
constexpr int kMostNestedLoops = 1000;

/// A new hatch of `loops` nested squares, at most `kMostNestedLoops`, the outermost external.
inline KxDbHatch* nestedSquaresHatch(int loops, double spacing = kNestedHatchSpacing) {
    auto* hatch = new KxDbHatch;
    hatch->setPatternAngle(std::numbers::pi / 4);
    hatch->setPatternSpace(spacing);
    hatch->setPattern(KxDbHatch::kPatternByUser, nullptr);
    for (int loop = 0; loop < loops; ++loop) {
        const double half = kOuterHalfSize - loop;
        const KxGePoint2dArray corners{
            {-half, -half}, {half, -half}, {half, half}, {-half, half}, {-half, -half}};
        const int32_t type = loop == 0 ? KxDbHatch::kLoopExternal : 0;
        hatch->appendLoop(type, corners, KxGeDoubleArray());
    }
    return hatch;
}

/// Gives the hatch a pattern of two families: one at 45 degrees, its lines `spacing` apart, and
/// one across it, its lines `sparseRatio` times as far apart, listed second or, with
/// `isSparseFirst`, first. The pattern is read from a file that is written into `folder`. False
/// where it could not be set.
inline bool setDenseAndSparsePattern(KxDbHatch& hatch, const std::filesystem::path& folder,
                                     double spacing, double sparseRatio,
                                     bool isSparseFirst = false) {
    constexpr char kName[] = "DENSESPARSE";
    {
        const std::string dense = "45, 0,0, 0,1\n";
        const std::string sparse = "135, 0,0, 0," + std::to_string(sparseRatio) + '\n';
        std::ofstream file(folder / "densesparse.pat");
        file << '*' << kName << ", Dense lines across sparse ones\n"
             << (isSparseFirst ? sparse + dense : dense + sparse);
    }
    // The pattern's file is looked for in the current folder.
    const std::filesystem::path wasCurrent = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    // The angle turns the pattern's own angles.
    const bool isSet = hatch.setPatternAngle(0) == Ozra::eOk &&
                       hatch.setPattern(KxDbHatch::kPatternCustom, kName) == Ozra::eOk;
    std::filesystem::current_path(wasCurrent);
    return isSet && hatch.setPatternScale(spacing) == Ozra::eOk &&
           hatch.numPatternDefinitions() == 2;
}

/// The lines that a hatch of `loops` nested squares has: for each ring between two loops that
/// is hatched, about its area over the spacing, divided by the length of a piece across it.
inline double nestedSquaresLineLength(int loops, double spacing = kNestedHatchSpacing) {
    double area = 0;
    for (int loop = 0; loop < loops; loop += 2) {
        const double outer = kOuterHalfSize - loop;
        const double inner = loop + 1 < loops ? outer - 1 : 0;
        area += 4 * (outer * outer - inner * inner);
    }
    return area / spacing;
}

}  // namespace test
