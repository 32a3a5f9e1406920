#pragma once

#include <cstdint>

namespace platform {
class KeyStore;
}

/// The raster library's budget when no setting gives one: enough that a fitted view of a large
/// image is neither paged to disk nor refused.
inline constexpr std::uint64_t kDefaultRasterBudgetMB = 512;

/// The module's uses of the colour-space and raster libraries, taken once for the process on the
/// first call and given back when the module is unloaded. The raster library's memory budget is
/// the setting "LMMemoryBudget" (megabytes) of the module's settings key, when it is positive.
void bindRasterLibrary();

/// The budget in bytes that the store asks for, or the default.
std::uint64_t rasterBudgetBytes(const platform::KeyStore& store, const char* productKey);
