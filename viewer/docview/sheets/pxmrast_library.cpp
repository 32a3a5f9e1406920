/*
 * Binds the entry points of the hybrid-raster module into one shared object, whose function
 * pointers callers use once Load has answered true. Load keeps either a full set of pointers or
 * none, and after a success it returns at once until Unload.
 */
#include "viewer/docview/sheets/pxmrast_library.h"

#include "viewer/docview/sheets/module_binding.h"

namespace {

constexpr char kLibraryName[] = "libpxmrast.so";

}  // namespace

CQvPXMRastLib::~CQvPXMRastLib() {
    Unload();
}

bool CQvPXMRastLib::Load() {
    if (m_module) return true;
    std::optional<platform::Module> module = platform::Module::load(kLibraryName);
    if (!module) return false;
    const bool isComplete =
        QvBindEntry(*module, "PXMfileIdentify", PXMfileIdentify) &&
        QvBindEntry(*module, "SetPXMRasterPage", SetPXMRasterPage) &&
        QvBindEntry(*module, "HasValidCorrelation", HasValidCorrelation) &&
        QvBindEntry(*module, "PXMGetWorldWidthfor1to1", PXMGetWorldWidthfor1to1) &&
        QvBindEntry(*module, "LoadStrenlyHybrid", LoadStrenlyHybrid) &&
        QvBindEntry(*module, "LoadPXMRaster", LoadPXMRaster) &&
        QvBindEntry(*module, "PXMGetPalette", PXMGetPalette) &&
        QvBindEntry(*module, "PXMGetBitDepth", PXMGetBitDepth);
    if (!isComplete) {
        // Binding stops at the first missing name, so the pointers before it are already set. They
        // must be cleared, as the local module goes out of scope here.
        forget();
        return false;
    }
    // Kept only now: m_module is the mark by which later calls know that every pointer is bound.
    m_module = std::move(module);
    return true;
}

bool CQvPXMRastLib::Unload() {
    m_module.reset();
    forget();
    return true;
}

void CQvPXMRastLib::forget() {
    PXMfileIdentify = nullptr;
    SetPXMRasterPage = nullptr;
    HasValidCorrelation = nullptr;
    PXMGetWorldWidthfor1to1 = nullptr;
    LoadStrenlyHybrid = nullptr;
    LoadPXMRaster = nullptr;
    PXMGetPalette = nullptr;
    PXMGetBitDepth = nullptr;
}

CQvPXMRastLib& QvPXMRastLib() {
    static CQvPXMRastLib library;
    return library;
}
