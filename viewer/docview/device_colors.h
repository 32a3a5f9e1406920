#pragma once

// A palette entry of a device holds red in its low byte, then green, then blue; the top byte is
// not a colour.

#include <QRgb>
#include <cstdint>

#include "platform/canvas/color.h"

inline std::uint32_t QvDeviceColorOf(QRgb color) {
    const auto red = static_cast<std::uint32_t>(qRed(color));
    const auto green = static_cast<std::uint32_t>(qGreen(color));
    const auto blue = static_cast<std::uint32_t>(qBlue(color));
    return red | green << 8 | blue << 16;
}

constexpr canvas::Color QvCanvasColorOf(std::uint32_t deviceColor) {
    return canvas::rgb(deviceColor & 0xFF, deviceColor >> 8 & 0xFF, deviceColor >> 16 & 0xFF);
}
