/*
 * Paints textured spans pixel by pixel. The four fillers differ only in the function that turns a
 * Span_Walk into a pixel; draw_textured builds a walk for each row and advances it in step with
 * the columns. The walk interpolates colour, texture parameter, normal and lighting between the
 * span's edges, with a perspective correction for the parameter alone. Most pixels come from the
 * rendition's shader, but a plain image whose sides are powers of two is read directly. A
 * transparent pattern bypasses all of this, as draw_shaded then draws the flat colour.
 */
#include <bit>

#include "graphics/pipeline/raster/span_rows.h"

namespace {

/// Three numbers that step from a span's left edge towards its right, one pixel at a time, in
/// single precision.
class Float_Ramp {
public:
    // The share is one over the number of pixels, so the `to` values belong to the exclusive right
    // edge and the last pixel stays one step short of them.
    Float_Ramp(float a, float b, float c, float to_a, float to_b, float to_c, float share)
        : m_value{a, b, c}, m_step{(to_a - a) * share, (to_b - b) * share, (to_c - c) * share} {}

    void advance() {
        for (int i = 0; i < channels; ++i) m_value[i] += m_step[i];
    }
    float operator[](int i) const { return m_value[i]; }

private:
    static constexpr int channels = 3;

    float m_value[channels];
    float m_step[channels];
};

Float_Ramp rgb_ramp(const VL_RGB& from, const VL_RGB& to, float share) {
    return {from.red, from.green, from.blue, to.red, to.green, to.blue, share};
}

VL_RGB rgb_of(const Float_Ramp& ramp) {
    return {ramp[0], ramp[1], ramp[2]};
}

/// The texture parameter along a span, scaled by `scale`: the left edge's, plus a shift that steps
/// linearly. In perspective, the parameter a share t of the way along is left + (right - left) t /
/// (ratio (1 - t) + t), with ratio the right edge's w over the left's: the shift is divided by a
/// weight that steps linearly too, and that stays 1 where both edges have one w.
class Parameter_Ramp {
public:
    // A left w of 0 makes the ratio infinite or not a number, and the parameter then runs
    // linearly. With u from 0 to 1, a ratio of 3 and 4 pixels, the weight starts at 3 and falls by
    // 0.5 a pixel: at the third pixel the shift is 0.5, the weight 2 and u is 0.25, where a linear
    // ramp would give 0.5.
    Parameter_Ramp(const VL_Span& span, const VL_Parameter& scale, bool in_perspective, float share)
        : m_left(scaled(span.left.parameter, scale)),
          m_right(scaled(span.right.parameter, scale)),
          m_ratio(span.right.homogeneous_w / span.left.homogeneous_w),
          m_in_perspective(in_perspective && std::isfinite(m_ratio)),
          m_shift(0, 0, 0, m_right.u - m_left.u, m_right.v - m_left.v, m_right.w - m_left.w, share),
          m_weight(m_in_perspective ? m_ratio : 1),
          m_weight_step((1 - m_ratio) * share),
          m_value(m_left) {}

    const VL_Parameter& value() const { return m_value; }

    void advance() {
        m_shift.advance();
        if (m_in_perspective) m_weight += m_weight_step;
        // Worked out afresh from the left edge's value, which must stay unchanged; only the shift
        // and the weight accumulate.
        m_value = {m_left.u + m_shift[0] / m_weight, m_left.v + m_shift[1] / m_weight,
                   m_left.w + m_shift[2] / m_weight};
    }

private:
    static VL_Parameter scaled(const VL_Parameter& parameter, const VL_Parameter& scale) {
        return {parameter.u * scale.u, parameter.v * scale.v, parameter.w * scale.w};
    }

