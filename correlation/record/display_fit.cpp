#include "correlation/record/display_fit.h"

#include <algorithm>
#include <cmath>

namespace palcorr {

namespace {

constexpr double kLevelScale = 255.1;
constexpr double kHalfLevelScale = kLevelScale / 2;
constexpr int32_t kNeutral = 50;
constexpr int32_t kGreyLevels = 256;
constexpr int32_t kLargestGrey = 255;
constexpr double kNearZero = 1e-10;
constexpr double kNearHundred = 99.9999999999;
constexpr double kLevelOffset = 0.05;
constexpr double kMiddle = 127.5;
constexpr double kTopOfCurve = 255.4999999999;
constexpr double kBottomOfCurve = -0.4999999999;
constexpr double kNeutralLevel = 127;

int32_t clampGrey(double value) {
    const double truncated = std::trunc(value);
    if (!(truncated >= 0)) return 0;
    if (truncated > kLargestGrey) return kLargestGrey;
    return static_cast<int32_t>(truncated);
}

double brightnessCurve(double v, double exponent) {
    if (exponent == 1.0) return v;
    if (exponent == 0.0) return (kLargestGrey + kLevelOffset) / kLevelScale;
    if (exponent == -1.0) return kLevelOffset / kLevelScale;
    return std::pow(v, exponent);
}

double contrastCurve(double v, double exponent) {
    if (exponent == 1.0) return std::clamp(kLevelScale * v - kLevelOffset, 0.0, 255.0);
    if (exponent == 0.0) return v < 0.5 ? 0.0 : 255.0;
    if (exponent == -1.0) return kMiddle;
    const double t = std::pow(std::abs(v - 0.5) * 2, exponent);
    if (v >= 0.5) return std::min(kMiddle + t * kHalfLevelScale, kTopOfCurve);
    return std::max(kMiddle - t * kHalfLevelScale, kBottomOfCurve);
}

template <typename Transfer>
double squaredError(int32_t displayLevel, double contrastFactor, Transfer transfer) {
    double error = 0;
    for (int32_t level = 0; level < kGreyLevels; ++level) {
        const double difference =
            transfer(level) - linearTransfer(level, displayLevel, contrastFactor);
        error += difference * difference;
    }
    return error;
}

}  // namespace

int32_t linearTransfer(int32_t level, int32_t displayLevel, double contrastFactor) {
    const double b = kNeutralLevel - displayLevel;
    return clampGrey(((level - b) * contrastFactor + displayLevel + b) * 255.0 / 255.0);
}

double percentExponent(double percent) {
    if (std::abs(percent - kNeutral) < kNearZero) return 1.0;
    if (percent < kNearZero) return -1.0;
    if (percent > kNearHundred) return 0.0;
    return std::log(0.5) / std::log((100 - percent) / 100);
}

int32_t curveTransfer(int32_t level, double brightnessExponent, double contrastExponent) {
    const double v = brightnessCurve((level + kLevelOffset) / kLevelScale, brightnessExponent);
    return clampGrey(contrastCurve(v, contrastExponent));
}

BrightnessContrast fitBrightnessContrast(int32_t displayLevel, double contrastFactor) {
    const double brightness = std::trunc(100 - (kMiddle - displayLevel) / 255 * 100);
    const int32_t fitted = static_cast<int32_t>(std::clamp(brightness, 0.0, 100.0));
    if (contrastFactor == 1.0) return {fitted, kNeutral};

    const int32_t first = contrastFactor >= 1 ? kNeutral : 0;
    const int32_t last = contrastFactor >= 1 ? 100 : kNeutral;
    BrightnessContrast best{kNeutral, kNeutral};
    double bestError =
        squaredError(displayLevel, contrastFactor, [](int32_t level) { return double(level); });
    const double brightnessExponent = percentExponent(fitted);
    for (int32_t contrast = first; contrast <= last; ++contrast) {
        const double contrastExponent = percentExponent(contrast);
        const double error = squaredError(displayLevel, contrastFactor, [&](int32_t level) {
            return double(curveTransfer(level, brightnessExponent, contrastExponent));
        });
        if (error < bestError) {
            best = {fitted, contrast};
            bestError = error;
        }
    }
    return best;
}

}  // namespace palcorr
