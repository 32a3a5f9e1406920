// Triangle strips and polygons in object coordinates. Both sides of a face are drawn alike.

#include <functional>

#include "graphics/core/math/contour_set.h"
#include "graphics/pipeline/clipping/clipped_triangle.h"
#include "graphics/pipeline/space/projected_set.h"
#include "graphics/pipeline/standard_routines.h"

using namespace VL_Action_Index;

namespace {

constexpr int triangle_corners = 3;

/// Where the corners of a set's triangles get their attributes. Those of vertices hold over those
/// of faces.
struct Surface {
    // Later tests override earlier ones, so per-corner colour wins over flat. A light_corner
    // function counts as per corner even when no colour span is filled.
    VL_Triangle_Attributes attributes() const {
        VL_Triangle_Attributes result{VL_Triangle_Attributes::none, !parameters.empty(),
                                      !vertex_normals.empty() || !face_normals.empty()};
        if (!face_colors.empty()) result.colors = result.flat;
        if (!vertex_colors.empty() || light_corner) result.colors = result.per_corner;
        return result;
    }

    // Flat colour without parameters needs no interpolation across a triangle, so a run can go to
    // the colorized device routine as bare points and one colour for each face.
    bool is_colorized() const {
        return parameters.empty() && attributes().colors == VL_Triangle_Attributes::flat;
    }

    /// Whether a vertex may differ from one of its triangles to the next.
    bool varies_by_face() const {
        // A strip of corners holds one colour and one normal for each shared vertex. If these
        // depend on the face, neighbouring triangles cannot share corners and each must be a run
        // of its own. Flat colours without parameters are exempt, because draw_colorized() takes
        // one colour for each triangle.
        const bool has_face_attributes =
            attributes().colors == VL_Triangle_Attributes::flat || !face_normals.empty();
        return light_corner || (!parameters.empty() && has_face_attributes);
    }

    // The order of the lines sets the precedence: a vertex attribute overwrites that of the face,
    // and light_corner overwrites both colours. Face entries go through VD_Entry_For(), so a short
    // array repeats its last one, while vertex arrays must reach every vertex named.
    void describe(VL_Clip_Corner& corner, int vertex, int face) const {
        if (!face_colors.empty()) corner.color = VD_Entry_For(face, face_colors);
        if (!vertex_colors.empty()) corner.color = vertex_colors[vertex];
        if (light_corner) corner.color = light_corner(vertex, face);
        if (!parameters.empty()) corner.parameter = parameters[vertex];
        if (!face_normals.empty()) corner.normal = VD_Entry_For(face, face_normals);
        if (!vertex_normals.empty()) corner.normal = vertex_normals[vertex];
    }

    // The spans own nothing. What they point into, and what light_corner captures, must last until
    // the walk is over.
    std::span<const VL_RGB32> vertex_colors = {};
    std::span<const VL_RGB32> face_colors = {};
    std::span<const VL_Parameter> parameters = {};
    std::span<const VL_Vector> vertex_normals = {};
    std::span<const VL_Vector> face_normals = {};
    std::function<VL_RGB32(int vertex, int face)> light_corner = {};
};

class Strip_Walker {
public:
    Strip_Walker(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                 const VL_Projected_Set& set, const Surface& surface)
        : m_renderer(renderer), m_rendition(rendition), m_set(set), m_surface(surface) {}

    /// `is_natural` says that the list is the natural one, or that there is none.
    void draw(const int* connectivity, int length, bool is_natural) {
        // If the natural strip lies wholly in the window, no triangle is hidden or clipped, and a
        // colorized surface does not vary by face. Its one run then covers all the points of the
        // set, so draw_colorized() may pass them directly.
        m_is_one_call = is_natural && m_set.summary == m_set.count;
        for (const VL_Strip& strip : VD_Read_Strips(m_set.count, connectivity, length, 2)) {
            for (std::size_t i = 0; i < strip.primitives.size(); ++i) {
                // Triangle i takes vertices i, i + 1 and i + 2. With a lead of 2 there are at
                // least two more vertices than primitives, so the pointer has three entries to
                // read.
                add_triangle(&strip.vertices[i], strip.primitives[i]);
            }
            finish_run();
        }
    }

private:
    VL_Clip_Corner corner(int vertex, int face) const {
        VL_Clip_Corner corner{.point = m_set.points[vertex].as<double>(), .w = m_set.w[vertex]};
        m_surface.describe(corner, vertex, face);
        return corner;
    }

