/*
 * Cuts a segment to the fudged hard clip and passes what is left to the renderer as a two-point
 * polyline, with colours if the caller gave them. It also finds where an edge reaches the camera's
 * w limit, working in undivided coordinates.
 */
#include "graphics/pipeline/clipping/clipped_line.h"

#include "graphics/pipeline/clipping/classify.h"
#include "graphics/pipeline/clipping/edge_crossing.h"
#include "graphics/pipeline/interpolation.h"

namespace {

/// A segment that enters the window later than this is cut from its other end, which comes first.
constexpr double latest_entry = 0.99f;

VL_Float_Rectangle clip_window(const VL_Renderer_Data* renderer, const VL_Rendition* rendition) {
    return VD_Clip_Window(rendition->transform().hard_clip,
                          renderer->current_renderer_options.clipping_fudge());
}

bool enters_late(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                 const VL_Clip_Segment& segment) {
    const auto crossings =
        VD_Cross_Window(clip_window(renderer, rendition), segment.points[0], segment.points[1]);
    // Here t runs from the first point, so a segment entering at 0.995 counts as late and one
    // entering at 0.5 does not.
    return crossings && (*crossings)[0].t > latest_entry;
}

}  // namespace

bool VD_Clip_Segment(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                     VL_Clip_Segment& segment) {
    // Both ends are interpolated from this copy. With crossings at 0.25 and 0.75, reading the
    // already cut first colour would put the second at 0.8125 of the way.
    const VL_Clip_Segment whole = segment;
    const auto crossings =
        VD_Cross_Window(clip_window(renderer, rendition), whole.points[0], whole.points[1]);
    // A segment that only touches the window has no length left.
    if (!crossings || (*crossings)[1].t <= (*crossings)[0].t) return false;

    for (std::size_t end = 0; end < crossings->size(); ++end) {
        const VL_Edge_Crossing& crossing = (*crossings)[end];
        // This end is already inside and keeps its exact point and colour.
        if (crossing.side == 0) continue;
        segment.points[end] = crossing.point;
        if (!rendition->transform().has_depth) segment.points[end].z = 0;
        segment.colors[end] = VD_Between(whole.colors[0], whole.colors[1], crossing.t);
    }
    return true;
}

void VD_Draw_Clipped_2D_Line(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                             const VL_Point_D& first, const VL_Point_D& second,
                             const VL_RGB32* first_color, const VL_RGB32* second_color,
                             bool keeps_order) {
    VL_Clip_Segment segment{{first, second}};
    // Testing one pointer is enough only because both are null or neither is.
    if (first_color) segment.colors = {*first_color, *second_color};
    // Points and colours must swap together, and before the cut, which finds the crossings again
    // in the new direction.
    if (!keeps_order && enters_late(renderer, rendition, segment)) {
        std::swap(segment.points[0], segment.points[1]);
        std::swap(segment.colors[0], segment.colors[1]);
    }
    if (!VD_Clip_Segment(renderer, rendition, segment)) return;

    const VL_Float_Points ends(2, segment.points.data());
    if (first_color) {
        renderer->call(VL_Action_Index::draw_dc_gouraud_polyline, rendition, 2, ends.data(),
                       segment.colors.data());
    } else {
        renderer->call(VL_Action_Index::draw_dc_polyline, rendition, 2, ends.data());
    }
}

// Multiplying by front_w undoes the front point's division, so both ends are mixed undivided and
// then divided by the limit. With front x 10 at w 4, behind x 8 at w 0 and limit 1, the fraction
// is 0.75 and x is 16. The members must stay declared as w, fraction, point, since each is
// computed from those before it.
VL_W_Cut::VL_W_Cut(const VL_Rendition* rendition, const VL_Point_D& front, float front_w,
                   const VL_Point_D& behind, float behind_w)
    : w(rendition->transform().camera->wlimit),
      fraction((double(w) - front_w) / (double(behind_w) - front_w)),
      point{std::lerp(front.x * front_w, behind.x, fraction) / w,
            std::lerp(front.y * front_w, behind.y, fraction) / w, 0} {}
