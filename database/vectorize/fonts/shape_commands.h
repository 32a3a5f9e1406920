#pragma once

// The bytes of a shape definition.

namespace tarvos::shape {

enum Command {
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
    kIfVertical = 14,
    kReserved = 15
    // Any higher byte is a vector: its length above, and its direction below.
};

}  // namespace tarvos::shape
