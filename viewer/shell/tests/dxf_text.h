#pragma once

#include <string>

namespace test {

inline constexpr int kDxfRed = 1;
inline constexpr int kDxfGreen = 3;

/// A line on layer 0 in the colour of that number, as the groups of a text DXF.
inline std::string dxfLine(int colour, double x0, double y0, double x1, double y1) {
    return "0\nLINE\n8\n0\n62\n" + std::to_string(colour) + "\n10\n" + std::to_string(x0) +
           "\n20\n" + std::to_string(y0) + "\n30\n0\n11\n" + std::to_string(x1) + "\n21\n" +
           std::to_string(y1) + "\n31\n0\n";
}

/// A text DXF of nothing but these entities.
inline std::string dxfOfEntities(const std::string& entities) {
    return "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}

/// A drawing of (0, 0) to (100, 50): a red frame of four lines, and the entities inside it.
inline std::string framedPlan(const std::string& inside = {}) {
    const std::string frame = dxfLine(kDxfRed, 0, 0, 100, 0) + dxfLine(kDxfRed, 100, 0, 100, 50) +
                              dxfLine(kDxfRed, 100, 50, 0, 50) + dxfLine(kDxfRed, 0, 50, 0, 0);
    return dxfOfEntities(frame + inside);
}

}  // namespace test
