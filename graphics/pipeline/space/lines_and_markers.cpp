// Polylines and markers in object coordinates.

#include "graphics/pipeline/clipping/clipped_line.h"
#include "graphics/pipeline/shapes/markers.h"
#include "graphics/pipeline/space/projected_set.h"
#include "graphics/pipeline/standard_routines.h"

using namespace VL_Action_Index;

namespace {

using Colors = std::span<const VL_RGB32>;

/// Draws the visible stretches of strips. Vertex colours hold over segment colours.
class Run_Walker {
public:
    // At most one of the two colour spans has entries after construction, because segment colours
    // are dropped when there are vertex colours. The other methods rely on this when they test one
    // span alone. The set and the spans are borrowed and must outlive the walker.
    Run_Walker(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
               const VL_Projected_Set& set, Colors vertex_colors = {}, Colors segment_colors = {})
        : m_renderer(renderer),
          m_rendition(rendition),
          m_set(set),
          m_vertex_colors(vertex_colors),
          m_segment_colors(vertex_colors.empty() ? segment_colors : Colors()) {}

    void draw(const int* connectivity, int length) {
        const std::size_t given = m_segment_colors.size();
        // A natural strip of n points has n - 1 segments. With 5 points, 4 colours are enough for
        // the direct call, and so is a single one, by its flag. With 3 colours the set is walked
        // instead, and the last colour is repeated for the remaining segment.
        const bool has_enough_colors = given <= 1 || given + 1 >= std::size_t(m_set.count);
        if (!connectivity && m_set.summary == m_set.count && has_enough_colors) {
            const Colors colors = m_vertex_colors.empty() ? m_segment_colors : m_vertex_colors;
            draw_run(m_set.count, m_set.points.data(), colors.data(), given == 1);
            return;
        }
        for (const VL_Strip& strip : VD_Read_Strips(m_set.count, connectivity, length, 1)) {
            for (std::size_t i = 0; i < strip.primitives.size(); ++i) {
                add_segment(strip.vertices[i], strip.vertices[i + 1], strip.primitives[i]);
            }
            // Strips do not connect. Without this, the first segment of the next strip could be
            // joined to the last point of this one.
            finish_run();
        }
    }

private:
    /// The end of the segment at `vertex`, brought in front of the eye.
    VL_Point_D VD_Clip_Segment_End(int other, int vertex) const {
        const VL_Point_D point = m_set.points[vertex].as<double>();
        if (m_set.is_in_front(vertex)) return point;
        // An end that is not in front is replaced by a cut on the way to the other end, which
        // takes the w of both.
        return VL_W_Cut(m_rendition, m_set.points[other].as<double>(), m_set.w[other], point,
                        m_set.w[vertex])
            .point;
    }

    void add_segment(int a, int b, int index) {
        const VL_Visibility visibility = VD_Visibility(m_set.codes[a], m_set.codes[b]);
        // A run can go on only through a start inside the window, since its last point is then
        // exactly `a`. For points 0, 1, 2 with 1 outside, the first segment leaves point 0 and a
        // cut; the second segment draws those two and starts a new run at its own cut.
        if (m_set.codes[a] != 0 || visibility == VL_Visibility::hidden) finish_run();
        if (visibility == VL_Visibility::hidden) return;

        VL_Clip_Segment segment{{VD_Clip_Segment_End(b, a), VD_Clip_Segment_End(a, b)}};
        if (!m_vertex_colors.empty()) segment.colors = {m_vertex_colors[a], m_vertex_colors[b]};
        if (visibility == VL_Visibility::partly &&
            !VD_Clip_Segment(m_renderer, m_rendition, segment))
            return;

        // An open run already ends in this segment's first end, so just the second is added. A run
        // of n points therefore holds n vertex colours, or n - 1 segment colours.
        for (std::size_t end = m_points.empty() ? 0 : 1; end < segment.points.size(); ++end) {
            m_points.push_back(segment.points[end].as<float>());
            if (!m_vertex_colors.empty()) m_colors.push_back(segment.colors[end]);
        }
        if (!m_segment_colors.empty()) m_colors.push_back(VD_Entry_For(index, m_segment_colors));
    }

    void finish_run() {
        // Runs are finished at each outside start and hidden segment, often with nothing gathered,
        // so an empty one must pass without a call. Segment colours were added one for each
        // segment, hence the false flag even where the set has a single colour.
        if (!m_points.empty())
            draw_run(int(m_points.size()), m_points.data(), m_colors.data(), false);
        m_points.clear();
        m_colors.clear();
    }

    void draw_run(int count, const VL_Point* points, const VL_RGB32* colors,
                  bool single_color) const {
        if (!m_vertex_colors.empty()) {
            m_renderer->call(draw_dc_gouraud_polyline, m_rendition, count, points, colors);
        } else if (!m_segment_colors.empty()) {
            m_renderer->call(draw_dc_colorized_polyline, m_rendition, count, points, colors,
                             single_color);
        } else {
            m_renderer->call(draw_dc_polyline, m_rendition, count, points);
        }
    }

