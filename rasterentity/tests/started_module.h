#pragma once

#include "database/include/dynamic_linker.h"

/// Starts the raster classes once for the whole test program, as the dynamic linker would.
inline void startRasterModule() {
    static const bool started = [] {
        kxrxEntryPoint(KxRx::kInitAppMsg, nullptr);
        return true;
    }();
    (void)started;
}