    void add_triangle(const int* vertices, int face) {
        const int a = vertices[0];
        const int b = vertices[1];
        const int c = vertices[2];
        const VL_Visibility visibility =
            VD_Visibility(m_set.codes[a], m_set.codes[b], m_set.codes[c]);
        // The run is drawn before a clipped triangle, which keeps the order of the strip. A hidden
        // triangle ends it too, since the next visible one does not follow on from the run's last
        // two corners.
        if (visibility != VL_Visibility::wholly || m_surface.varies_by_face()) finish_run();

        if (visibility == VL_Visibility::wholly) {
            // The first triangle of a run brings three corners and each later one just its last: 3
            // triangles make 5 corners. A run may start at any triangle of the strip, even where
            // that reverses the winding, because both sides are drawn alike.
            if (m_run.empty()) m_run = {corner(a, face), corner(b, face)};
            m_run.push_back(corner(c, face));
        } else if (visibility == VL_Visibility::partly) {
            const bool is_in_front =
                m_set.is_in_front(a) && m_set.is_in_front(b) && m_set.is_in_front(c);
            // One corner that is not in front is enough to send the triangle to the 2DW routine.
            // Each corner carries its w for this.
            const auto draw =
                is_in_front ? VD_Draw_Clipped_2D_Triangle : VD_Draw_Clipped_2DW_Triangle;
            draw(m_renderer, m_rendition,
                 {m_surface.attributes(), {corner(a, face), corner(b, face), corner(c, face)}});
        }
    }

    void finish_run() {
        if (m_run.empty()) return;
        if (m_surface.is_colorized()) {
            draw_colorized();
        } else {
            VD_Draw_Corner_Strip(m_renderer, m_rendition, m_surface.attributes(), int(m_run.size()),
                                 m_run.data());
        }
        m_run.clear();
    }

    /// The one call for a whole set in the window takes a single face colour for all, by the flag.
    /// Every other run has one colour for each of its triangles, also where a single one serves.
    void draw_colorized() const {
        // A single colour in m_surface does not suffice for this call: a run that is only part of
        // the set must pass its own points, not those of the set.
        if (m_is_one_call && m_surface.face_colors.size() == 1) {
            m_renderer->call(draw_dc_colorized_polytriangle, m_rendition, m_set.count,
                             m_set.points.data(), m_surface.face_colors.data(), true);
        } else {
            draw_with_face_colors();
        }
    }

    /// Each corner has the colour of the face that it completes.
    void draw_with_face_colors() const {
        std::vector<VL_Point> points;
        std::vector<VL_RGB32> colors;
        for (const VL_Clip_Corner& corner : m_run) {
            // The test follows the push, so the first two corners add no colour: 5 points give 3
            // colours.
            points.push_back(corner.point.as<float>());
            if (points.size() >= triangle_corners) colors.push_back(corner.color);
        }
        m_renderer->call(draw_dc_colorized_polytriangle, m_rendition, int(points.size()),
                         points.data(), colors.data(), false);
    }

    const VL_Renderer_Data* m_renderer;
    const VL_Rendition* m_rendition;
    const VL_Projected_Set& m_set;
    // Held by reference, and some callers pass a temporary. The walker must therefore draw within
    // the full expression that creates it.
    const Surface& m_surface;
    bool m_is_one_call = false;  ///< the whole set goes as one run
    std::vector<VL_Clip_Corner> m_run;
};

/// Completions stay with the set, but never reach others who share its data.
class Tristrip_Painter {
public:
    Tristrip_Painter(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                     VL_Tristrip& set)
        : m_renderer(renderer),
          m_rendition(rendition),
          m_set(set),
          m_projected(renderer, rendition, *set) {}

