#include "rasterentity/imaging/raster_library_binding.h"

#include <algorithm>

#include "database/include/dynamic_linker.h"
#include "platform/system/key_store.h"
#include "raster/image/color_library.h"
#include "raster/image/color_space.h"
#include "raster/image/instance.h"
#include "rasterentity/imaging/std_imaging_services.h"

namespace {

constexpr const char* kBudgetValue = "LMMemoryBudget";
constexpr std::uint64_t kBytesPerMB = 1024 * 1024;
/// A terabyte: larger settings are taken as this.
constexpr std::int64_t kLargestBudgetMB = 1024 * 1024;
/// The module keeps its own checkpoint settings, and loads the plug-ins itself.
constexpr std::uint64_t kNoCheckpointBlocks = 0;
constexpr std::int32_t kNoBuiltInPlugIns = 0;

/// Holds the uses while the module is loaded; its end gives them back.
class LibraryUses {
public:
    LibraryUses() {
        if (csRep == nullptr) csInit();
        ++csRep->useCount();
        lmEnter(rasterBudgetBytes(platform::KeyStore::user(), kxrxProductKey()),
                kNoCheckpointBlocks, kNoBuiltInPlugIns);
    }
    ~LibraryUses() {
        if (lmRep != nullptr && --lmRep->useCount() <= 0) lmExit();
        if (csRep != nullptr && --csRep->useCount() <= 0) csExit();
    }
    LibraryUses(const LibraryUses&) = delete;
    LibraryUses& operator=(const LibraryUses&) = delete;
};

}  // namespace

std::uint64_t rasterBudgetBytes(const platform::KeyStore& store, const char* productKey) {
    const std::optional<std::int64_t> megabytes =
        store.number(rasterSettingsKey(productKey), kBudgetValue);
    if (megabytes && *megabytes > 0)
        return static_cast<std::uint64_t>(std::min(*megabytes, kLargestBudgetMB)) * kBytesPerMB;
    return kDefaultRasterBudgetMB * kBytesPerMB;
}

void bindRasterLibrary() {
    static const LibraryUses uses;
    (void)uses;
}
