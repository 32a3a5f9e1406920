#pragma once

#include "graphics/driver/gdi/color_mapping.h"
#include "platform/canvas/surface.h"

class GDI_Font_Engine_Data;

/// Puts parts of a rendition into a surface's state for one piece of text work. When it goes away
/// the state is exactly what it was; to undo one part earlier, set it through a second object.
class GDI_Font_Rendition {
public:
    GDI_Font_Rendition(GDI_Font_Engine_Data& engine, canvas::Surface& dc)
        : m_engine(engine), m_dc(dc), m_guard(dc) {}

    /// The rendition's font at its height; with `rotate`, at its rotation too.
    static canvas::Font font_for(const VL_Rendition& rendition, bool rotate);
    /// What the rendition's spacing adds to each character's advance.
    static int character_extra(const VL_Rendition& rendition, const canvas::Font& font);

    /// Switches to twips if the engine is set to them, and moves the engine's flip base to match.
    void set_map_rendition();
    void new_text_rendition(const VL_Rendition& rendition, bool rotate);
    void new_color_rendition(const VL_Rendition& rendition);
    /// The face pattern by exclusive-or, so that a box drawn twice leaves no trace.
    void set_pattern_box_rendition(const VL_Rendition& rendition);
    void select_checker_brush();
    void set_clip_rendition(const VL_Rendition& rendition);
    /// Puts the logical origin at `origin`, and stretches, slants and mirrors the text about it. A
    /// recording takes no transform, and answers false.
    bool set_text_transform(float width_factor, float oblique_angle, bool backwards,
                            bool upside_down, const VL_Point& origin);

private:
    GDI_Color_Mapping color_mapping() const;

    GDI_Font_Engine_Data& m_engine;
    canvas::Surface& m_dc;
    canvas::StateGuard m_guard;
};
