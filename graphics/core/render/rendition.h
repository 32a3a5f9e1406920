#pragma once

#include "graphics/core/render/bundles.h"
#include "graphics/core/render/renderer.h"
#include "graphics/core/render/transform_bundle.h"

class VL_Net_Data : public VL_Copyable<VL_Net_Data> {
public:
    explicit VL_Net_Data(const VL_Renderer_Data* renderer)
        : transform(new VL_Transform_Data(renderer)) {}

    VL_Pointer<VL_Transform_Data> transform;
    VL_Pointer<VL_Color_Data> color = new VL_Color_Data;
    VL_Pointer<VL_Line_Data> line = new VL_Line_Data;
    VL_Pointer<VL_Face_Data> face = new VL_Face_Data;
    VL_Pointer<VL_Marker_Data> marker = new VL_Marker_Data;
    VL_Pointer<VL_Text_Data> text = new VL_Text_Data;
    VL_Pointer<VL_Misc_Data> misc = new VL_Misc_Data;
};

/// The drawing state that goes with every action. Copies are cheap, and a change copies only the
/// bundle that it touches; with `in_place`, every rendition that shares the data sees the change.
class VL_Rendition {
public:
    /// The renderer should be established, may be null, and is not kept alive.
    explicit VL_Rendition(const VL_Renderer_Data* renderer = nullptr);
    explicit VL_Rendition(const VL_Renderer& renderer) : VL_Rendition(renderer.data) {}

    const VL_Transform_Data& transform() const { return *net->transform; }
    const VL_Color_Data& color() const { return *net->color; }
    const VL_Line_Data& line() const { return *net->line; }
    const VL_Face_Data& face() const { return *net->face; }
    const VL_Marker_Data& marker() const { return *net->marker; }
    const VL_Text_Data& text() const { return *net->text; }
    const VL_Misc_Data& misc() const { return *net->misc; }

    const VL_RGB32& front_rgb() const { return color().front.rgb; }
    const VL_RGB32& contrast_rgb() const { return color().contrast.rgb; }
    /// See VL_Face_Patterns.
    int face_pattern_index() const { return face().face_pattern; }

    // Each answers data with a new serial, to be changed before the rendition is next used.
    VL_Net_Data* modify_net_data(bool in_place = false) { return net.modify(in_place); }
    VL_Color_Data& modify_color(bool in_place = false);
    VL_Line_Data& modify_line(bool in_place = false);
    VL_Face_Data& modify_face(bool in_place = false);
    VL_Marker_Data& modify_marker(bool in_place = false);
    VL_Text_Data& modify_text(bool in_place = false);
    VL_Misc_Data& modify_misc(bool in_place = false);

    /// Front and back.
    void set_color(const VL_RGB32& rgb, bool in_place = false);
    void set_front_color(const VL_RGB32& rgb, bool in_place = false);
    void set_back_color(const VL_RGB32& rgb, bool in_place = false);
    void set_contrast_color(const VL_RGB32& rgb, bool in_place = false);
    void set_background_color(const VL_RGB32& rgb, bool in_place = false);

    /// Front and back.
    void set_color_index(int index, bool in_place = false);
    void set_front_color_index(int index, bool in_place = false);
    void set_back_color_index(int index, bool in_place = false);
    void set_contrast_color_index(int index, bool in_place = false);
    void set_background_color_index(int index, bool in_place = false);

    /// Clamped into the renderer's window.
    void set_hard_clip(const VL_Int_Rectangle& clip, bool in_place = false);
    void set_hard_clip_unrestricted(const VL_Int_Rectangle& clip, bool in_place = false);
    /// Clamps the present hard clip into `bounds`.
    void restrict_hard_clip(const VL_Int_Rectangle& bounds, bool in_place = false);
    /// Back to the renderer's window.
    void reset_hard_clip(bool in_place = false);

    void set_viewport(const VL_Int_Rectangle& viewport, bool in_place = false);
    void set_camera(const VL_Camera& camera, bool in_place = false);
    void set_modelling_matrix(const VL_Matrix& matrix, bool in_place = false);
    void set_handedness(const VL_Handedness& handedness, bool in_place = false);

    /// Moves to another renderer, or follows the same one after it was established anew. The old
    /// renderer need not exist any more.
    void renew_renderer(const VL_Renderer_Data* renderer, bool in_place = false);

    /// Solid lines and faces with no caps, joins or depth offset. The weight is kept.
    void use_plain_form();
    /// Exchanges the front and contrast colours.
    void swap_contrast_color();
    /// Exchanges the front and back colours and shaders.
    void swap_backface_color();

    VL_Pointer<VL_Net_Data> net;

private:
    VL_Transform_Data& modify_transform(bool in_place);
    void renew_transform(const VL_Renderer_Data& renderer, bool in_place);
    void renew_colors(const VL_Renderer_Data& renderer, bool in_place);
};
