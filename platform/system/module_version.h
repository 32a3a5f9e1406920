#pragma once

#include <array>
#include <cstdint>

namespace platform {

/// What a library or module says about itself. A text that is not given is empty.
struct ModuleVersion {
    /// From the most significant to the least: {0, 5, 1, 0} reads 0.5.1.0.
    using Number = std::array<std::uint16_t, 4>;

    Number productVersion{};
    Number fileVersion{};
    const char* productName = "";
    const char* description = "";
    const char* company = "";
    const char* copyright = "";
    const char* moduleName = "";
    const char* moduleType = "";
    const char* modulePlatform = "";
};

inline constexpr char kModuleVersionSymbol[] = "briscaModuleVersion";

}  // namespace platform

/// Exports a module's version record. Use it once in a module, outside any namespace:
///
///     BRISCA_MODULE_VERSION(.productVersion = {0, 5, 0, 0}, .description = "Display driver");
#define BRISCA_MODULE_VERSION(...)                                 \
    extern "C" const platform::ModuleVersion briscaModuleVersion { \
        __VA_ARGS__                                                \
    }