    const VL_Renderer_Data* m_renderer;
    const VL_Rendition* m_rendition;
    const VL_Projected_Set& m_set;
    Colors m_vertex_colors;
    Colors m_segment_colors;
    std::vector<VL_Point> m_points;
    std::vector<VL_RGB32> m_colors;
};

// Shading takes its base colours as VL_RGB. An empty span gives an empty vector, which the
// lighting passes on as a null base.
std::vector<VL_RGB> as_floats(Colors colors) {
    std::vector<VL_RGB> floats;
    for (const VL_RGB32 color : colors) floats.push_back(VL_RGB(color));
    return floats;
}

void VD_Standard_Draw_3D_Polyline(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                                  const VL_Polyline* polyline) {
    if ((*polyline)->count < 2) return;
    const VL_Projected_Set projected(renderer, rendition, **polyline);
    if (projected.summary != 0) Run_Walker(renderer, rendition, projected).draw(nullptr, 0);
}

/// Colours of one kind with normals of the other are drawn unlit.
void VD_Standard_Draw_3D_Linestrip(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                                   const VL_Linestrip* linestrip) {
    const VL_Segment_Set_Data& set = **linestrip;
    if (set.count < 2) return;
    const VL_Projected_Set projected(renderer, rendition, set);
    if (projected.summary == 0) return;

    Colors vertex_colors = VD_Entries(set.vertex_rgb32, set.count);
    Colors segment_colors = VD_Entries(set.segment_rgb32, set.segment_color_count);
    // Declared outside the block because the colour spans may point into it until the walker has
    // drawn.
    std::vector<VL_RGB32> lit;
    if (VD_Is_Lit(rendition, set)) {
        const VL_Lit_Set world(rendition, set, VL_Normal_Form::vertex_planes);
        // Vertex normals light vertex colours, or a set with no colours at all. The result then
        // stands as vertex colours, one for each point.
        if (set.vertex_normals && (!vertex_colors.empty() || segment_colors.empty())) {
            lit = world.lit_vertices(as_floats(vertex_colors));
            vertex_colors = lit;
        } else if (!set.vertex_normals && vertex_colors.empty()) {
            // One normal and no colours give one lit colour, which then serves for every segment.
            lit = world.lit_primitives(as_floats(segment_colors));
            segment_colors = lit;
        }
    }
    Run_Walker(renderer, rendition, projected, vertex_colors, segment_colors)
        .draw(set.connectivity, set.connectivity_length);
}

void VD_Standard_Draw_3D_Polymarker(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                                    const VL_Polymarker* polymarker) {
    if ((*polymarker)->count < 1) return;
    const VL_Projected_Set set(renderer, rendition, **polymarker);
    for (int i = 0; i < set.count; ++i) {
        if (set.is_in_front(i)) VD_Draw_Visible_Marker(renderer, rendition, set.points[i], nullptr);
    }
}

void VD_Standard_Draw_3D_Markerstrip(const VL_Renderer_Data* renderer,
                                     const VL_Rendition* rendition,
                                     const VL_Markerstrip* markerstrip) {
    const VL_Vertex_Set_Data& set = **markerstrip;
    if (set.count < 1) return;
    const VL_Projected_Set projected(renderer, rendition, set);
    // With a lead of 0 each entry names a vertex and none a primitive, and a complemented entry
    // ends the list. So there is exactly one strip, and front() is valid even for an empty list.
    const auto strips = VD_Read_Strips(set.count, set.connectivity, set.connectivity_length, 0);

    std::vector<VL_Point> plain_points;
    for (const int i : strips.front().vertices) {
        if (!projected.is_in_front(i)) continue;
        const VL_Point& point = projected.points[i];
        const VL_Visibility visibility = VD_Marker_Visibility(rendition, point);
        // The colour goes with the vertex named, not with the place in the list: entries 4, 4, 2
        // take colours 4, 4, 2.
        const VL_RGB32* color = set.vertex_rgb32 ? &set.vertex_rgb32[i] : nullptr;
        // Uncoloured markers of a set without a list are gathered for one call after the loop,
        // whatever their visibility. Those named by a list are drawn one at a time, and hidden
        // ones are skipped.
        if (!color && !set.connectivity) {
            plain_points.push_back(point);
        } else if (!color && visibility == VL_Visibility::wholly) {
            renderer->call(draw_dc_polymarker, rendition, 1, &point);
        } else if (visibility != VL_Visibility::hidden) {
            VD_Draw_Marker(renderer, rendition, point, nullptr, color, true);
        }
    }
    if (plain_points.empty()) return;
    renderer->call(draw_2d_polymarker, rendition, int(plain_points.size()), plain_points.data());
}

}  // namespace

void VD_Enter_3D_Line_Routines(VL_Routine_Table& table) {
    table.set(draw_3d_polyline, VD_Standard_Draw_3D_Polyline);
    table.set(draw_3d_linestrip, VD_Standard_Draw_3D_Linestrip);
    table.set(draw_3d_polymarker, VD_Standard_Draw_3D_Polymarker);
    table.set(draw_3d_markerstrip, VD_Standard_Draw_3D_Markerstrip);
}