    void draw() {
        // The lead of 2 must match the one with which Strip_Walker reads the list. This comes
        // before the test of the summary, so the set gets its connectivity even when nothing of it
        // is drawn.
        if (!m_set->connectivity) m_set.modify()->set_natural_connectivity(2);
        if (m_projected.summary == 0) return;
        const VL_Shader& shader = m_rendition->color().front_shader;
        // Texture goes before lighting: a set with parameters and a textured shader takes this
        // path even if it also has normals and there are lights.
        if (m_set->vertex_parameters && shader && shader->texture()) {
            draw_textured();
        } else if (VD_Is_Lit(m_rendition, *m_set)) {
            draw_lit();
        } else {
            walk(unlit_surface());
        }
    }

private:
    void walk(const Surface& surface) const {
        Strip_Walker(m_renderer, m_rendition, m_projected, surface)
            .draw(m_set->connectivity, m_set->connectivity_length, m_set->natural);
    }

    Surface unlit_surface() {
        if (m_set->vertex_rgb && !m_set->vertex_rgb32) m_set.modify()->validate_vertex_rgb32();
        // Segment colours are completed just where no vertex colours would hide them, which saves
        // converting colours that are not drawn.
        if (!m_set->vertex_rgb32 && m_set->segment_rgb && !m_set->segment_rgb32) {
            m_set.modify()->validate_segment_rgb32();
        }
        // These fill the first two members of Surface by position, so the order of its fields
        // matters. The spans are taken after the completions, since modify() can give the set
        // other data than before.
        return {VD_Entries(m_set->vertex_rgb32, m_set->count),
                VD_Entries(m_set->segment_rgb32, m_set->segment_color_count)};
    }

    void draw_textured() {
        Surface surface = unlit_surface();
        // Built after unlit_surface() has completed the set. It must stay alive through walk(), as
        // the surface borrows its normals. No colour is lit here: the normals go along with the
        // corners to the triangle routines.
        const VL_Lit_Set world(m_rendition, *m_set, VL_Normal_Form::planes);
        surface.parameters = VD_Entries(m_set->vertex_parameters, m_set->count);
        surface.vertex_normals = world.vertex_normals;
        surface.face_normals = world.primitive_normals;
        walk(surface);
    }

    void draw_lit() {
        // The reverse of the completion for unlit sets, since shading starts from VL_RGB. It has
        // to come before the spans and the world set below are made from the data.
        if (m_set->vertex_rgb32 && !m_set->vertex_rgb) m_set.modify()->validate_vertex_rgb();
        if (!m_set->vertex_rgb && m_set->segment_rgb32 && !m_set->segment_rgb) {
            m_set.modify()->validate_segment_rgb();
        }
        const VL_Lit_Set world(m_rendition, *m_set, VL_Normal_Form::vectors);
        const std::span by_vertex = VD_Entries(m_set->vertex_rgb, m_set->count);
        const std::span by_face = VD_Entries(m_set->segment_rgb, m_set->segment_color_count);
        // A set without colours is lit in the front colour, which the shader is given.
        const VL_RGB front(m_rendition->color().front.rgb);
        // A span of one serves for every vertex or face, because the lookup repeats the last
        // entry. It points to `front`, which must outlive its use.
        const auto or_front = [&](std::span<const VL_RGB> bases) {
            return bases.empty() ? std::span(&front, 1) : bases;
        };

        // Here the lit colour depends on the vertex alone, so each vertex is shaded once and
        // triangles share corners in long runs.
        if (m_set->vertex_normals && (!by_vertex.empty() || by_face.empty())) {
            const std::vector<VL_RGB32> colors = world.lit_vertices(or_front(by_vertex));
            walk({.vertex_colors = colors});
        } else if (m_set->vertex_normals) {
            // Vertex normals with face colours: a vertex shared by three triangles is shaded three
            // times, from one normal and three base colours. The result varies by face, so each
            // triangle is drawn as its own run.
            walk({.light_corner = [&](int vertex, int face) {
                return world.shade(world.vertex_normals[vertex], &world.points[vertex],
                                   &VD_Entry_For(face, by_face));
            }});
        } else if (!by_vertex.empty()) {
            walk({.light_corner = [&](int vertex, int face) {
                // Without vertex normals, VD_Is_Lit() has made sure of at least one face normal,
                // so this lookup has an entry to return.
                const VL_Vector& normal = VD_Entry_For<VL_Vector>(face, world.primitive_normals);
                return world.shade(normal, &world.points[vertex], &by_vertex[vertex]);
            }});
        } else {
            // Normal and base both belong to the face, so one colour is shaded for each face,
            // without a point, and the surface stays flat.
            const std::vector<VL_RGB32> colors = world.lit_primitives(or_front(by_face));
            walk({.face_colors = colors});
        }
    }

