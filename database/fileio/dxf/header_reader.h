#pragma once

// The HEADER section, which is read twice: first for what decides how the file is read.

#include "database/fileio/dxf/read_state.h"

/// The numbers are shown to the user.
enum class KxDxfHeaderStatus {
    kOk = 0,
    kUnreadable = 1,
    kNoVariable = 2,
    kBadValue = 4,
    kBadLayer = 5,
    kBadTextStyle = 6,
    kBadPoint2d = 7,
    kBadPoint3d = 8,  ///< Also a coordinate system that is not orthonormal.
    kBadValueClass = 9,
    kUserBreak = 11,
    kBadLinetype = 12,
};

/// Finds the version, the code page and the handle settings, and comes back.
KxDxfHeaderStatus kxdbDxfHeaderPrescan(KxDbDxfReadState& state);

/// Gives the header its variables. The drawing must not be the current one meanwhile, or the
/// setters would look for records that are still to come.
KxDxfHeaderStatus kxdbDxfReadHeaderVars(KxDbDxfReadState& state);
