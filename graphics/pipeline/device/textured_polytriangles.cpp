// Textured triangle strips that lie within the hard clip.

#include <optional>

#include "graphics/pipeline/device/homogeneous_weights.h"
#include "graphics/pipeline/interpolation.h"
#include "graphics/pipeline/raster/triangle_scan.h"
#include "graphics/pipeline/standard_routines.h"

using namespace VL_Action_Index;

namespace {

/// Splits lighting from texturing: a pixel is its unlit colour times `diffuse`, plus `specular`.
class Lighting {
public:
    // Makes three variants of the rendition. The unlit one has no lights. The diffuse one is white
    // with no specular colour, so its shade is the factor for the texture. The specular one is
    // black, so that what it shades to can be added on top.
    explicit Lighting(const VL_Rendition& rendition)
        : unlit(rendition), m_diffuse(rendition), m_specular(rendition) {
        unlit.modify_color().lights = {};
        m_diffuse.set_color(VL_Color_Data::white);
        m_specular.set_color(VL_Color_Data::black);

        VL_Basic_Material matte;
        matte->specular_color = {0, 0, 0};
        use_material(m_diffuse, matte);
        use_material(m_specular, VL_Basic_Material());
    }

    // The corner's normal must be set beforehand; its colour and parameter are left alone.
    void light(VL_Span_End& corner) const {
        corner.diffuse = shade(m_diffuse, corner.normal);
        corner.specular = shade(m_specular, corner.normal);
    }

    // Public because the spans are drawn with it. Its address goes to the filler, so the Lighting
    // must outlive the scan.
    VL_Rendition unlit;

private:
    static void use_material(VL_Rendition& rendition, const VL_Shader& material) {
        VL_Color_Data& color = rendition.modify_color();
        color.front_shader = material;
        color.back_shader = material;
    }

    static VL_RGB shade(const VL_Rendition& rendition, const VL_Vector& normal) {
        const VL_RGBA color =
            rendition.color().front_shader->shade(&rendition, &normal, nullptr, nullptr, nullptr);
        return {color.red, color.green, color.blue};
    }

    VL_Rendition m_diffuse;
    VL_Rendition m_specular;
};

// A Gouraud edge that also carries texture, w, normal and lighting. It refers to the two corners
// without copying them, so they must outlive the scan.
struct Textured_Edge : VL_Gouraud_Edge {
    void write(VL_Span_End& end) const {
        VL_Gouraud_Edge::write(end);
        const double t = double(row) / rows;
        // Halfway down the screen between w 1 and w 3 is a quarter of the way in space: 0.5 / (3 +
        // 0.5 * -2) = 0.25.
        const double in_space =
            perspective != 0 ? VD_In_Perspective(t, from.homogeneous_w, to.homogeneous_w) : t;
        // The parameter follows the corrected fraction when this flag is set, while w does so for
        // any perspective mode. Normal and lighting go evenly by screen rows.
        const bool corrects_parameters = perspective & VL_Misc_Data::perspective_parameters;
        end.parameter =
            VD_Between(from.parameter, to.parameter, corrects_parameters ? in_space : t);
        end.homogeneous_w = VD_Between(from.homogeneous_w, to.homogeneous_w, in_space);
        end.normal = VD_Between(from.normal, to.normal, t);
        end.diffuse = VD_Between(from.diffuse, to.diffuse, t);
        end.specular = VD_Between(from.specular, to.specular, t);
    }
    void advance() {
        VL_Gouraud_Edge::advance();
        // Must keep step with the base edge, since `t` is worked out from the row and not
        // accumulated.
        ++row;
    }