    const VL_Renderer_Data* m_renderer;
    const VL_Rendition* m_rendition;
    VL_Tristrip& m_set;
    VL_Projected_Set m_projected;
};

void VD_Standard_Draw_3D_Tristrip(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                                  const VL_Tristrip* tristrip) {
    if ((*tristrip)->count < triangle_corners) return;
    Tristrip_Painter(renderer, rendition, const_cast<VL_Tristrip&>(*tristrip)).draw();
}

void VD_Standard_Draw_3D_Polytriangle(const VL_Renderer_Data* renderer,
                                      const VL_Rendition* rendition,
                                      const VL_Polytriangle* polytriangle) {
    if ((*polytriangle)->count < triangle_corners) return;
    const VL_Projected_Set set(renderer, rendition, **polytriangle);
    if (set.summary == set.count) {
        renderer->call(draw_dc_polytriangle, rendition, set.count, set.points.data());
    } else if (set.summary != 0) {
        // The empty surface has no attributes, so runs are passed on as plain corners. The flag
        // does not lead to the one call for the whole set here, because some points are outside
        // the window.
        Strip_Walker(renderer, rendition, set, {}).draw(nullptr, 0, true);
    }
}

void VD_Standard_Draw_3D_Polygon(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                                 const VL_Polygon* polygon) {
    const VL_Polygon_Data& set = **polygon;
    if (set.count < triangle_corners) return;
    const VL_Float_Points points = set.points ? VL_Float_Points(set.count, set.points.get())
                                              : VL_Float_Points(set.count, set.points_d.get());
    std::pair target(renderer, rendition);
    // The lambda captures nothing, so that it can serve as a plain callback; the renderer and
    // rendition reach it through `user_data`. `target` must therefore last until triangulate()
    // returns.
    const auto draw = [](const VL_Point* a, const VL_Point* b, const VL_Point* c, void* user_data) {
        const auto [renderer, rendition] = *static_cast<decltype(target)*>(user_data);
        const VL_Point corners[] = {*a, *b, *c};
        const VL_Polytriangle triangle(triangle_corners, corners, false);
        // Each triangle goes back through the renderer's table in object coordinates, so
        // projection and clipping happen there, triangle by triangle, and not in this routine.
        renderer->call(draw_3d_polytriangle, rendition, &triangle);
    };
    VL_Contour_Set(set.count, points.data(), false)->triangulate(draw, &target);
}

}  // namespace

void VD_Enter_3D_Triangle_Routines(VL_Routine_Table& table) {
    table.set(draw_3d_tristrip, VD_Standard_Draw_3D_Tristrip);
    table.set(draw_3d_polytriangle, VD_Standard_Draw_3D_Polytriangle);
    table.set(draw_3d_polygon, VD_Standard_Draw_3D_Polygon);
}
