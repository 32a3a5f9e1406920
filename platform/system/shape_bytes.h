#pragma once

// The bytes of a compiled shape, as shape files, big fonts and unifonts hold them: a definition's
// name and commands, and what each command byte means. The database's and the view engine's
// interpreters, and the generator of our fonts, read and write them alike.

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/system/bytes.h"

namespace platform::shape {

enum Command : std::uint8_t {
    kEnd = 0,
    kPenDown = 1,
    kPenUp = 2,
    kDivideScale = 3,
    kMultiplyScale = 4,
    kPush = 5,
    kPop = 6,
    kSubshape = 7,
    kDisplacement = 8,
    kDisplacements = 9,
    kOctantArc = 10,
    kFractionalArc = 11,
    kBulgeArc = 12,
    kBulgeArcs = 13,
    /// The next command counts only in vertical text.
    kIfVertical = 14,
    kReserved = 15,
    /// From here on the high half of the byte is a length, and the low half a direction.
    kFirstVector = 16,
};

/// A step of one unit in a vector byte's direction, which may be as long as a diagonal.
struct Step {
    double x;
    double y;
};

/// The sixteen directions of a vector byte's low half, counterclockwise from east.
inline constexpr std::array<Step, kFirstVector> kDirections = {{
    {1, 0},
    {1, 0.5},
    {1, 1},
    {0.5, 1},
    {0, 1},
    {-0.5, 1},
    {-1, 1},
    {-1, 0.5},
    {-1, 0},
    {-1, -0.5},
    {-1, -1},
    {-0.5, -1},
    {0, -1},
    {0.5, -1},
    {1, -1},
    {1, -0.5},
}};

/// How many steps a vector byte (kFirstVector or above) goes.
inline constexpr int vectorLength(std::uint8_t command) {
    return command / kFirstVector;
}

inline constexpr const Step& vectorDirection(std::uint8_t command) {
    return kDirections[command % kFirstVector];
}

/// One shape of a font: its name, and the commands that follow the name's terminating zero.
struct Definition {
    std::string_view name;
    ByteView commands;  ///< empty if the name has no end
};

/// Splits the bytes of one definition, which lie in its font.
inline Definition splitDefinition(ByteView bytes) {
    const std::string_view text = asText(bytes);
    const size_t nameLength = text.find('\0');
    if (nameLength == std::string_view::npos) return {text, {}};
    return {text.substr(0, nameLength), bytes.subspan(nameLength + 1)};
}

}  // namespace platform::shape
