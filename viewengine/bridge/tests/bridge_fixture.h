#pragma once

#include "database/fileio/tests/file_fixture.h"
#include "viewengine/include/tarvos.h"
#include "viewengine/model/tests/test_drawing.h"

namespace test {

/// A test that writes drawings as DXF groups, and loads them through the engine.
class BridgeTest : public testing::Test {
protected:
    BridgeTest() {
        dwgSetModuleFileDir((platform::programFolder() + "/").c_str());
        dwgInit();
    }
    ~BridgeTest() override { dwgTerm(); }

    /// Has the layer WALL, which is off, the linetype DASHED, and the block B1.
    Drawing loadDxf(const std::string& entities) const {
        const std::string path = folder.write("plan.dxf", dxfText(release12Groups(entities)));
        return Drawing(dxfLoad(path.c_str(), nullptr, 0));
    }

    Drawing savedAndLoaded(const Drawing& dwg, const char* name = "saved.dwg") const {
        const std::string path = folder.file(name);
        EXPECT_EQ(dwgSave(dwg.get(), path.c_str()), DWG_OK);
        return Drawing(dwgLoad(path.c_str(), DWG_LOAD_IN_MEMORY));
    }

    ScratchFolder folder;
};

}  // namespace test
