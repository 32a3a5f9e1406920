/*
 * Turns a drawing's linetypes into dash patterns in pixels and gives them to the device.
 * viewLtypePatterns fills the drawing's cache, patternOf reads it, and usePattern passes an entry
 * on when its index differs from the one remembered in the view's state. useLinetype and
 * useSolidLine both go through usePattern, which keeps that index up to date. scaledLinetype
 * bypasses the cache and returns dashes in drawing units.
 */
#include "viewengine/render/drawing/linetypes.h"

#include "viewengine/include/renderers.h"
#include "viewengine/model/drawing_record.h"
#include "viewengine/render/plane_geometry.h"
#include "viewengine/render/views/drawing_view.h"

using namespace tarvos;

namespace {

constexpr double kSmallestScale = 1e-20;
/// In pixels. A pattern without a gap of this size is drawn as a continuous line.
constexpr double kSmallestGap = 3;
constexpr LtypePattern kContinuous{1, {DEV_CONTINUOUS_DASH}};

double linetypeScaleOf(const ViewRecord& view) {
    return drawingOf(view)->header.get(place::kLtScale);
}

// A negative dash is a gap, but lengths are stored without sign. Dashes of 0.5 and -0.25 at 10
// pixels per unit become 5 and 2.5, and a gap under 3 makes the result continuous. At 20 they
// become 10 and 5 and are kept. Without dashes there is no gap, so that is continuous too.
LtypePattern patternInPixels(const DwgLtype& ltype, double pixelsPerUnit) {
    LtypePattern pattern{};
    pattern.count = std::clamp<int16_t>(ltype.dashCount, 0, LTYPE_PATTERN_MAX_DASHES);
    double largestGap = 0;
    for (int i = 0; i < pattern.count; ++i) {
        pattern.lengths[i] = std::abs(ltype.dashes[i] * pixelsPerUnit);
        if (ltype.dashes[i] < 0) largestGap = std::max(largestGap, pattern.lengths[i]);
    }
    return largestGap < kSmallestGap ? kContinuous : pattern;
}

}  // namespace

int viewLtypePatterns(ViewRecord* view) {
    const double stored = linetypeScaleOf(*view);
    const double scale = stored > 0 ? stored : 1;
    // A scale stored as zero or less has become 1 by now; a tiny positive one leaves the cache as
    // it was.
    if (scale <= kSmallestScale) return DWG_OK;

    DwgRecord& dwg = *drawingOf(*view);
    const double pixelsPerUnit = scale * (view->map->windowToPixel.a + view->map->windowToPixel.c);
    for (int i = 0; i < dwg.linetypes.size() && size_t(i) < dwg.ltypeCache.size(); ++i) {
        const DwgLtype& ltype = dwg.linetypes[i];
        if (ltype.flags & DWG_SYMBOL_USED)
            dwg.ltypeCache[i] = patternInPixels(ltype, pixelsPerUnit);
    }
    return DWG_OK;
}

int tarvos::resolvedLinetype(const ViewRecord& view, int linetype) {
    if (linetype == DWG_LTYPE_BYLAYER) linetype = view.state.layer.linetype;
    // Tested after the layer, so that a layer whose own linetype is by block goes on to the
    // block's.
    if (linetype == DWG_LTYPE_BYBLOCK || linetype == DWG_LTYPE_BYBLOCK_OLD) {
        linetype = view.state.byBlockLinetype;
    }
    return drawingOf(view)->linetypes.has(linetype) ? linetype : 0;
}

const LtypePattern& tarvos::patternOf(const ViewRecord& view, int index) {
    const std::vector<LtypePattern>& table = drawingOf(view)->ltypeCache;
    // The cast turns a negative index into a huge one, which gets the continuous pattern.
    return size_t(index) < table.size() ? table[index] : kContinuous;
}

void tarvos::usePattern(ViewRecord& view, int index) {
    if (index == view.state.devicePattern) return;
    view.dev->ops.setLinetype(view.dev, &patternOf(view, index));
    view.state.devicePattern = index;
}

void tarvos::useLinetype(ViewRecord& view, int linetype) {
    if (view.control.linetypes) usePattern(view, resolvedLinetype(view, linetype));
}

void tarvos::useSolidLine(ViewRecord& view) {
    if (view.control.linetypes) usePattern(view, 0);
}

std::optional<DwgLtype> tarvos::scaledLinetype(const ViewRecord& view, int linetype) {
    const double scale = linetypeScaleOf(view);
    // The negated test also turns away a scale that is not a number.
    if (!view.control.linetypes || !(scale > kSmallestScale)) return {};
    DwgLtype ltype;
    if (dwgLtypeGet(drawingOf(view), resolvedLinetype(view, linetype), &ltype) != DWG_OK) return {};
    ltype.patternLength *= scale;
    for (double& dash : ltype.dashes) dash *= scale;
    return ltype;
}
