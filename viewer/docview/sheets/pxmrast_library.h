#pragma once

#include <optional>

#include "platform/system/module.h"
#include "pxmrast/include/pxmrast.h"

/// The hybrid-raster module, bound at run time: one for the program. Its entry points stay null
/// until Load finds the module and all of them.
class CQvPXMRastLib {
public:
    CQvPXMRastLib() = default;
    virtual ~CQvPXMRastLib();
    CQvPXMRastLib(const CQvPXMRastLib&) = delete;
    CQvPXMRastLib& operator=(const CQvPXMRastLib&) = delete;

    /// Binds the module once. False, with nothing loaded, when it or an entry point is missing.
    bool Load();
    /// Lets the module go; true also when none was loaded.
    bool Unload();

    decltype(&::PXMfileIdentify) PXMfileIdentify = nullptr;
    decltype(&::SetPXMRasterPage) SetPXMRasterPage = nullptr;
    decltype(&::HasValidCorrelation) HasValidCorrelation = nullptr;
    decltype(&::PXMGetWorldWidthfor1to1) PXMGetWorldWidthfor1to1 = nullptr;
    decltype(&::LoadStrenlyHybrid) LoadStrenlyHybrid = nullptr;
    decltype(&::LoadPXMRaster) LoadPXMRaster = nullptr;
    decltype(&::PXMGetPalette) PXMGetPalette = nullptr;
    decltype(&::PXMGetBitDepth) PXMGetBitDepth = nullptr;

private:
    void forget();

    std::optional<platform::Module> m_module;
};

/// The binding of the program.
CQvPXMRastLib& QvPXMRastLib();
