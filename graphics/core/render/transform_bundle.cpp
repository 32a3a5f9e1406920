#include "graphics/core/render/transform_bundle.h"

#include "graphics/core/render/renderer.h"

namespace {

/// One axis of the screen mapping.
struct Axis_Mapping {
    float scale;
    float offset;
};

Axis_Mapping filling(double low, double high) {
    return {static_cast<float>((high - low) / 2), static_cast<float>((high + low) / 2)};
}

/// Shrinks the axis that would overflow, so that the field keeps its shape on the display.
void fit_aspect(Axis_Mapping& x, Axis_Mapping& y, const VL_Camera_Field& field,
                const VL_Renderer_Options& options) {
    const VL_Int_Rectangle window = options.window_extent();
    // A window of one row or column has no shape to fit.
    if (window.top == window.bottom || window.right == window.left) return;

    const auto height = static_cast<float>(window.top - window.bottom);
    const auto width = static_cast<float>(window.right - window.left);
    const float window_ratio = height / (options.pixel_aspect() * width);
    const float camera_ratio = field.height / field.width;
    if (camera_ratio < window_ratio) {
        y.scale = y.scale / window_ratio * camera_ratio;
    } else {
        x.scale = x.scale / camera_ratio * window_ratio;
    }
}

Axis_Mapping depth_mapping(const VL_Camera_Data& camera, int buffer_depth, float half_height) {
    constexpr float depth_per_height = 10;
    if (buffer_depth <= 0) return {half_height * depth_per_height, 0};

    const auto deepest = static_cast<float>(std::ldexp(1.0, buffer_depth) - 1);
    if (camera.projection == VL_Camera_Projection::orthographic) {
        return {deepest / 2 / camera.ortho_range, deepest / 2};
    }
    const float scale = camera.wlimit * deepest;
    return {scale, deepest - scale};
}

}  // namespace

VL_Transform_Data::VL_Transform_Data(const VL_Renderer_Data* renderer) : renderer(renderer) {
    if (!renderer) return;
    viewport = renderer->current_renderer_options.window_extent();
    hard_clip = viewport;
    has_depth = renderer->current_renderer_options.buffer_depth() > 0;
    validate_world_to_device();
}

VL_Matrix VL_Transform_Data::screen_matrix() {
    if (!renderer) return {};

    const VL_Renderer_Options& options = renderer->current_renderer_options;
    Axis_Mapping x = filling(viewport.left, viewport.right);
    Axis_Mapping y = filling(viewport.bottom, viewport.top);
    if (!camera->stretched) fit_aspect(x, y, camera->field, options);
    const Axis_Mapping z = depth_mapping(*camera, options.buffer_depth(), y.scale);

    screen.reset();
    screen.scale(x.scale, y.scale, z.scale);
    screen.translate(x.offset, y.offset, z.offset);
    return screen;
}

void VL_Transform_Data::validate_world_to_device() {
    VL_Matrix world_to_square = viewing_matrix * projection_matrix;
    if (handedness == VL_Handedness::right) world_to_square.scale(-1.0f, 1.0f, 1.0f);
    world_to_device = world_to_square * screen_matrix();
    validate_object_to_device();
}

void VL_Transform_Data::validate_object_to_device() {
    modelling_matrix.multiply(world_to_device, object_to_device);
}
