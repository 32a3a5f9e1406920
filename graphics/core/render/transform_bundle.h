#pragma once

#include "graphics/core/math/camera.h"

class VL_Renderer_Data;

enum class VL_Handedness : int {
    left = 0,
    right = 1,  ///< mirrors the x axis of viewing space
};

/// Where things land on the device. A device point is
/// p * modelling * viewing * projection * mirror * screen.
class VL_Transform_Data : public VL_Copyable<VL_Transform_Data> {
public:
    /// Viewport and hard clip are the renderer's window. The renderer may be null.
    explicit VL_Transform_Data(const VL_Renderer_Data* renderer);

    /// The mapping from the camera's unit square to the viewport; identity with no renderer.
    VL_Matrix screen_matrix();
    /// Rebuilds both composites.
    void validate_world_to_device();
    void validate_object_to_device();

    const VL_Renderer_Data* renderer;  ///< not kept alive
    VL_Camera camera;
    VL_Int_Rectangle viewport{};
    VL_Matrix modelling_matrix;
    VL_Matrix viewing_matrix = camera.viewing_matrix();
    VL_Matrix projection_matrix = camera.projection_matrix();
    VL_Matrix screen;  ///< the last screen mapping
    VL_Matrix world_to_device;
    VL_Matrix object_to_device;
    VL_Int_Rectangle hard_clip{};
    VL_Handedness handedness = VL_Handedness::left;
    bool has_depth = false;
    bool viewport_set = false;  ///< the viewport was given, and does not follow the window
};
