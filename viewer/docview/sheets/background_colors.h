#pragma once

// The two palette entries that depend on a view's background. Red is the low byte.

#include <cstdint>

#include "viewengine/include/device.h"

/// The `Background` that follows the desktop.
inline constexpr int kBackgroundSystem = 3;

inline constexpr int kBackgroundEntry = 0;
inline constexpr int kForegroundEntry = 7;
inline constexpr std::uint32_t kBlackEntry = 0x000000;
inline constexpr std::uint32_t kWhiteEntry = 0xFFFFFF;

std::uint32_t QvBackgroundColor(int mode);

/// Sets the background, and on black or white the opposite foreground.
void QvSetBackgroundEntries(DevRecord* device, int mode);

/// Whether one of the colours would hardly show on the other.
bool QvAreColorsClose(std::uint32_t first, std::uint32_t second);
