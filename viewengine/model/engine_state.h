#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "viewengine/include/basics.h"
#include "viewengine/include/drawing_files.h"

namespace tarvos {

/// Why the last load failed, as its reader said.
struct LoadFailure {
    std::string reason;
    int place = DWG_FAILED_NOWHERE;
    int64_t position = 0;
};

/// What all drawings share.
struct EngineState {
    int engineUseCount = 0;
    int dwgErrno = 0;
    LoadFailure loadFailure;
    std::string shxSearchPath;
    std::string xrefSearchPath;
    FileMissingHandler shxMissingHandler = nullptr;
};

EngineState& engine();

/// The engine's own words for one of its error codes; empty for a code that has none.
std::string_view errorText(int code);

/// A load that fails says why with one of these; the first reason of a load holds.
void forgetLoadFailure();
void noteLoadFailure(LoadFailure failure);

}  // namespace tarvos

int eng_init();
int eng_term();
