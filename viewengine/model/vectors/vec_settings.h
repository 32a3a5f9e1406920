#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "viewengine/include/vectorizers.h"

/// What all vectorizers go by. The renderer sets it before each pass.
struct DwgVecSettings {
    /// The unit circle in equal steps, the last point repeating the first; empty until it is set.
    std::vector<Vec2> segmentTable;
    std::uint8_t extrusionStep = 0;
    std::uint8_t linetypes = 0;
    std::uint8_t widthMode = 0;
    std::uint8_t faces = 0;
    /// Set while a drawing with a database is drawn: the centres of plain arcs and circles, and
    /// the corners of traces, are then world points.
    bool worldCentres = true;
    /// The buffer that the renderer is having filled, if it says so.
    std::span<const DwgVecPoint> outputLimit;

    int segmentCount() const {
        return segmentTable.empty() ? 0 : static_cast<int>(segmentTable.size()) - 1;
    }
    /// Whether the point of that index on a thick curve gets a vertical edge.
    bool hasEdgeAt(int index) const { return extrusionStep != 0 && index % extrusionStep == 0; }
};

namespace tarvos {

DwgVecSettings& vecSettings();

/// The settings, after a missing segment table was made and `extrusionStep` set with it.
const DwgVecSettings& vecSettingsForCurves(int extrusionStep);

}  // namespace tarvos
