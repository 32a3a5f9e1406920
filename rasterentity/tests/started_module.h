#pragma once

#include <gtest/gtest.h>

#include "database/include/dynamic_linker.h"

/// Starts the raster classes once for the whole test program, as the dynamic linker would, and
/// prepares their unload at the program's end, before the database goes.
inline void startRasterModule() {
    struct StartedModule : testing::Environment {
        void TearDown() override { kxrxEntryPoint(KxRx::kUnloadAppMsg, nullptr); }
    };
    static const bool started = [] {
        kxrxEntryPoint(KxRx::kInitAppMsg, nullptr);
        testing::AddGlobalTestEnvironment(new StartedModule);
        return true;
    }();
    (void)started;
}