    // Members are initialised in this order, and the later ones use the earlier: the ratio must
    // come before the perspective flag, and the flag before the weight.
    VL_Parameter m_left;
    VL_Parameter m_right;
    float m_ratio;
    bool m_in_perspective;
    Float_Ramp m_shift;
    float m_weight;
    float m_weight_step;
    VL_Parameter m_value;
};

/// The surface at each pixel of one span, from its left edge on.
class Span_Walk {
public:
    // Needs n above 0, which holds because empty spans are skipped before painting. The share is
    // declared ahead of the ramps, as they read it while being constructed.
    Span_Walk(const VL_Span& span, int n, const VL_Parameter& scale, bool in_perspective)
        : span(span),
          m_share(1.0f / float(n)),
          m_color(rgb_ramp(VL_RGB(span.left.color), VL_RGB(span.right.color), m_share)),
          m_parameter(span, scale, in_perspective, m_share),
          m_normal(span.left.normal.x, span.left.normal.y, span.left.normal.z, span.right.normal.x,
                   span.right.normal.y, span.right.normal.z, m_share),
          m_diffuse(rgb_ramp(span.left.diffuse, span.right.diffuse, m_share)),
          m_specular(rgb_ramp(span.left.specular, span.right.specular, m_share)) {}

    VL_RGB color() const { return rgb_of(m_color); }
    const VL_Parameter& parameter() const { return m_parameter.value(); }
    VL_Vector normal() const { return {m_normal[0], m_normal[1], m_normal[2]}; }
    VL_RGB diffuse() const { return rgb_of(m_diffuse); }
    VL_RGB specular() const { return rgb_of(m_specular); }

    void advance() {
        m_color.advance();
        m_parameter.advance();
        m_normal.advance();
        m_diffuse.advance();
        m_specular.advance();
    }

    // Refers to the caller's span, so a walk must not outlive it. The flat-lit filler reads the
    // left edge through it.
    const VL_Span& span;

private:
    float m_share;
    Float_Ramp m_color;
    Parameter_Ramp m_parameter;
    Float_Ramp m_normal;
    Float_Ramp m_diffuse;
    Float_Ramp m_specular;
};

/// Draws the spans with `pixel_of(walk)` for each pixel, the parameters scaled by `scale`.
template <class Pixel_Of>
void draw_textured(const VL_Span_Rows& rows, const VL_Parameter& scale, Pixel_Of pixel_of) {
    const bool in_perspective =
        rows.rendition->misc().perspective_textures & VL_Misc_Data::perspective_parameters;
    rows.draw_shaded([&](const VL_Span& span, int n, VL_RGB32* row) {
        Span_Walk walk(span, n, scale, in_perspective);
        for (int i = 0; i < n; ++i, walk.advance()) row[i] = pixel_of(walk);
    });
}

template <class Pixel_Of>
void draw_textured(const VL_Span_Rows& rows, Pixel_Of pixel_of) {
    draw_textured(rows, {1, 1, 1}, pixel_of);
}

/// With no shader, a surface has its own colour.
VL_RGBA shaded(const VL_Rendition* rendition, const Span_Walk& walk, const VL_Vector* normal) {
    const VL_RGB color = walk.color();
    const VL_Shader& shader = rendition->color().front_shader;
    if (!shader) return {color.red, color.green, color.blue, 1};
    return shader->shade(rendition, normal, nullptr, &color, &walk.parameter());
}

// Diffuse light scales the surface and specular light is added, and only the sum is clamped: 0.8 *
// 1.5 + 0.1 is 1.3 and becomes 1. Alpha is not lit.
VL_RGB32 lit(const VL_RGBA& color, const VL_RGB& diffuse, const VL_RGB& specular) {
    const auto clamped = [](float value) { return std::clamp(value, 0.0f, 1.0f); };
    return VL_RGB32(VL_RGBA{clamped(color.red * diffuse.red + specular.red),
                            clamped(color.green * diffuse.green + specular.green),
                            clamped(color.blue * diffuse.blue + specular.blue),
                            clamped(color.alpha)});
}

// Wrapping by a bit mask works only for powers of two. A side of 0 has no bit set and is refused
// too.
bool is_power_of_two_rgb32(const VL_Shared_Image& image) {
    return image && image->format == VL_Image_Format::rgb32 &&
           std::has_single_bit(unsigned(image->width)) &&
           std::has_single_bit(unsigned(image->height));
}

/// The texels of a texture that is a plain, wrapping image; empty for any other.
VL_Shared_Image direct_texels(const VL_Texture& texture) {
    if (!texture || !texture->is_simple_image()) return {};
    if (texture->tile_u != VL_Tiling_Mode::wrap || texture->tile_v != VL_Tiling_Mode::wrap)
        return {};
    // The source is checked before the image is asked for, and the image itself again after, since
    // it is the one whose size and format the direct path relies on.
    if (!is_power_of_two_rgb32(texture->source_image())) return {};
    const VL_Shared_Image texels = texture->image(0, 0);
    return is_power_of_two_rgb32(texels) ? texels : VL_Shared_Image();
}

/// The texel at a coordinate that is already in texels.
int wrapped_texel(float coordinate, int size) {
    constexpr double largest_convertible = 1e18;
    const double texels = coordinate;
    // The mask keeps the remainder by the size: with 8 texels, 9.7 gives 1 and -3 gives 5. The
    // bound keeps the conversion within 64 bits, where it would otherwise be undefined; a
    // coordinate that is not a number fails the comparison and gives texel 0.
    return std::abs(texels) < largest_convertible ? int(std::int64_t(texels) & (size - 1)) : 0;
}

VL_RGB32 modulated(VL_RGB32 texel, const VL_RGB& color) {
    const VL_RGB own(texel);
    VL_RGB32 product(VL_RGB{own.red * color.red, own.green * color.green, own.blue * color.blue});
    // The product is made from three channels, so the texel's alpha has to be put back.
    product.alpha = texel.alpha;
    return product;
}

}  // namespace

