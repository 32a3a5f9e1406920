#include "rasterentity/imaging/break_hook_scope.h"

#include "rasterentity/include/imaging_services.h"
#include "rasterentity/include/raster_image_def.h"

BreakHookScope::BreakHookScope(bool enable) {
    if (ImagingServicesImp* services = RasterImageDefImp::getImagingServices()) {
        m_previousState = services->setBreakHook(enable ? 1 : 0);
        m_switched = true;
    }
}

BreakHookScope BreakHookScope::forWork(double work) {
    if (work < 0 || work >= kLongWork) return BreakHookScope(true);
    return BreakHookScope();
}

BreakHookScope::~BreakHookScope() {
    restore();
}

void BreakHookScope::restore() {
    if (!m_switched) return;
    m_switched = false;
    if (ImagingServicesImp* services = RasterImageDefImp::getImagingServices())
        services->setBreakHook(m_previousState);
}

bool BreakHookScope::restoreAndAskBreak() {
    // Switching the hook clears the callback's last answer, so it is asked first.
    ImagingServicesImp* services = RasterImageDefImp::getImagingServices();
    const bool broken = services != nullptr && services->takeBreak() != 0;
    restore();
    return broken;
}
