#include "viewer/docview/engine.h"

#include "platform/system/paths.h"
#include "viewengine/include/drawing.h"
#include "viewengine/include/shape_fonts.h"

CQvEngine::CQvEngine() {
    dwgInit();
}

void CQvEngine::LoadDefaultShx(const std::string& directory, const std::string& fileName) {
    dwgShxDefaultLoad(platform::joinPath(directory, fileName).c_str());
}
