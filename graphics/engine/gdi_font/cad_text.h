#pragma once

#include "graphics/engine/gdi_font/font_rendition.h"
#include "graphics/engine/gdi_font/generic_text.h"
#include "graphics/engine/gdi_font/text_attribute.h"

/// Text as a drawing places it: stretched, slanted, mirrored, scored, and filling a box of four
/// corners. Drawing uses it up. The outline roads are in cad_text_outlines.cpp.
class Ozra_Text : public Generic_Text {
public:
    /// `attributes` is the value of the engine's attribute option, and not 0.
    Ozra_Text(GDI_Font_Engine_Data& engine, const VL_Point& origin, std::u16string text,
              float height, long attributes);

    void draw(const VL_Rendition& rendition, canvas::Surface& dc,
              canvas::ImageSurface& memory_dc) override;
    using Generic_Text::outline;
    VL_Contour_Set outline(const VL_Rendition& rendition, canvas::Surface& dc, int resolution,
                           VL_Glyph_Metrics* metrics) override;
    /// Measures as plain text does: the attributes play no part.
    Text_Box extents(const VL_Rendition& rendition, canvas::Surface& dc, float angle, bool exact,
                     VL_Extent_Metrics* metrics) override;

    /// In twips, glyph pieces go onto the surface as polygons, and not to the renderer. Drawing,
    /// measuring and outlining first set it from the engine's mapping mode.
    void set_twips_mode(bool is_in_twips) { m_twips_mode = is_in_twips; }
    bool twips_mode() const { return m_twips_mode; }

    /// The text's outlines, as the surface's font gives them. With `map`, they are warped into the
    /// text's box; else they stay as laid out from the top-left corner of the text, y downwards.
    /// A window with no outlines as a whole, such as blanks, is outlined by its first character
    /// alone, which is always warped into the box. A blank, or a box that cannot take the warp,
    /// gives the box's four corners.
    VL_Contour_Set cad_outline(const VL_Rendition& rendition, canvas::Surface& dc,
                               VL_Glyph_Metrics* metrics, bool map);

private:
    static constexpr int outline_resolution = 96;
    /// The widest run of 8-bit text that is drawn in one call, in logical units.
    static constexpr int longest_run = 32767;

    using Generic_Text::extents;

    /// Whether the surface keeps pixels, and so can draw by exclusive-or and take a whole path.
    static bool is_display(const canvas::Surface& dc);
    void read_twips_mode();
    VL_Point flipped(const VL_Point& point) const;
    /// Gives a text that came without a box the one that it measures.
    void complete_box(const VL_Rendition& rendition, canvas::Surface& dc);

    /// Narrows the window to the characters that reach into the rectangle, whose y runs downwards.
    /// Answers whether any part of the text lies outside.
    bool clip(const VL_Float_Rectangle& rectangle);
    void cut(const VL_Point& start, const VL_Point& end, float from, float to);

    void draw_faces(const VL_Rendition& rendition, canvas::Surface& dc,
                    GDI_Font_Rendition& selection);
    void draw_pattern_box(const VL_Rendition& rendition, canvas::Surface& dc,
                          GDI_Font_Rendition& selection);
    void draw_text(const VL_Rendition& rendition, canvas::Surface& dc,
                   GDI_Font_Rendition& selection);
    void draw_glyph_run(canvas::Surface& dc, const VL_Point& origin);
    /// What each character of the window adds to the run, in the surface's font.
    std::vector<int> widths_of_window(const canvas::Surface& dc) const;
    /// An 8-bit run too long for one call, in pieces of as many characters as fit in it.
    void draw_in_pieces(canvas::Surface& dc, canvas::Point start,
                        std::span<const int> widths) const;
    void draw_word_boxes(canvas::Surface& dc);
    /// A line along one edge of the caller's box, which character positions open and close.
    struct Score {
        VL_Point edge_start;
        VL_Point edge_end;
        bool is_open = false;
        canvas::Point start{};
    };
    void process_scores(canvas::Surface& dc) const;
    /// Opens the score at the character position, or closes it there and draws it.
    void toggle_score(canvas::Surface& dc, Score& score, int position) const;

    VL_Contour_Set plain_outline(const VL_Rendition& rendition, int resolution,
                                 VL_Glyph_Metrics* metrics);
    Outline record_path(canvas::Surface& dc) const;
    VL_Float_Rectangle layout_rectangle(const canvas::Surface& dc) const;
    VL_Rendition at_design_size(const VL_Rendition& rendition) const;
    void draw_outlines(const VL_Rendition& rendition, canvas::Surface& dc);
    void draw_path(const VL_Rendition& rendition, canvas::Surface& dc, const Outline& path) const;
    void draw_each_character(const VL_Rendition& rendition, canvas::Surface& dc);
    void draw_character(const VL_Rendition& rendition, canvas::Surface& dc,
                        const Outline& glyph) const;
    static void draw_bbox(canvas::Surface& dc, const Text_Box& corners, bool outline_only);

    Ozra_Text_Attribute m_attribute;
    std::vector<float> m_fractions;
    bool m_clipped = false;
    bool m_twips_mode = false;
};
