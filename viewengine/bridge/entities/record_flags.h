#pragma once

#include <cstdint>

// Flags of engine records that only the database gives a meaning.

namespace tarvos {

inline constexpr uint8_t kAttributeVerifiable = 0x04;
inline constexpr uint8_t kAttributePreset = 0x08;

inline constexpr uint16_t kVertexOfCurveFit = 0x01;
inline constexpr uint16_t kVertexHasTangent = 0x02;
inline constexpr uint16_t kVertexOfSplineFit = 0x08;

/// Whether a mesh's surface type names a quadratic, a cubic or a Bezier surface.
constexpr bool isSmoothSurface(int type) {
    constexpr int kQuadratic = 5;
    constexpr int kCubic = 6;
    constexpr int kBezier = 8;
    return type == kQuadratic || type == kCubic || type == kBezier;
}

}  // namespace tarvos
