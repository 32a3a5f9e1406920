/*
 * Answers an object snap request for a given list of entities. snap creates a candidate list, has
 * capture draw the entities on a pick device to fill it, and then computes the snap points and
 * takes the nearest one. The list must exist before anything is drawn, since hits go to the list
 * alive at that moment. Drawing and computing both run through inViewport, so that they see the
 * model through the same kind of map.
 */
#include <span>

#include "database/include/library.h"
#include "viewengine/model/allocation.h"
#include "viewengine/render/drawing/paper_space.h"
#include "viewengine/render/drawing/projection.h"
#include "viewengine/render/picking/pick_device.h"
#include "viewengine/render/picking/snap_points.h"
#include "viewengine/render/scoped_value.h"
#include "viewengine/render/views/drawing_view.h"

using namespace tarvos;

namespace {

// Sizes both arrays in capture and is also the limit given to the pick setup, so the three must
// agree. The arrays are not read afterwards; the results come through the candidate list.
constexpr int kScratchHits = 50;

/// Runs `work` with the view looking into the model space of a viewport, where there is one.
template <class Work>
int inViewport(ViewRecord* view, int viewport, Work work) {
    if (viewport <= kSheetViewport) return work();
    // Declared before the scoped values, so it is destroyed after them: the view gets its own map
    // back before this one is freed.
    const std::unique_ptr<MapRecord, decltype(&mapFree)> map(mapNewVPort(view, viewport), mapFree);
    if (!map) return 0;
    const ScopedValue shownMap(view->map, map.get());
    const ScopedValue shownSpace(view->paperSpace, DWG_MODEL_SPACE);
    return work();
}

/// Draws the entities as plain centre lines on a pick device that is capturing.
void capture(ViewRecord* view, const SnapRequest& request, std::span<const DwgEntId> entities) {
    const ScopedValue noLinetypes(view->control.linetypes, 0);
    const ScopedValue noWidths(view->control.polylineWidths, 0);
    DwgEntId ids[kScratchHits];
    int32_t viewports[kScratchHits];
    PickSaved saved;
    const int mode = PICK_TOUCHING | PICK_OUTSIDE;
    // A nonzero answer means that the setup failed. The candidate list then stays empty, and snap
    // returns 0.
    if (viewPickSetup(devPickInit, view, mode, &request.pickRect, kScratchHits, ids, viewports,
                      &saved))
        return;
    // Assigned rather than added, which drops bits left from earlier drawing. Until the capturing
    // bit is set, devSnapCollect ignores hits.
    view->dev->snap.state = DEV_SNAP_CAPTURING;
    inViewport(view, request.viewport, [&] {
        for (const DwgEntId id : entities) viewEntHighlight(view, 1, &id, 0, 0, 0, DEV_MODE_COPY);
        return 0;
    });
    viewPickFinish(view, &saved);
    view->dev->snap.state &= ~DEV_SNAP_CAPTURING;
}

int snap(ViewRecord* view, SnapRequest& request, const Vec3* reference,
         std::span<const DwgEntId> entities) {
    SnapCandidateList candidates;
    capture(view, request, entities);
    if (candidates.empty()) return 0;

    // The pixel has to be taken while the view still has its outer map. Inside the viewport,
    // mapPixTo3D turns the same pixel into a point of the viewport's own space, to match the
    // candidates' curves.
    const Vec2 cursorPixel = worldPixel(*view, request.pickPoint);
    return inViewport(view, request.viewport, [&] {
        Vec3 cursor = request.pickPoint;
        if (request.viewport > kSheetViewport) mapPixTo3D(view->map, &cursorPixel, &cursor);
        const SnapPointList points =
            snapPointsCompute(view, candidates, request.mode, cursor, reference);
        return snapChooseNearest(view, points, cursor, &request.snapPoint, &request.snapPixel);
    });
}

}  // namespace

int dwg_isUsingAcis() {
    return kxdbIsFullAcis() ? 1 : 0;
}

int viewPickSnapByList(ViewRecord* view, SnapRequest* request, const Vec3* reference, int count,
                       const DwgEntId* ids, const int32_t* viewports) {
    // The count is checked first because viewports[0] is read next. All entities must share one
    // viewport: for 2, 2, 3 the count of equals is 2 and not 3, and nothing is snapped.
    if (count <= 0 || std::count(viewports, viewports + count, viewports[0]) != count) return 0;
    request->viewport = viewports[0];
    if (!isDrawable(view)) return DWG_ERR_ARGUMENT;
    return unlessOutOfMemory(0, [&] {
        return snap(view, *request, reference, {ids, size_t(count)});
    });
}
