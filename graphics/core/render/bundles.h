#pragma once

#include "graphics/core/appearance/light.h"
#include "graphics/core/appearance/palette.h"
#include "graphics/core/appearance/patterns.h"
#include "graphics/core/appearance/shader.h"
#include "graphics/core/text/font.h"

// The attribute bundles of a rendition. Renditions share them: change one only through its
// rendition, which copies it first and gives it a new serial.

class VL_Renderer_Data;

/// A colour as asked for, and as a renderer draws it.
struct VL_Driver_Color {
    constexpr explicit VL_Driver_Color(VL_RGB32 color = {}) : rgb(color), value(color) {}

    /// Maps through the renderer's palette, unless the renderer is null or of direct colour.
    void set_rgb(VL_RGB32 color, const VL_Renderer_Data* renderer);
    /// Takes that entry of the renderer's palette; all zero for a null renderer.
    void set_index(int palette_index, const VL_Renderer_Data* renderer);

    VL_RGB32 rgb;
    int index = VL_Palette::no_index;
    VL_RGB32 value;  ///< the colour really drawn
};

class VL_Color_Data : public VL_Copyable<VL_Color_Data> {
public:
    static constexpr VL_RGB32 black{0, 0, 0};
    static constexpr VL_RGB32 white{255, 255, 255};

    VL_Driver_Color front{black};
    VL_Driver_Color back{black};        ///< of back faces
    VL_Driver_Color contrast{white};    ///< of pattern bits and line gaps
    VL_Driver_Color background{white};  ///< of a cleared drawing buffer
    VL_Shader front_shader = VL_Basic_Material();
    VL_Shader back_shader = front_shader;
    VL_Light_Set lights;
};

enum class VL_Line_Cap : int { butt = 0, square = 1, round = 2, triangular = 3 };
enum class VL_Line_Join : int { miter = 0, bevel = 1, round = 2, pointed = 3, none = 4 };

class VL_Line_Data : public VL_Copyable<VL_Line_Data> {
public:
    /// Solid, with butt caps and mitred joins. The weight is kept.
    void use_plain_form() {
        line_pattern = VL_Line_Patterns::solid;
        cap = VL_Line_Cap::butt;
        join = VL_Line_Join::miter;
    }

    int line_pattern = VL_Line_Patterns::solid;
    VL_Dash_Pattern dash_pattern;  ///< used by VL_Line_Patterns::user
    VL_Line_Cap cap = VL_Line_Cap::butt;
    VL_Line_Join join = VL_Line_Join::miter;
    int weight = 1;            ///< in pixels
    bool fit_pattern = false;  ///< each segment holds a whole number of periods
};

class VL_Face_Data : public VL_Copyable<VL_Face_Data> {
public:
    /// Solid, with no depth offset.
    void use_plain_form() {
        face_pattern = VL_Face_Patterns::solid;
        depth_offset = 0;
    }

    int face_pattern = VL_Face_Patterns::solid;
    VL_Fill_Pattern fill_pattern;  ///< used by VL_Face_Patterns::user
    int depth_offset = 0;          ///< added to the depth of device-coordinate triangles
};

class VL_Marker_Data : public VL_Copyable<VL_Marker_Data> {
public:
    int size = 10;  ///< the half size, in pixels
    int symbol = 4;
};

class VL_Text_Data : public VL_Copyable<VL_Text_Data> {
public:
    float spacing = 1;   ///< (spacing - 1) average widths are added between characters
    float rotation = 0;  ///< of the baseline, in radians
    float height = 10;   ///< in pixels
    VL_Font font;
};

enum class VL_Drawing_Mode : int { exclusive_or = 7, copy = 13 };

class VL_Misc_Data : public VL_Copyable<VL_Misc_Data> {
public:
    enum Flag : int {
        opaque_pattern = 1,  ///< set pattern bits take the contrast colour, else stay untouched
        invert_pattern = 2,  ///< pattern bytes are complemented
    };
    /// A bit of `perspective_textures`: the parameters are corrected too, not only w.
    static constexpr int perspective_parameters = 1;
    /// The `shading_mode` in which textured triangles interpolate their normals.
    static constexpr int interpolate_normals = 3;

    VL_Drawing_Mode drawing_mode = VL_Drawing_Mode::copy;
    int flags = 0;
    int perspective_textures = 0;  ///< non-zero: w is interpolated with perspective correction
    int shading_mode = 0;
};
