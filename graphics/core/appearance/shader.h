#pragma once

#include "graphics/core/appearance/texture.h"
#include "graphics/core/math/value_types.h"

class VL_Rendition;

using VL_Shader_Type = int;

/// Gives a surface point its colour under the rendition's lights.
class VL_Shader_Data : public VL_Counted {
public:
    VL_Shader_Data() = default;
    explicit VL_Shader_Data(const VL_Pointer<VL_Shader_Data>& base) : next(base) {}

    virtual VL_Shader_Type type() const { return 0; }
    /// A null `color` is the rendition's front colour.
    virtual VL_RGBA shade(const VL_Rendition* rendition, const VL_Vector* normal,
                          const VL_Point* point, const VL_RGB* color,
                          const VL_Parameter* parameter) const = 0;
    /// Empty when the shader applies none.
    virtual VL_Texture texture() const = 0;

    VL_Pointer<VL_Shader_Data> next;  ///< the shader this one was built on
};

using VL_Shader = VL_Pointer<VL_Shader_Data>;

class VL_Material_Data : public VL_Shader_Data {};

using VL_Material = VL_Pointer<VL_Material_Data>;

/// Ambient, diffuse and specular light. With no lights or no normal, the colour stays as it is.
class VL_Basic_Material_Data : public VL_Material_Data {
public:
    static constexpr VL_Shader_Type shader_type = 1;

    VL_Counted* copy() const override;
    VL_Shader_Type type() const override { return shader_type; }
    VL_RGBA shade(const VL_Rendition* rendition, const VL_Vector* normal, const VL_Point* point,
                  const VL_RGB* color, const VL_Parameter* parameter) const override;
    VL_Texture texture() const override { return {}; }

    VL_RGB specular_color{1, 1, 1};
    float specular_exponent = 5;
};

class VL_Basic_Material : public VL_Pointer<VL_Basic_Material_Data> {
public:
    VL_Basic_Material() : VL_Pointer(new VL_Basic_Material_Data) {}
};
