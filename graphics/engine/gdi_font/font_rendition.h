#pragma once

#include <optional>

#include "graphics/driver/gdi/color_mapping.h"
#include "platform/canvas/surface.h"

class GDI_Font_Engine_Data;

/// Puts parts of a rendition into a surface's state for one piece of text work. Each part is set
/// and restored as a pair: the restore puts back exactly what its set found, and nothing else.
/// A second set before the restore keeps what the first found. When the object goes away it
/// restores every pair still set, the innermost first.
class GDI_Font_Rendition {
public:
    GDI_Font_Rendition(GDI_Font_Engine_Data& engine, canvas::Surface& dc)
        : m_engine(engine), m_dc(dc) {}
    ~GDI_Font_Rendition();
    GDI_Font_Rendition(const GDI_Font_Rendition&) = delete;
    GDI_Font_Rendition& operator=(const GDI_Font_Rendition&) = delete;

    /// The rendition's font at its height; with `rotate`, at its rotation too.
    static canvas::Font font_for(const VL_Rendition& rendition, bool rotate);
    /// What the rendition's spacing adds to each character's advance.
    static int character_extra(const VL_Rendition& rendition, const canvas::Font& font);

    /// Switches to twips if the engine is set to them, and moves the engine's flip base to match.
    void set_map_rendition();
    /// Puts back the mapping, if the set switched to twips.
    void restore_map_rendition();

    /// Selects the rendition's font and the baseline alignment. A spacing other than 1 also sets
    /// the character extra; a spacing of 1 leaves the extra as it is.
    void new_text_rendition(const VL_Rendition& rendition, bool rotate);
    /// Puts back the font, the text alignment and the character extra, if the set changed it.
    void restore_text_rendition();

    void new_color_rendition(const VL_Rendition& rendition);
    /// Puts back the background mode, the mix, the text and background colours, pen and brush.
    void restore_color_rendition();

    /// The face pattern by exclusive-or, so that a box drawn twice leaves no trace.
    void set_pattern_box_rendition(const VL_Rendition& rendition);
    /// Puts back the brush, the text and background colours, the pen and the mix.
    void restore_pattern_box_rendition();

    void select_checker_brush();
    /// Puts back the brush that the checker brush replaced.
    void restore_checker_brush();

    /// Clips to the rendition's hard clip, unless clipping is off.
    void set_clip_rendition(const VL_Rendition& rendition);
    /// Puts back the clip that the set found, if it set one.
    void restore_clip_rendition();

    /// Puts the logical origin at `origin`, and stretches, slants and mirrors the text about it. A
    /// recording takes no transform, and answers false.
    bool set_text_transform(float width_factor, float oblique_angle, bool backwards,
                            bool upside_down, const VL_Point& origin);
    /// Puts back the transform that the set found, if it set one.
    void restore_text_transform();

private:
    struct Saved_Text {
        canvas::Font font;
        canvas::HorizontalAlign horizontal_align;
        canvas::VerticalAlign vertical_align;
        std::optional<int> character_extra;  ///< only where a set changed it
    };
    struct Saved_Colors {
        bool is_background_opaque;
        canvas::Mix mix;
        canvas::Color text_color;
        canvas::Color background_color;
        canvas::Pen pen;
        canvas::Brush brush;
    };

    GDI_Color_Mapping color_mapping() const;
    Saved_Colors saved_colors() const;
    void put_back(const Saved_Colors& colors);

    GDI_Font_Engine_Data& m_engine;
    canvas::Surface& m_dc;
    std::optional<canvas::Transform> m_map_mode;
    std::optional<Saved_Text> m_text;
    std::optional<Saved_Colors> m_colors;
    std::optional<Saved_Colors> m_pattern_box;
    std::optional<canvas::Brush> m_replaced_brush;
    std::optional<std::optional<canvas::Rect>> m_clip_box;
    std::optional<canvas::Transform> m_text_transform;
};
