/*
 * Chooses the view a drawing opens with, and keeps in the header whether it opens on paper. A
 * paper view is read from the sheet's viewport entity; a model view comes from the "*ACTIVE"
 * viewport record or, without one, from header variables. Setter and getter meet in the tile mode
 * value, where zero means paper.
 */
#include "viewengine/include/header_variables.h"
#include "viewengine/model/entities/guards.h"
#include "viewengine/model/tables/table_defaults.h"

using namespace tarvos;

namespace {

int sheetView(DwgRecord* dwg, DwgViewBlock& view) {
    DwgEntId id = 0;
    if (dwgPSpaceVPortGetEntid(dwg, kSheetViewport, &id) != DWG_OK) return DWG_FAILED;
    if (id == DWG_UNKNOWN_ENTITY) return DWG_FAILED;

    const WalkGuard walk(dwg);
    const ScopedEntity entity(dwg, id);
    if (entity.status != DWG_OK || entity.header.type != DWG_ENT_VIEWPORT) return DWG_FAILED;
    view = entity.viewport.config.view;
    return DWG_OK;
}

DwgViewBlock headerView(DwgRecord* dwg) {
    DwgViewBlock view{};
    Vec3 centre{};
    dwgGetHeaderVar(dwg, "VIEWCTR", &centre);
    view.centre = {centre.x, centre.y};
    dwgGetHeaderVar(dwg, "VIEWSIZE", &view.height);
    // The header supplies a height alone, so the view is made square.
    view.width = view.height;
    dwgGetHeaderVar(dwg, "VIEWDIR", &view.direction);
    ensureDirection(view);
    view.lensLength = kDefaultLensLength;
    return view;
}

}  // namespace

int dwgGetDefaultView(DwgRecord* dwg, int paper, DwgViewBlock* view) {
    if (paper > 0) return sheetView(dwg, *view);

    int active = 0;
    if (dwgVPortFind(dwg, "*ACTIVE", &active) == DWG_OK) {
        *view = dwg->vports[active].view;
        return DWG_OK;
    }
    *view = headerView(dwg);
    // The view is filled from the header in both cases; from DWG_VERSION_10 on, the status still
    // tells the caller that no active viewport was found.
    return dwg->version >= DWG_VERSION_10 ? DWG_FAILED : DWG_OK;
}

int dwgSetStartView(DwgRecord* dwg, int paper) {
    const bool hasSheet = paper && dwg->paperVports.has(kSheetViewport);
    dwg->header.set(place::kFirstPaperVport, hasSheet ? kSheetViewport : 0);
    dwg->header.set(place::kTileMode, !paper);
    return DWG_OK;
}

int dwgGetStartView(DwgRecord* dwg, int* paper, DwgViewBlock* view) {
    *paper = dwg->header.get(place::kTileMode) == 0;
    return dwgGetDefaultView(dwg, *paper, view);
}
