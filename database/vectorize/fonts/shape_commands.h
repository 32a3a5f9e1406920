#pragma once

// The bytes of a shape definition, as shape files, big fonts and unifonts hold them.

#include <cstdint>

namespace KxDbShape {

enum Command : uint8_t {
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

}  // namespace KxDbShape
