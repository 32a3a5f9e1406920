#pragma once

// Drawings that ask for far more lines than a device can show: blocks of blocks whose copies
// overlap, and an array of copies that all lie on one another. Each comes with a plainly drawn
// version that shows the same picture with one entity for each distinct line or circle.

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/address_sanitizer.h"

namespace test {

/// How long a picture of one of these drawings may take, when its work is bounded by what the
/// device can show: drawing every copy would take hours. The sanitizers make the same work
/// several times longer, and more on a loaded machine.
#ifdef BRISCA_ADDRESS_SANITIZER
constexpr auto kBoundedPictureTime = std::chrono::seconds(30);
#else
constexpr auto kBoundedPictureTime = std::chrono::seconds(5);
#endif

/// Copies of a block inside the block above it, and their distance along x, in drawing units.
constexpr int kCopiesPerLevel = 10;
constexpr double kCopyStep = 0.1;

namespace detail {

inline void addGroup(std::string& text, int code, const std::string& value) {
    text += std::to_string(code);
    text += '\n';
    text += value;
    text += '\n';
}

inline std::string number(double value) {
    return std::to_string(value);
}

/// As many digits as the value needs to be read back to the bit.
inline std::string preciseNumber(double value) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.17g", value);
    return digits;
}

inline std::string levelName(int level) {
    return "LEVEL" + std::to_string(level);
}

inline void addLine(std::string& text, double x0, double y0, double x1, double y1) {
    addGroup(text, 0, "LINE");
    addGroup(text, 8, "0");
    addGroup(text, 10, preciseNumber(x0));
    addGroup(text, 20, preciseNumber(y0));
    addGroup(text, 11, preciseNumber(x1));
    addGroup(text, 21, preciseNumber(y1));
}

inline void addCircle(std::string& text, double radius) {
    addGroup(text, 0, "CIRCLE");
    addGroup(text, 8, "0");
    addGroup(text, 10, "0");
    addGroup(text, 20, "0");
    addGroup(text, 40, number(radius));
}

inline void addInsert(std::string& text, const std::string& block, double x) {
    addGroup(text, 0, "INSERT");
    addGroup(text, 8, "0");
    addGroup(text, 2, block);
    addGroup(text, 10, preciseNumber(x));
    addGroup(text, 20, "0");
}

/// A reference to a block at a point, scaled and turned.
inline void addPlacedInsert(std::string& text, const std::string& block, double x, double y,
                            double xScale, double yScale, double rotation) {
    addGroup(text, 0, "INSERT");
    addGroup(text, 8, "0");
    addGroup(text, 2, block);
    addGroup(text, 10, preciseNumber(x));
    addGroup(text, 20, preciseNumber(y));
    addGroup(text, 41, preciseNumber(xScale));
    addGroup(text, 42, preciseNumber(yScale));
    addGroup(text, 50, preciseNumber(rotation));
}

inline void addCircleAt(std::string& text, double x, double y, double radius) {
    addGroup(text, 0, "CIRCLE");
    addGroup(text, 8, "0");
    addGroup(text, 10, preciseNumber(x));
    addGroup(text, 20, preciseNumber(y));
    addGroup(text, 40, number(radius));
}

inline void beginBlock(std::string& text, const std::string& name) {
    addGroup(text, 0, "BLOCK");
    addGroup(text, 8, "0");
    addGroup(text, 2, name);
    addGroup(text, 70, "0");
    addGroup(text, 10, "0");
    addGroup(text, 20, "0");
}

inline void endBlock(std::string& text) {
    addGroup(text, 0, "ENDBLK");
    addGroup(text, 8, "0");
}

inline void beginSection(std::string& text, const char* name) {
    addGroup(text, 0, "SECTION");
    addGroup(text, 2, name);
}

inline void endSection(std::string& text) {
    addGroup(text, 0, "ENDSEC");
}

/// A limits box around the drawing keeps both versions of a picture at one scale.
inline void addHeader(std::string& text, double width, double height) {
    beginSection(text, "HEADER");
    addGroup(text, 9, "$EXTMIN");
    addGroup(text, 10, number(-1));
    addGroup(text, 20, number(-1));
    addGroup(text, 9, "$EXTMAX");
    addGroup(text, 10, number(width + 1));
    addGroup(text, 20, number(height + 1));
    endSection(text);
}

/// The box that both versions of a picture are framed by.
inline void addFrame(std::string& text, double width, double height) {
    addLine(text, -1, -1, width + 1, -1);
    addLine(text, width + 1, -1, width + 1, height + 1);
    addLine(text, width + 1, height + 1, -1, height + 1);
    addLine(text, -1, height + 1, -1, -1);
}

}  // namespace detail

/// The width of the copies of `levels` levels: each level adds nine steps.
inline double nestedWidth(int levels) {
    return (kCopiesPerLevel - 1) * kCopyStep * levels;
}

/// Level 0 is a vertical line of length 1; each level above holds `kCopiesPerLevel` INSERTs of
/// the one below, `kCopyStep` apart. One INSERT of the top level stands in model space: it asks
/// for 10 to the power `levels` lines.
inline std::string nestedBlocksDxf(int levels) {
    using namespace detail;
    std::string text;
    const double width = nestedWidth(levels);
    addHeader(text, width, 1);
    beginSection(text, "BLOCKS");
    beginBlock(text, levelName(0));
    addLine(text, 0, 0, 0, 1);
    endBlock(text);
    for (int level = 1; level <= levels; ++level) {
        beginBlock(text, levelName(level));
        for (int copy = 0; copy < kCopiesPerLevel; ++copy)
            addInsert(text, levelName(level - 1), copy * kCopyStep);
        endBlock(text);
    }
    endSection(text);
    beginSection(text, "ENTITIES");
    addFrame(text, width, 1);
    addInsert(text, levelName(levels), 0);
    endSection(text);
    addGroup(text, 0, "EOF");
    return text;
}

