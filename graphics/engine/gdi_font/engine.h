#pragma once

#include <memory>
#include <string>

#include "graphics/core/text/font_engine.h"
#include "platform/canvas/image_surface.h"

class Generic_Text;

/// A font's measures as the graphics system takes them. `has_capitals` says whether the font can
/// outline an "A".
VL_Font_Metrics font_metrics_of(const canvas::FontMetrics& metrics, bool has_capitals);

/// The rendition that a font's design metrics are measured at: its text at the size of the font's
/// em square (1000 for a font without outline metrics), its rotation within one turn, and at a
/// width factor (spacing) of 1.
VL_Rendition design_rendition_of(const VL_Rendition& rendition, const canvas::FontMetrics& font);

/// Whether the font has a glyph of its own for the character, and does not show its default
/// character's glyph in its place.
bool has_own_glyph(const canvas::Font& font, char16_t character);

/// What stands in for the desktop window, and for the screen where no renderer gives a surface.
canvas::Surface& desktop_surface();

/// Draws, measures and outlines text in the installed outline fonts. 8-bit text is in the system's
/// code page. See attribute_block.h for the options.
class GDI_Font_Engine_Data : public VL_Font_Engine_Data {
public:
    /// Draws on `context`, for the stack whose window `window` shows.
    GDI_Font_Engine_Data(const VL_Renderer& renderer, canvas::Surface* context,
                         canvas::Surface* window);
    /// On the desktop, until a text operation finds the stack's surface.
    explicit GDI_Font_Engine_Data(const VL_Renderer& renderer);

    /// The copy shares this engine's lists.
    VL_Counted* copy() const override;

    VL_Font load_font(VL_Font& font) override;
    bool font_loaded(const VL_Font& font) const override;
    bool unload_font(VL_Font& font) override;
    VL_Font find_font(const VL_Font_Descriptor& descriptor, void*& position) override;
    VL_Font find_font(const VL_Font_Descriptor& descriptor) override;

    VL_PtrList<VL_Directory>& dir_list() override { return lists().directories; }
    const VL_PtrList<VL_Directory>& dir_list() const override { return lists().directories; }
    VL_HandleList<VL_Font>& font_list() override { return lists().fonts; }
    const VL_HandleList<VL_Font>& font_list() const override { return lists().fonts; }

    // This engine draws nothing for the two forms that give their own widths.
    void draw_2d_text(const VL_Rendition&, const VL_Point&, const char16_t*, int,
                      const float*) override {}
    void draw_2d_text(const VL_Rendition&, const VL_Point&, const char*, const float*) override {}
    void draw_2d_text(const VL_Rendition& rendition, const VL_Point& point, const char16_t* text,
                      int count) override;
    void draw_2d_text(const VL_Rendition& rendition, const VL_Point& point,
                      const char* text) override;

    VL_Contour_Set get_char_outline(const VL_Rendition& rendition, char16_t character,
                                    int resolution, VL_Glyph_Metrics* metrics) override;
    void get_font_design_metrics(const VL_Rendition& rendition, VL_Font_Metrics* metrics) override;
    /// Measures in `dc`, which keeps the state it had.
    void get_font_design_metrics(const VL_Rendition& rendition, canvas::Surface& dc,
                                 VL_Font_Metrics* metrics);
    void get_font_metrics(const VL_Rendition& rendition, VL_Font_Metrics* metrics) override;
    void get_character_placement(const VL_Rendition& rendition, const char16_t* text, int count,
                                 float* positions) override;
    void get_character_widths(const VL_Rendition& rendition, char16_t first, char16_t last,
                              float* widths) override;
    void get_text_extent(const VL_Rendition& rendition, const VL_Point& point, const char16_t* text,
                         int count, VL_Point* box, bool exact, VL_Extent_Metrics* metrics) override;
    void get_text_extent(const VL_Rendition& rendition, const VL_Point& point, const char* text,
                         VL_Point* box, bool exact, VL_Extent_Metrics* metrics) override;
    bool find_glyph(const VL_Rendition& rendition, char16_t character) override;

    /// A taller text of a drawing is drawn as outlines.
    void set_max_text_height(float height) { m_max_text_height = height; }
    float max_text_height() const { return m_max_text_height; }

    bool is_in_twips() const;

    // What start_engine found, for the text objects.
    canvas::Surface* context = nullptr;
    canvas::Surface* window = nullptr;
    canvas::ImageSurface memory_context;
    VL_Int_XY window_size{};
    int flip_base = 0;
    bool gdi_compatible = false;
    bool clipping_off = false;

private:
    /// All engines that live at one time share these.
    struct Lists {
        VL_PtrList<VL_Directory> directories;
        VL_HandleList<VL_Font> fonts;
    };

    /// The lists that the engines alive share; they go with the last of them.
    static std::weak_ptr<Lists>& current_lists();
    /// The lists of the engines that live, or null where none has asked for them yet.
    static std::shared_ptr<Lists> living_lists();
    /// The lists of the engines that live, made from the installed fonts where there are none.
    static std::shared_ptr<Lists> shared_lists();
    /// This engine's lists. Listing the installed fonts reads every font file, so an engine
    /// that shows no text does not make them.
    Lists& lists() const;

    /// Reads the renderer's options, as every text operation does anew, and answers the surface.
    canvas::Surface& start_engine();
    std::unique_ptr<Generic_Text> make_text(const VL_Rendition& rendition, const VL_Point& point,
                                            std::u16string text);
    void draw_text_object(const VL_Rendition& rendition, const VL_Point& point, std::u16string text,
                          bool is_eight_bit);

    mutable std::shared_ptr<Lists> m_lists = living_lists();
    float m_max_text_height = 32767;
};

/// The module's generator: an engine that draws on the surface of the first renderer down the
/// stack with a "GDI Compatible" option, or on the screen; null without a renderer.
extern "C" VL_Font_Engine_Data* VD_Font_Engine(const VL_Renderer& renderer);
