#pragma once

// Brightness and contrast from a stored view. The view gives a linear grey transfer by a display
// level c and a contrast factor k; the caller's record wants a brightness and a contrast in
// 0..100 (50 neutral) that define a transfer of two power curves. The contrast is the one whose
// curve comes closest to the linear transfer, in least squares over the 256 grey levels.

#include <cstdint>

namespace palcorr {

struct BrightnessContrast {
    int32_t brightness = 50;
    int32_t contrast = 50;
};

/// Grey level i through the stored linear transfer of level c and factor k, clamped to 0..255.
int32_t linearTransfer(int32_t level, int32_t displayLevel, double contrastFactor);

/// The exponent of a percentage: 1 at 50, -1 at 0, 0 at 100.
double percentExponent(double percent);

/// Grey level i through the curves of the brightness and contrast exponents, clamped to 0..255.
int32_t curveTransfer(int32_t level, double brightnessExponent, double contrastExponent);

/// The brightness and contrast that fit the view's display level and contrast factor.
BrightnessContrast fitBrightnessContrast(int32_t displayLevel, double contrastFactor);

}  // namespace palcorr
