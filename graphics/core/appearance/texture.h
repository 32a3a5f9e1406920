#pragma once

#include "graphics/core/appearance/color.h"
#include "graphics/core/appearance/image.h"

/// Texture coordinates.
struct VL_Parameter {
    float u, v, w;
};

enum class VL_Tiling_Mode : int { none = 0, clamp = 1, wrap = 2, mirror = 3 };
enum class VL_Channel_Mapping : int { zero, one, red, green, blue, alpha, luminance };
using VL_Texture_Type = int;

/// Maps texture parameters to colours. Clients supply the concrete textures.
class VL_Texture_Data : public VL_Counted {
public:
    virtual VL_Texture_Type type() const { return 0; }
    /// The colour at a parameter. The three further values describe the surface there, for
    /// textures that want them, and may be null.
    virtual VL_RGBA evaluate(const VL_Parameter* parameter, const void* first, const void* second,
                             const void* third) = 0;
    /// Empty when the texture has no image of its own.
    virtual VL_Shared_Image source_image() = 0;
    /// The texture sampled into an RGB32 image, which is kept until another size is asked for.
    /// A side of 0 is that of the kept image, else of the source image, else 64.
    virtual VL_Shared_Image image(int width, int height);
    virtual bool is_simple_image() const { return false; }

    float tile_value(float coordinate, VL_Tiling_Mode mode) const;
    /// Tiles the three coordinates, and turns v over.
    VL_Parameter tile_parameter(const VL_Parameter& parameter) const;
    float map_value(const VL_RGBA& color, VL_Channel_Mapping mapping) const;

    VL_Tiling_Mode tile_u = VL_Tiling_Mode::wrap;
    VL_Tiling_Mode tile_v = VL_Tiling_Mode::wrap;
    VL_Tiling_Mode tile_w = VL_Tiling_Mode::wrap;
    bool client_flag = false;  ///< for concrete textures; the core does not read it
    bool modulate = false;     ///< texels are multiplied by the interpolated colour
    VL_Shared_Image cached_image;
};

using VL_Texture = VL_Pointer<VL_Texture_Data>;
