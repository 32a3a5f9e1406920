/*
 * Keeps the one set of settings that the vectorizers share, and builds its table of circle points.
 */
#include "viewengine/model/vectors/vec_settings.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "viewengine/model/vector_operators.h"

using namespace tarvos;

namespace {

constexpr int kDefaultSegments = 24;
constexpr int kMaxSegments = 255;

}  // namespace

DwgVecSettings& tarvos::vecSettings() {
    static DwgVecSettings settings;
    return settings;
}

// The given step takes effect only along with a missing table; once a table exists, the step
// already set stays.
const DwgVecSettings& tarvos::vecSettingsForCurves(int extrusionStep) {
    if (vecSettings().segmentTable.empty()) {
        dwgSetVecCircle(kDefaultSegments);
        dwgSetVecExtrusion(extrusionStep);
    }
    return vecSettings();
}

void dwgSetVecCircle(int segments) {
    segments = std::clamp(segments, 0, kMaxSegments);
    if (segments == vecSettings().segmentCount()) return;

    std::vector<Vec2>& table = vecSettings().segmentTable;
    table.clear();
    // The empty table means unset, so the next vecSettingsForCurves makes the default one.
    if (segments == 0) return;
    for (int i = 0; i <= segments; ++i) {
        // The remainder brings the last angle back to exactly 0, so the circle closes without a
        // rounding gap: 4 segments give 5 points at 0, 90, 180, 270 and 0 degrees.
        const double angle = i % segments * kFullTurn / segments;
        table.push_back({std::cos(angle), std::sin(angle)});
    }
}

int dwgSetVecExtrusion(int step) {
    // Answers the step before the change, so that a caller can put it back. Only the low byte is
    // kept, so 256 would be stored as 0.
    return std::exchange(vecSettings().extrusionStep, static_cast<uint8_t>(step));
}

int dwgSetVecLtypes(int on) {
    return std::exchange(vecSettings().linetypes, static_cast<uint8_t>(on));
}

int dwgSetVecWidth(int mode) {
    return std::exchange(vecSettings().widthMode, static_cast<uint8_t>(mode));
}

int dwgSetVecFaces(int on) {
    return std::exchange(vecSettings().faces, static_cast<uint8_t>(on));
}
