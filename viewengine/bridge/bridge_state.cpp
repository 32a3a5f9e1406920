/*
 * Holds the one state that all drawings share, and starts and ends the database library around its
 * use.
 */
#include "viewengine/bridge/bridge_state.h"

#include <utility>

#include "database/include/library.h"
#include "database/include/search_path.h"
#include "viewengine/include/bridge.h"
#include "viewengine/model/fixed_text.h"

using namespace tarvos;

BridgeState& tarvos::bridgeState() {
    static BridgeState state;
    return state;
}

void dwgSetModuleFileDir(const char* directory) {
    const std::string folder(orEmpty(directory));
    kxdbStartUp();
    bridgeState().templatePath = folder + "didedi32.eng";
    setMainSearchPath(folder.c_str());
    setFontAlt("TXT.SHX");
}

int dwg13Term() {
    kxdbCleanUp();
    // The list is emptied before the unloaders run, so a second call finds none to run again.
    for (const auto& unload : std::exchange(bridgeState().moduleUnloaders, {})) unload();
    return DWG_OK;
}
