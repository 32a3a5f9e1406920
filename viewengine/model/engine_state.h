#pragma once

#include <string>

#include "viewengine/include/basics.h"

namespace tarvos {

/// What all drawings share.
struct EngineState {
    int engineUseCount = 0;
    int dwgErrno = 0;
    std::string shxSearchPath;
    std::string xrefSearchPath;
    FileMissingHandler shxMissingHandler = nullptr;
};

EngineState& engine();

}  // namespace tarvos

int eng_init();
int eng_term();
