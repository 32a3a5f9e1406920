/*
 * Keeps the settings that decide which entities a walk returns, and a chain of callback functions
 * that can refuse further ones. The setters hand back the value they replace, so that a caller can
 * restore it. The first push creates the chain, the pop that empties it frees it, and dwgEntFilter
 * runs it on one entity header.
 */
#include "viewengine/include/filters.h"

#include "viewengine/model/allocation.h"
#include "viewengine/model/drawing_record.h"
#include "viewengine/model/engine_state.h"

using namespace tarvos;

namespace {

// DWG_KEEP reads the setting without changing it; other values are cut to eight bits when stored.
int exchangeSetting(uint8_t& setting, int value) {
    return value == DWG_KEEP ? setting : std::exchange(setting, static_cast<uint8_t>(value));
}

}  // namespace

int dwgSetFilterOnOff(DwgRecord* dwg, int value) {
    return exchangeSetting(dwg->filters.filtersOn, value);
}

int dwgSetSpaceFilter(DwgRecord* dwg, int value) {
    return exchangeSetting(dwg->filters.spaceFilter, value);
}

int dwgSetLayerFilter(DwgRecord* dwg, int value) {
    return exchangeSetting(dwg->filters.layerFilter, value);
}

int dwgSetEEDFilter(DwgRecord* dwg, int value) {
    return exchangeSetting(dwg->filters.eedFilter, value);
}

int dwgSetSequenceFilter(DwgRecord* dwg, int value) {
    return exchangeSetting(dwg->filters.sequenceFilter, value);
}

int dwgResetFilterFlags(DwgRecord* dwg) {
    dwg->filters = {};
    return DWG_OK;
}

DwgFilters dwgSetFilters(DwgRecord* dwg, const DwgFilters* filters) {
    return filters ? std::exchange(dwg->filters, *filters) : dwg->filters;
}

int dwgFilterFuncPush(DwgRecord* dwg, DwgFilterFunc function) {
    const bool hadChain = dwg->filterFuncs != nullptr;
    const int status = unlessOutOfMemory(DWG_ERR_MEMORY, [&] {
        if (!hadChain) dwg->filterFuncs = std::make_unique<DwgFilterChain>();
        dwg->filterFuncs->functions.push_back(function);
        return DWG_OK;
    });
    if (hadChain || status != DWG_OK) engine().dwgErrno = status;
    return status;
}

int dwgFilterFuncPop(DwgRecord* dwg) {
    if (!dwg->filterFuncs || dwg->filterFuncs->functions.empty()) return DWG_ERR_MEMORY;
    dwg->filterFuncs->functions.pop_back();
    // A null chain lets the walk skip reading a header for each element, which an empty chain
    // would not.
    if (dwg->filterFuncs->functions.empty()) dwg->filterFuncs.reset();
    return DWG_OK;
}

int dwgFilterFuncReset(DwgRecord* dwg) {
    dwg->filterFuncs.reset();
    return DWG_OK;
}

// Ownership passes both ways: the caller must delete the chain it gets back, and the drawing will
// delete the new one, which must come from new. Null removes the chain.
DwgFilterChain* dwgFilterFuncListReplace(DwgRecord* dwg, DwgFilterChain* chain) {
    DwgFilterChain* previous = dwg->filterFuncs.release();
    dwg->filterFuncs.reset(chain);
    return previous;
}

int dwgEntFilter(DwgRecord* dwg, const DwgEntHeader* header) {
    // Starting at 1 makes an empty chain accept; the first result below 1 ends the loop.
    int result = 1;
    // By index, since a function may change the chain.
    for (std::size_t i = 0;
         result >= 1 && dwg->filterFuncs && i < dwg->filterFuncs->functions.size(); ++i) {
        result = dwg->filterFuncs->functions[i](dwg, header);
    }
    engine().dwgErrno = result;
    return result;
}