/// What `nestedBlocksDxf(levels)` shows, drawn as one LINE for each distinct place.
inline std::string nestedBlocksPlainDxf(int levels) {
    using namespace detail;
    std::string text;
    const double width = nestedWidth(levels);
    addHeader(text, width, 1);
    beginSection(text, "ENTITIES");
    addFrame(text, width, 1);
    const int places = (kCopiesPerLevel - 1) * levels + 1;
    for (int place = 0; place < places; ++place) {
        const double x = place * kCopyStep;
        addLine(text, x, 0, x, 1);
    }
    endSection(text);
    addGroup(text, 0, "EOF");
    return text;
}

constexpr int kLargestArraySide = 32767;
constexpr double kArrayCircleRadius = 1;

/// What `stackedArrayDxf` shows: the one circle.
inline std::string stackedArrayPlainDxf() {
    using namespace detail;
    std::string text;
    const double diameter = 2 * kArrayCircleRadius;
    addHeader(text, diameter, diameter);
    beginSection(text, "ENTITIES");
    addGroup(text, 0, "CIRCLE");
    addGroup(text, 8, "0");
    addGroup(text, 10, number(kArrayCircleRadius));
    addGroup(text, 20, number(kArrayCircleRadius));
    addGroup(text, 40, number(kArrayCircleRadius));
    endSection(text);
    addGroup(text, 0, "EOF");
    return text;
}

/// Blocks of blocks whose copies lie closer than a pixel: `levels` levels of `kCopiesPerLevel`
/// INSERTs each, the top level's `topStep` apart along x, and each level below ten times closer.
inline std::string subPixelNestDxf(int levels, double topStep) {
    using namespace detail;
    std::string text;
    addHeader(text, 1, 1);
    beginSection(text, "BLOCKS");
    beginBlock(text, levelName(0));
    addLine(text, 0, 0, 0, 1);
    endBlock(text);
    double step = topStep;
    for (int level = 1; level < levels; ++level) step /= kCopiesPerLevel;
    for (int level = 1; level <= levels; ++level, step *= kCopiesPerLevel) {
        beginBlock(text, levelName(level));
        for (int copy = 0; copy < kCopiesPerLevel; ++copy)
            addInsert(text, levelName(level - 1), copy * step);
        endBlock(text);
    }
    endSection(text);
    beginSection(text, "ENTITIES");
    addFrame(text, 1, 1);
    addInsert(text, levelName(levels), 0);
    endSection(text);
    addGroup(text, 0, "EOF");
    return text;
}

/// What `subPixelNestDxf(levels, topStep)` asks for, drawn plainly: one LINE for each copy, at
/// the sum of its INSERTs' offsets.
inline std::string subPixelNestPlainDxf(int levels, double topStep) {
    using namespace detail;
    std::vector<double> places{0};
    double step = topStep;
    for (int level = 1; level < levels; ++level) step /= kCopiesPerLevel;
    for (int level = 1; level <= levels; ++level, step *= kCopiesPerLevel) {
        std::vector<double> below;
        below.swap(places);
        for (int copy = 0; copy < kCopiesPerLevel; ++copy) {
            for (const double place : below) places.push_back(place + copy * step);
        }
    }
    std::string text;
    addHeader(text, 1, 1);
    beginSection(text, "ENTITIES");
    addFrame(text, 1, 1);
    for (const double x : places) addLine(text, x, 0, x, 1);
    endSection(text);
    addGroup(text, 0, "EOF");
    return text;
}

/// A MINSERT of a block holding one circle, `side` columns by `side` rows, `spacing` apart.
inline std::string spacedArrayDxf(int side, double spacing) {
    using namespace detail;
    std::string text;
    const double diameter = 2 * kArrayCircleRadius;
    addHeader(text, diameter, diameter);
    beginSection(text, "BLOCKS");
    beginBlock(text, "RING");
    addCircle(text, kArrayCircleRadius);
    endBlock(text);
    endSection(text);
    beginSection(text, "ENTITIES");
    addGroup(text, 0, "INSERT");
    addGroup(text, 8, "0");
    addGroup(text, 2, "RING");
    addGroup(text, 10, number(kArrayCircleRadius));
    addGroup(text, 20, number(kArrayCircleRadius));
    addGroup(text, 70, std::to_string(side));
    addGroup(text, 71, std::to_string(side));
    addGroup(text, 44, preciseNumber(spacing));
    addGroup(text, 45, preciseNumber(spacing));
    endSection(text);
    addGroup(text, 0, "EOF");
    return text;
}

/// A MINSERT of a block holding one circle, `side` columns by `side` rows, all at one place.
inline std::string stackedArrayDxf(int side) {
    return spacedArrayDxf(side, 0);
}

/// One CIRCLE for each cell of `spacedArrayDxf(side, spacing)`.
inline std::string spacedArrayPlainDxf(int side, double spacing) {
    using namespace detail;
    std::string text;
    const double diameter = 2 * kArrayCircleRadius;
    addHeader(text, diameter, diameter);
    beginSection(text, "ENTITIES");
    for (int column = 0; column < side; ++column) {
        for (int row = 0; row < side; ++row) {
            addCircleAt(text, kArrayCircleRadius + column * spacing,
                        kArrayCircleRadius + row * spacing, kArrayCircleRadius);
        }
    }
    endSection(text);
    addGroup(text, 0, "EOF");
    return text;
}

}  // namespace test
