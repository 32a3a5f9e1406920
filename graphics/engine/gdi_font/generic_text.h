#pragma once

#include <string>

#include "graphics/core/math/matrix.h"
#include "graphics/core/render/rendition.h"
#include "graphics/engine/gdi_font/outline.h"
#include "platform/canvas/image_surface.h"

class GDI_Font_Engine_Data;

/// A font selected with the rendition's rotation turns its glyphs with it. The glyphs that a
/// surface's font gives are upright, so outlines of such a font are turned by this matrix.
VL_Matrix turned_as_the_font(const VL_Rendition& rendition);

/// One string, for the length of one request to the engine. The window is the part of it that is
/// drawn and measured, and the position is where the window's baseline starts.
class Generic_Text {
public:
    Generic_Text(GDI_Font_Engine_Data& engine, const VL_Point& origin, std::u16string text,
                 float height);
    virtual ~Generic_Text() = default;

    /// Here, the window at the position cut to whole units, in the font that the surface has now,
    /// whatever the rendition: the text classes draw as their renditions say.
    virtual void draw(const VL_Rendition& rendition, canvas::Surface& dc,
                      canvas::ImageSurface& memory_dc);
    /// The window's first character. Here, in the font that the surface has now, as it is.
    virtual VL_Contour_Set outline(const VL_Rendition& rendition, canvas::Surface& dc,
                                   int resolution, VL_Glyph_Metrics* metrics);

    /// The window's box in the rendition's font, turned by `angle`. Unless `exact`, it is the
    /// upright box around that and the position. `metrics` may be null.
    virtual Text_Box extents(const VL_Rendition& rendition, canvas::Surface& dc, float angle,
                             bool exact, VL_Extent_Metrics* metrics);

    /// The character in `font`, moved by the 2 x 2 part of `matrix`, which is first cut to 16
    /// fractional bits, towards zero. `advance_offset` goes onto the advance along x. `metrics`
    /// may be null.
    Outline outline(const canvas::Font& font, char16_t character, float advance_offset,
                    int resolution, const VL_Matrix& matrix, VL_Glyph_Metrics* metrics) const;
    /// Whether the text came as 8-bit characters, which a drawing's text lays out by whole widths.
    void set_eight_bit(bool is_eight_bit) { m_is_eight_bit = is_eight_bit; }
    bool is_eight_bit() const { return m_is_eight_bit; }

    /// The window's first character, as `outline` gives it.
    Outline current_outline(const canvas::Font& font, float advance_offset, int resolution,
                            const VL_Matrix& matrix, VL_Glyph_Metrics* metrics) const;

protected:
    std::u16string_view window() const {
        return std::u16string_view(m_text).substr(m_first, m_count);
    }
    void set_text_window(std::size_t first, std::size_t count);
    char16_t get_char(std::size_t i) const { return i < m_count ? window()[i] : u'\0'; }
    char16_t current_char() const { return get_char(0); }

    // These measure in the font that the surface has now.
    VL_Float_Rectangle extents(const canvas::Surface& dc) const;
    Text_Box extents(const canvas::Surface& dc, float angle, bool exact) const;
    void extent_metrics(const canvas::Surface& dc, VL_Extent_Metrics& metrics) const;

    GDI_Font_Engine_Data& m_engine;
    const std::u16string m_text;
    std::size_t m_first = 0;
    std::size_t m_count;
    VL_Point m_position;
    float m_height;
    bool m_is_eight_bit = false;
};
