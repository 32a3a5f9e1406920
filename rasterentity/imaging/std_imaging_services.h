#pragma once

#include <cstdint>
#include <string>

#include "rasterentity/include/imaging_services.h"

namespace platform {
class KeyStore;
}

/// The module's imaging services. Destroying it gives the colour-space library back the message
/// and memory handlers that it had before `start`.
class StdImagingServices : public ImagingServicesImp {
public:
    StdImagingServices() = default;
    StdImagingServices(const StdImagingServices&) = delete;
    StdImagingServices& operator=(const StdImagingServices&) = delete;
    ~StdImagingServices() override;

    int start() override;
    int setBreakHook(int enable) override;
    const char* fileTypeFilter() override;
    int takeBreak() override;

    /// Offers every file named lm*.so in the folder to the raster library; answers how many it
    /// accepted.
    static int loadPlugIns(const std::string& folder);
    /// The folder of this module's own file, or nothing when it cannot be told.
    static std::string moduleFolder();
    /// "LMCheckpointDir" of the product's raster key, when it is there and fits a path of 259
    /// bytes; otherwise the folder for temporary files.
    static std::string checkpointFolder(const platform::KeyStore& store, const char* productKey);

private:
    static std::int32_t breakHook(std::int32_t rowsLeft);

    bool m_handlersTaken = false;
    std::string m_fileTypeFilter;
};

/// The key below the product's key that holds the module's settings.
std::string rasterSettingsKey(const char* productKey);
