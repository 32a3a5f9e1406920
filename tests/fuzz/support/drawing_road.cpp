/*
 * Takes one fuzz input through opening, drawing, picking and saving. runDrawingRoad starts the
 * engine, stores the input in the scratch folder and gives test::openAndDraw a callback that picks
 * in the view and then saves through the function the target chose. The engine is started once per
 * process, and the output name is fixed, so later inputs reuse both.
 */
#include "tests/fuzz/support/drawing_road.h"

#include <algorithm>

#include "platform/system/paths.h"
#include "tests/fuzz/support/fuzz_case.h"
#include "viewengine/include/tarvos.h"

namespace fuzz {
namespace {

/// The picture of the damaged-file road is 320 by 240 pixels.
constexpr double kCentreX = 160;
constexpr double kCentreY = 120;
/// A click's square, as the viewer's pick box has it.
constexpr double kPickBoxHalf = 4;
constexpr int kPickCapacity = 16;
constexpr uint16_t kEverySnap = SNAP_ENDPOINT | SNAP_MIDPOINT | SNAP_CENTRE | SNAP_NODE |
                                SNAP_QUADRANT | SNAP_INSERTION | SNAP_NEAREST | SNAP_INTERSECTION |
                                SNAP_PERPENDICULAR | SNAP_TANGENT;

}  // namespace

void startEngineOnce() {
    // The static's initialiser runs on the first call only. startOnce comes first so that the
    // engine starts with the environment already redirected, and the module folder is set before
    // dwgInit.
    static const bool started = [] {
        startOnce();
        dwgSetModuleFileDir((platform::programFolder() + "/").c_str());
        dwgInit();
        return true;
    }();
    (void)started;
}

test::CaseFiles caseFiles(const std::string& file) {
    test::CaseFiles files;
    files.file = file;
    files.folder = scratchFolder();
    files.templatePath = platform::joinPath(platform::programFolder(), "didedi32.eng");
    return files;
}

void pickAtCentre(ViewRecord* view) {
    // With a half side of 4 around (160, 120), the box runs from (156, 116) to (164, 124).
    const Rect2 box{kCentreX - kPickBoxHalf, kCentreY - kPickBoxHalf, kCentreX + kPickBoxHalf,
                    kCentreY + kPickBoxHalf};
    DwgEntId ids[kPickCapacity] = {};
    int32_t viewports[kPickCapacity] = {};
    const int hits = viewPickByRect(view, PICK_TOUCHING, &box, kPickCapacity, ids, viewports);
    const Vec2 centre{kCentreX, kCentreY};
    DwgEntId idsAtPoint[kPickCapacity] = {};
    int32_t viewportsAtPoint[kPickCapacity] = {};
    // Passes 8, the full side of the same square. The results go to arrays of their own, because
    // the snap request below still needs the ids of the rectangle pick.
    viewPickByPoint(view, &centre, 2 * kPickBoxHalf, kPickCapacity, idsAtPoint, viewportsAtPoint);
    if (hits <= 0) return;
    SnapRequest request{};
    request.mode = kEverySnap;
    request.cursorPixel = centre;
    request.pickRect = box;
    const Vec3 from{0, 0, 0};
    // Caps the count at 15, inside the 16-slot arrays: 3 hits pass 3, while 16 or more pass 15.
    viewPickSnapByList(view, &request, &from, std::min(hits, kPickCapacity - 1), ids, viewports);
}

void runDrawingRoad(test::FileKind kind, const uint8_t* data, size_t size, const char* name,
                    SaveDrawing save) {
    startEngineOnce();
    const test::CaseFiles files = caseFiles(writeInput(data, size, name));
    // Lives outside the callback, which captures it by reference, so the save happens once per
    // input however many pictures are drawn. Picking comes before this check and so still runs for
    // each picture.
    bool isSaved = false;
    test::openAndDraw(kind, files, [&](DwgRecord* dwg, ViewRecord* view) {
        pickAtCentre(view);
        if (!dwg || !save || isSaved) return;
        save(dwg, outputPath("written-back"));
        isSaved = true;
    });
}

void saveThroughDatabase(DwgRecord* dwg, const std::string& path) {
    dwg13SaveAs(dwg, path.c_str());
}

void saveThroughEngine(DwgRecord* dwg, const std::string& path) {
    dwgSave(dwg, path.c_str());
}

}  // namespace fuzz
