#include <bit>

#include "graphics/pipeline/interpolation.h"
#include "graphics/pipeline/raster/span_rows.h"

namespace {

/// The surface at one pixel, `t` of the way along its span.
struct Sample {
    const VL_Span& span;
    double t;
    VL_RGB color;
    VL_Parameter parameter;
};

/// Draws the spans with `pixel_of(sample)` for each pixel.
template <class Pixel_Of>
void draw_textured(const VL_Span_Rows& rows, Pixel_Of pixel_of) {
    const bool in_perspective =
        rows.rendition->misc().perspective_textures & VL_Misc_Data::perspective_parameters;
    rows.draw_shaded([&](const VL_Span& span, int n, VL_RGB32* row) {
        const auto& [left, right] = span;
        for (int i = 0; i < n; ++i) {
            const double t = double(i) / n;
            const double s =
                in_perspective ? VD_In_Perspective(t, left.homogeneous_w, right.homogeneous_w) : t;
            row[i] =
                pixel_of(Sample{span, t, VD_Between(VL_RGB(left.color), VL_RGB(right.color), t),
                                VD_Between(left.parameter, right.parameter, s)});
        }
    });
}

/// With no shader, a surface has its own colour.
VL_RGBA shaded(const VL_Rendition* rendition, const Sample& sample, const VL_Vector* normal) {
    const VL_Shader& shader = rendition->color().front_shader;
    if (!shader) return {sample.color.red, sample.color.green, sample.color.blue, 1};
    return shader->shade(rendition, normal, nullptr, &sample.color, &sample.parameter);
}

VL_RGB32 lit(const VL_RGBA& color, const VL_RGB& diffuse, const VL_RGB& specular) {
    const auto clamped = [](float value) { return std::clamp(value, 0.0f, 1.0f); };
    return VL_RGB32(VL_RGBA{clamped(color.red * diffuse.red + specular.red),
                            clamped(color.green * diffuse.green + specular.green),
                            clamped(color.blue * diffuse.blue + specular.blue),
                            clamped(color.alpha)});
}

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
    if (!is_power_of_two_rgb32(texture->source_image())) return {};
    const VL_Shared_Image texels = texture->image(0, 0);
    return is_power_of_two_rgb32(texels) ? texels : VL_Shared_Image();
}

int wrapped_texel(float coordinate, int size) {
    constexpr double largest_convertible = 1e18;
    const double scaled = double(coordinate) * size;
    return std::abs(scaled) < largest_convertible ? int(std::int64_t(scaled) & (size - 1)) : 0;
}

VL_RGB32 modulated(VL_RGB32 texel, const VL_RGB& color) {
    const VL_RGB own(texel);
    VL_RGB32 product(VL_RGB{own.red * color.red, own.green * color.green, own.blue * color.blue});
    product.alpha = texel.alpha;
    return product;
}

}  // namespace

void VD_Rasterize_DC_Spans_C24_T(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                                 const VL_Span_Data* data, const VL_Span* spans, int count,
                                 int first_row) {
    const VL_Shader& shader = rendition->color().front_shader;
    const VL_Texture texture = shader ? shader->texture() : VL_Texture();
    const VL_Shared_Image texels = direct_texels(texture);
    draw_textured({renderer, rendition, data, spans, count, first_row}, [&](const Sample& sample) {
        if (!texels) return VL_RGB32(shaded(rendition, sample, nullptr));
        const int row = texels->height - 1 - wrapped_texel(sample.parameter.v, texels->height);
        const VL_RGB32 texel =
            texels->row<VL_RGB32>(row)[wrapped_texel(sample.parameter.u, texels->width)];
        return texture->modulate ? modulated(texel, sample.color) : texel;
    });
}

void VD_Rasterize_DC_Spans_C24_TR(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                                  const VL_Span_Data* data, const VL_Span* spans, int count,
                                  int first_row) {
    draw_textured({renderer, rendition, data, spans, count, first_row}, [&](const Sample& sample) {
        const auto& [left, right] = sample.span;
        const VL_Vector normal = VD_Between(left.normal, right.normal, sample.t).normalized();
        return VL_RGB32(shaded(rendition, sample, &normal));
    });
}

void VD_Rasterize_DC_Spans_C24_TG(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                                  const VL_Span_Data* data, const VL_Span* spans, int count,
                                  int first_row) {
    draw_textured({renderer, rendition, data, spans, count, first_row}, [&](const Sample& sample) {
        const auto& [left, right] = sample.span;
        return lit(shaded(rendition, sample, nullptr),
                   VD_Between(left.diffuse, right.diffuse, sample.t),
                   VD_Between(left.specular, right.specular, sample.t));
    });
}

void VD_Rasterize_DC_Spans_C24_TF(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                                  const VL_Span_Data* data, const VL_Span* spans, int count,
                                  int first_row) {
    draw_textured({renderer, rendition, data, spans, count, first_row}, [&](const Sample& sample) {
        const VL_Span_End& left = sample.span.left;
        return lit(shaded(rendition, sample, nullptr), left.diffuse, left.specular);
    });
}