    const VL_Span_End& from;
    const VL_Span_End& to;
    int perspective;
    int rows;
    int row = 0;
};

using Corners = std::array<VL_Span_End, 3>;

// Both `points` and `corners` begin at the triangle's first corner, so the same numbers 0 to 2
// index either.
void scan(VL_Span_Filler* filler, const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
          const VL_Span_Data& data, const VL_DCI_Point* points, const Corners& corners) {
    const VL_Sorted_Triangle triangle(points, 0);
    VL_Span_Batch batch(filler, renderer, rendition, &data, points[triangle.low].y);
    VD_Scan_Triangle(points, triangle, batch, [&](int from, int to) {
        const int rows = points[to].y - points[from].y;
        const VL_Gouraud_Edge edge{{points[from], points[to], 0},
                                   {corners[from].color, corners[to].color, rows}};
        return Textured_Edge{edge, corners[from], corners[to],
                             rendition->misc().perspective_textures, rows};
    });
}

void VD_Standard_Draw_DCI_Textured_Polytriangle(const VL_Renderer_Data* renderer,
                                                const VL_Rendition* rendition, int count,
                                                const VL_DCI_Point* points, const VL_RGB32* colors,
                                                const VL_Parameter* parameters,
                                                const float* given_w, const VL_Vector* normals) {
    const VL_RGB32 front = rendition->color().front.rgb;
    VL_Span_Data data(renderer, rendition, front);
    data.use_face_pattern(renderer, rendition);
    const VL_Homogeneous_Weights w(rendition, count, points, given_w);
    // With no weights, each w is 1, and the perspective fraction then equals the one on the
    // screen. Without normals the corner keeps a zero normal.
    const auto corner_at = [&](int i) {
        VL_Span_End corner{};
        corner.color = colors ? colors[i] : front;
        corner.parameter = parameters[i];
        corner.homogeneous_w = w.data() ? w.data()[i] : 1;
        if (normals) corner.normal = normals[i];
        return corner;
    };

    // Filled by the first triangle that needs it and then reused, as it copies and changes three
    // renditions. It stands outside the loop so that `unlit` stays valid.
    std::optional<Lighting> lighting;
    for (int i = 0; i + 2 < count; ++i) {
        Corners corners{corner_at(i), corner_at(i + 1), corner_at(i + 2)};
        // With interpolated normals the filler gets the full rendition and the corners' normals,
        // so no lighting is worked out at the corners here.
        if (!normals || rendition->misc().shading_mode == VL_Misc_Data::interpolate_normals) {
            scan(normals ? VD_Rasterize_DC_Spans_C24_TR : VD_Rasterize_DC_Spans_C24_T, renderer,
                 rendition, data, points + i, corners);
            continue;
        }
        if (!lighting) lighting.emplace(*rendition);
        // These corners belong to this triangle alone, so a point shared along the strip is shaded
        // again for each triangle it is in.
        for (VL_Span_End& corner : corners) lighting->light(corner);
        // Equal normals shade alike, so the lighting is the same at all three corners and the flat
        // filler will do.
        const bool is_flat = normals[i] == normals[i + 1] && normals[i] == normals[i + 2];
        scan(is_flat ? VD_Rasterize_DC_Spans_C24_TF : VD_Rasterize_DC_Spans_C24_TG, renderer,
             &lighting->unlit, data, points + i, corners);
    }
}

void VD_Standard_Draw_DC_Textured_Polytriangle(const VL_Renderer_Data* renderer,
                                               const VL_Rendition* rendition, int count,
                                               const VL_Point* points, const VL_RGB32* colors,
                                               const VL_Parameter* parameters, const float* given_w,
                                               const VL_Vector* normals) {
    // Worked out from the float points, before rounding, and handed on as the integer routine's
    // `given_w`.
    const VL_Homogeneous_Weights w(rendition, count, points, given_w);
    renderer->call(draw_dci_textured_polytriangle, rendition, count,
                   VL_Rounded_Points(count, points).data(), colors, parameters, w.data(), normals);
}

}  // namespace

void VD_Enter_Textured_Routines(VL_Routine_Table& table) {
    // The float entry rounds and then calls the integer action through the renderer, so a replaced
    // integer routine serves both.
    table.set(draw_dc_textured_polytriangle, VD_Standard_Draw_DC_Textured_Polytriangle);
    table.set(draw_dci_textured_polytriangle, VD_Standard_Draw_DCI_Textured_Polytriangle);
}
