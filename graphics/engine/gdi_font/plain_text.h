#pragma once

#include "graphics/engine/gdi_font/generic_text.h"

/// Text with no attributes of a drawing. It goes onto the renderer's surface, or, where the
/// renderer offers none, to its dot action pixel by pixel.
class GDI_Text : public Generic_Text {
public:
    using Generic_Text::Generic_Text;
    using Generic_Text::outline;

    void draw(const VL_Rendition& rendition, canvas::Surface& dc,
              canvas::ImageSurface& memory_dc) override;
    VL_Contour_Set outline(const VL_Rendition& rendition, canvas::Surface& dc, int resolution,
                           VL_Glyph_Metrics* metrics) override;

private:
    void draw_turned_dots(const VL_Rendition& rendition, canvas::ImageSurface& memory_dc);
    void draw_rotated_dots(const VL_Rendition& rendition, canvas::ImageSurface& memory_dc);

    /// Draws the window, laid out from `top_left` in a picture of the size of `box`, as dots. The
    /// picture's bottom-left pixel goes to `corner`, and its rows run along `across`.
    void draw_picture(const VL_Rendition& rendition, canvas::ImageSurface& memory_dc,
                      const Text_Box& box, canvas::Point top_left, const VL_Point& corner,
                      VL_Int_XY across) const;

    /// The window, white on black, as it lies in `part` of the whole picture.
    canvas::Image render(canvas::ImageSurface& memory_dc, const canvas::Rect& part,
                         canvas::Point top_left) const;
};
