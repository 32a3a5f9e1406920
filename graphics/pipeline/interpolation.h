#pragma once

// The value a fraction `t` of the way from one to another.

#include "graphics/core/appearance/texture.h"
#include "graphics/core/math/value_types.h"

inline float VD_Between(float from, float to, double t) {
    return float(from + (double(to) - from) * t);
}

inline VL_Parameter VD_Between(const VL_Parameter& from, const VL_Parameter& to, double t) {
    return {VD_Between(from.u, to.u, t), VD_Between(from.v, to.v, t), VD_Between(from.w, to.w, t)};
}

inline VL_Vector VD_Between(const VL_Vector& from, const VL_Vector& to, double t) {
    return {VD_Between(from.x, to.x, t), VD_Between(from.y, to.y, t), VD_Between(from.z, to.z, t)};
}

inline VL_RGB VD_Between(const VL_RGB& from, const VL_RGB& to, double t) {
    return {VD_Between(from.red, to.red, t), VD_Between(from.green, to.green, t),
            VD_Between(from.blue, to.blue, t)};
}

/// Truncated, and kept within a byte.
inline unsigned char VD_To_Byte(double value) {
    return static_cast<unsigned char>(value > 0 ? std::min<double>(value, UINT8_MAX) : 0);
}

/// Opaque.
inline VL_RGB32 VD_Between(VL_RGB32 from, VL_RGB32 to, double t) {
    const auto channel = [t](int a, int b) { return VD_To_Byte(a + (b - a) * t); };
    return {channel(from.red, to.red), channel(from.green, to.green), channel(from.blue, to.blue)};
}

/// The fraction in space of what lies `t` of the way on the screen, between ends with those w.
inline double VD_In_Perspective(double t, float from_w, float to_w) {
    const double ratio = double(to_w) / from_w;
    const double corrected = t / (ratio + t * (1 - ratio));
    return std::isfinite(corrected) ? corrected : t;
}