void VD_Rasterize_DC_Spans_C24_T(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                                 const VL_Span_Data* data, const VL_Span* spans, int count,
                                 int first_row) {
    const VL_Shader& shader = rendition->color().front_shader;
    // With no shader the texture is empty, which leads to the path below where the surface keeps
    // its own colour.
    const VL_Texture texture = shader ? shader->texture() : VL_Texture();
    const VL_Shared_Image texels = direct_texels(texture);
    const VL_Span_Rows rows{renderer, rendition, data, spans, count, first_row};
    if (!texels) {
        draw_textured(rows, [&](const Span_Walk& walk) {
            return VL_RGB32(shaded(rendition, walk, nullptr));
        });
        return;
    }
    // The parameters are taken in texels at the edges.
    const VL_Parameter in_texels{float(texels->width), float(texels->height), 1};
    draw_textured(rows, in_texels, [&](const Span_Walk& walk) {
        const VL_Parameter& parameter = walk.parameter();
        // The parameter v counts from the image's last row: at a height of 64, texel 0 is read
        // from row 63.
        const int row = texels->height - 1 - wrapped_texel(parameter.v, texels->height);
        const VL_RGB32 texel =
            texels->row<VL_RGB32>(row)[wrapped_texel(parameter.u, texels->width)];
        return texture->modulate ? modulated(texel, walk.color()) : texel;
    });
}

void VD_Rasterize_DC_Spans_C24_TR(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                                  const VL_Span_Data* data, const VL_Span* spans, int count,
                                  int first_row) {
    draw_textured({renderer, rendition, data, spans, count, first_row}, [&](const Span_Walk& walk) {
        // Interpolation shortens normals: halfway between two unit normals at right angles the
        // length is about 0.71. The shader therefore gets one brought back to unit length.
        const VL_Vector normal = walk.normal().normalized();
        return VL_RGB32(shaded(rendition, walk, &normal));
    });
}

void VD_Rasterize_DC_Spans_C24_TG(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                                  const VL_Span_Data* data, const VL_Span* spans, int count,
                                  int first_row) {
    draw_textured({renderer, rendition, data, spans, count, first_row}, [&](const Span_Walk& walk) {
        // The shader gets no normal here; the light comes from the diffuse and specular values
        // interpolated between the edges.
        return lit(shaded(rendition, walk, nullptr), walk.diffuse(), walk.specular());
    });
}

void VD_Rasterize_DC_Spans_C24_TF(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                                  const VL_Span_Data* data, const VL_Span* spans, int count,
                                  int first_row) {
    draw_textured({renderer, rendition, data, spans, count, first_row}, [&](const Span_Walk& walk) {
        // The left edge lights the whole span, so the right edge's diffuse and specular values
        // have no effect on the result. Colour and texture parameter still vary along it.
        const VL_Span_End& left = walk.span.left;
        return lit(shaded(rendition, walk, nullptr), left.diffuse, left.specular);
    });
}
