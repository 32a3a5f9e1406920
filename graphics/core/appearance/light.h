#pragma once

#include "graphics/core/appearance/texture.h"
#include "graphics/core/math/value_types.h"

class VL_Rendition;

using VL_Lighting_Type = int;

/// What one light gives to one surface point.
struct VL_Illumination {
    VL_RGB color{};
    VL_Vector direction{};  ///< toward the light; zero for an ambient light
    float extra = 0;        ///< for clients; the core does not read it
};

/// A source of light, or a filter over another. Clients supply the concrete ones.
class VL_Filter_Data : public VL_Counted {
public:
    VL_Filter_Data() = default;
    explicit VL_Filter_Data(const VL_Pointer<VL_Filter_Data>& base) : next(base) {}

    virtual VL_Lighting_Type type() const { return 0; }
    /// The normal is already turned toward the viewer.
    virtual VL_Illumination illuminate(const VL_Rendition* rendition, const VL_Vector* normal,
                                       const VL_Point* point,
                                       const VL_Parameter* parameter) const = 0;

    VL_Pointer<VL_Filter_Data> next;  ///< the filter this one was built on
};

using VL_Filter = VL_Pointer<VL_Filter_Data>;

class VL_Light_Data : public VL_Filter_Data {
public:
    VL_RGB color() const { return m_color; }
    void set_color(const VL_RGB& color) { m_color = color; }

private:
    VL_RGB m_color{1, 1, 1};
};

using VL_Light = VL_Pointer<VL_Light_Data>;

class VL_Light_Set_Data : public VL_Counted {
public:
    VL_Light_Set_Data(const VL_Filter& first, const VL_Pointer<VL_Light_Set_Data>& others)
        : light(first), rest(others), count(others ? others->count + 1 : 1) {}

    VL_Counted* copy() const override { return nullptr; }

    const VL_Filter light;
    const VL_Pointer<VL_Light_Set_Data> rest;
    const int count;
};

/// A list of lights that never changes. The empty handle is the empty set.
class VL_Light_Set : public VL_Pointer<VL_Light_Set_Data> {
public:
    VL_Light_Set() = default;
    VL_Light_Set(const VL_Pointer<VL_Light_Set_Data>& shared) : VL_Pointer(shared) {}
    /// `first`, followed by the lights of `others`.
    explicit VL_Light_Set(const VL_Filter& first, const VL_Light_Set& others = {})
        : VL_Pointer(new VL_Light_Set_Data(first, others)) {}

    VL_Light_Set rest() const { return data ? VL_Light_Set(data->rest) : VL_Light_Set(); }
};
