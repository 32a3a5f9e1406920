#pragma once

#include "graphics/core/render/renderer.h"

/// Leaves every action to the renderer below, and offers that one's surface as its own, so that a
/// font engine over it can draw there.
class Pass_Through_Renderer : public VL_Renderer_Data {
public:
    explicit Pass_Through_Renderer(const VL_Renderer_Data* below);

    int establish_renderer() override;
    void begin_picture() override {}
    void end_picture() override {}
    void update_rectangle(const VL_Int_Rectangle&) override {}
};
