/*
 * Computes the colour of a surface point by summing what each light of the rendition reflects
 * toward the viewer. Each light is asked for its colour and direction at the point; the direction
 * then decides between ambient, diffuse and specular shares. Directions and normals are used
 * directly as cosines, so they need unit length.
 */
#include "graphics/core/appearance/shader.h"

#include <algorithm>

#include "graphics/core/render/rendition.h"

namespace {

void add_reflected(VL_RGB& sum, float strength, const VL_RGB& surface, const VL_RGB& light) {
    sum.red += strength * surface.red * light.red;
    sum.green += strength * surface.green * light.green;
    sum.blue += strength * surface.blue * light.blue;
}

float saturated(float channel) {
    return std::clamp(channel, 0.0f, 1.0f);
}

}  // namespace

VL_Counted* VL_Basic_Material_Data::copy() const {
    auto* material = new VL_Basic_Material_Data(*this);
    // The copy constructor also takes over the link to the next shader; releasing it lets the copy
    // start without one.
    material->next.release();
    return material;
}

VL_RGBA VL_Basic_Material_Data::shade(const VL_Rendition* rendition, const VL_Vector* normal,
                                      const VL_Point* point, const VL_RGB* color,
                                      const VL_Parameter* parameter) const {
    const VL_Color_Data& colors = rendition->color();
    const VL_RGB base = color ? *color : static_cast<VL_RGB>(colors.front.rgb);
    if (!colors.lights || !normal) return {base.red, base.green, base.blue, 1};

    const VL_Vector& to_viewer = rendition->transform().camera->back;
    // Turning the normal toward the viewer lights both sides of a surface alike.
    const VL_Vector facing = normal->dot(to_viewer) > 0 ? *normal : -*normal;
    VL_RGB sum{};
    for (const VL_Light_Set_Data* set = colors.lights.data; set; set = set->rest.data) {
        if (!set->light) continue;
        const VL_Illumination light = set->light->illuminate(rendition, &facing, point, parameter);
        if (light.direction == VL_Vector{}) {
            add_reflected(sum, 1, base, light.color);
            continue;
        }

        const float diffuse = light.direction.dot(facing);
        // A light behind the surface gives no highlight either.
        if (diffuse <= 0) continue;
        add_reflected(sum, diffuse, base, light.color);

        // The light direction mirrored about the normal, compared with the view. With the viewer
        // on the normal and the light 60 degrees off, diffuse is 0.5 and so is the highlight;
        // exponent 5 reduces it to about 0.03.
        const float highlight = (facing * (2 * diffuse) - light.direction).dot(to_viewer);
        if (highlight <= 0) continue;
        add_reflected(sum, std::pow(highlight, specular_exponent), specular_color, light.color);
    }
    // Clamping waits until the end, since several lights together may exceed 1.
    return {saturated(sum.red), saturated(sum.green), saturated(sum.blue), 1};
}
