/*
 * Turns a texture's evaluate function into an image, and offers helpers that concrete textures can
 * use to tile coordinates and reduce a colour to one channel. An image is sampled on demand and
 * kept in the texture, where its size alone decides whether it is used again.
 */
#include "graphics/core/appearance/texture.h"

#include <algorithm>

namespace {

constexpr int kDefaultSide = 64;

/// The change of a coordinate that runs from 0 to 1 over `count` samples.
float sample_step(int count) {
    // Five samples are 0.25 apart, so the first and last fall on the two ends. A single sample has
    // no step and stays at the start.
    return count > 1 ? 1.0f / static_cast<float>(count - 1) : 0;
}

// The top row has v = 1 and the bottom row v = 0, while u runs from left to right. The surface
// values are passed as null, so evaluate must manage without them.
void sample(VL_Texture_Data& texture, VL_Image_Data& image) {
    const float du = sample_step(image.width);
    const float dv = sample_step(image.height);
    VL_Parameter parameter{0, 1, 0};
    for (int i = 0; i < image.height; ++i) {
        VL_RGB32* row = image.row<VL_RGB32>(i);
        parameter.u = 0;
        for (int j = 0; j < image.width; ++j) {
            row[j] = VL_RGB32(texture.evaluate(&parameter, nullptr, nullptr, nullptr));
            parameter.u += du;
        }
        parameter.v -= dv;
    }
}

}  // namespace

VL_Shared_Image VL_Texture_Data::image(int width, int height) {
    if (width == 0 || height == 0) {
        // The kept image comes first, so asking for 0 x 0 after 128 x 128 returns the same image
        // again.
        const VL_Shared_Image model = cached_image ? cached_image : source_image();
        if (width == 0) width = model ? model->width : kDefaultSide;
        // Must follow the width, which it falls back on: with no model, a request for 32 x 0
        // becomes 32 x 32.
        if (height == 0) height = model ? model->height : width;
    }
    // A change in the texture's colours is not noticed here; cached_image has to be released
    // before the same size is sampled anew.
    if (!cached_image || cached_image->width != width || cached_image->height != height) {
        cached_image = VL_Shared_Image(width, height, VL_Image_Format::rgb32);
        sample(*this, *cached_image);
    }
    return cached_image;
}

float VL_Texture_Data::tile_value(float coordinate, VL_Tiling_Mode mode) const {
    switch (mode) {
        case VL_Tiling_Mode::clamp:
            // A value that is not a number goes by its sign, as the infinities do.
            if (std::isnan(coordinate)) return std::signbit(coordinate) ? 0 : 1;
            return std::clamp(coordinate, 0.0f, 1.0f);
        case VL_Tiling_Mode::wrap:
            // Rounding down, not toward zero, keeps negative values continuous: -0.25 becomes
            // 0.75. A whole number becomes 0.
            return coordinate - std::floor(coordinate);
        case VL_Tiling_Mode::mirror: {
            // The pattern repeats every 2 and is symmetric about 0: 1.25 becomes 0.75, and -0.25
            // becomes 0.25.
            const float place = std::fmod(std::abs(coordinate), 2.0f);
            return place < 1 ? place : 2 - place;
        }
        default:
            return coordinate;
    }
}

VL_Parameter VL_Texture_Data::tile_parameter(const VL_Parameter& parameter) const {
    // v is turned over after tiling, so a tiled 0.25 becomes 0.75, counted from the top as image
    // rows are.
    return {tile_value(parameter.u, tile_u), 1 - tile_value(parameter.v, tile_v),
            tile_value(parameter.w, tile_w)};
}

float VL_Texture_Data::map_value(const VL_RGBA& color, VL_Channel_Mapping mapping) const {
    constexpr VL_RGB weight{0.3f, 0.5f, 0.2f};
    switch (mapping) {
        case VL_Channel_Mapping::one:
            return 1;
        case VL_Channel_Mapping::red:
            return color.red;
        case VL_Channel_Mapping::green:
            return color.green;
        case VL_Channel_Mapping::blue:
            return color.blue;
        case VL_Channel_Mapping::alpha:
            return color.alpha;
        case VL_Channel_Mapping::luminance:
            // The weights add up to 1, so white keeps luminance 1 while pure green gives 0.5.
            return weight.red * color.red + weight.green * color.green + weight.blue * color.blue;
        default:
            return 0;
    }
}
