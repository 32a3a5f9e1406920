/*
 * Splits the work on text between this base, which walks the lists and projects 3D anchors, and
 * derived engines, which supply the lists and do the drawing and measuring. The base holds no list
 * of its own: it reaches both through virtual accessors, so its walks and additions work on
 * whatever storage the derived class answers with. Those accessors are pure here, so the list
 * methods must not be called while this base is being constructed or destroyed.
 */
#pragma once

#include "graphics/core/foundation/file.h"
#include "graphics/core/foundation/linked_list.h"
#include "graphics/core/math/contour_set.h"
#include "graphics/core/render/rendition.h"
#include "graphics/core/text/font.h"
#include "graphics/core/text/metrics.h"

/// Draws, measures and outlines text through a renderer. Plug-in modules supply the engines.
class VL_Font_Engine_Data : public VL_Counted {
public:
    explicit VL_Font_Engine_Data(const VL_Renderer& renderer) : renderer(renderer) {}

    // Walks over the directories and fonts. Null, or an empty font, ends a walk.
    virtual void add_dir(const char* path);
    // The position is a cursor that the caller keeps: first_dir overwrites it, and next_dir needs
    // the value left by the call before. With two directories, the calls answer the first, the
    // second, then null.
    virtual VL_Directory* first_dir(void*& position) const;
    virtual VL_Directory* next_dir(void*& position) const;
    // The directory answered can be changed even through a const engine, since constness covers
    // the list but not what its pointers lead to.
    virtual VL_Directory* dir(void* position) const;
    /// Answers the position of the new entry.
    virtual void* add_font(const VL_Font& font);
    virtual VL_Font first_font(void*& position);
    virtual VL_Font next_font(void*& position);
    virtual VL_Font font(void* position);

    // Replaces the renderer and nothing else: an engine that keeps state made for the old one has
    // to override this to renew it.
    virtual void set_renderer(const VL_Renderer& new_renderer) { renderer = new_renderer; }

    virtual VL_Font load_font(VL_Font& font) = 0;
    virtual bool font_loaded(const VL_Font& font) const = 0;
    virtual bool unload_font(VL_Font& font) = 0;
    virtual VL_Font find_font(const VL_Font_Descriptor& descriptor, void*& position) = 0;
    virtual VL_Font find_font(const VL_Font_Descriptor& descriptor) = 0;

    // Both overloads have to lead to the same list: add_dir appends through this one, while the
    // walks read through the const one.
    virtual VL_PtrList<VL_Directory>& dir_list() = 0;
    virtual const VL_PtrList<VL_Directory>& dir_list() const = 0;
    // Adding and walking fonts both come through this overload, because the font walks are not
    // const.
    virtual VL_HandleList<VL_Font>& font_list() = 0;
    virtual const VL_HandleList<VL_Font>& font_list() const = 0;

    // Text at a device point.
    virtual void draw_2d_text(const VL_Rendition& rendition, const VL_Point& point,
                              const char16_t* text, int count, const float* widths) = 0;
    // There is no count here, so the length has to come from the text itself.
    virtual void draw_2d_text(const VL_Rendition& rendition, const VL_Point& point,
                              const char* text, const float* widths) = 0;
    // The 3D drawing of counted text ends here, with an anchor that is already a device point and
    // must not be transformed again.
    virtual void draw_2d_text(const VL_Rendition& rendition, const VL_Point& point,
                              const char16_t* text, int count) = 0;
    virtual void draw_2d_text(const VL_Rendition& rendition, const VL_Point& point,
                              const char* text) = 0;

    // Text at an object point. Nothing is drawn when that is clipped or behind the eye.
    virtual void draw_3d_text(const VL_Rendition& rendition, const VL_Point& point,
                              const char16_t* text, int count);
    // A derived class that overrides just one draw_3d_text hides the other from calls made through
    // its own type, unless it brings it back with a using declaration.
    virtual void draw_3d_text(const VL_Rendition& rendition, const VL_Point& point,
                              const char* text);

    virtual VL_Contour_Set get_char_outline(const VL_Rendition& rendition, char16_t character,
                                            int resolution, VL_Glyph_Metrics* metrics) = 0;
    virtual void get_font_design_metrics(const VL_Rendition& rendition,
                                         VL_Font_Metrics* metrics) = 0;
    virtual void get_font_metrics(const VL_Rendition& rendition, VL_Font_Metrics* metrics) = 0;
    virtual void get_character_placement(const VL_Rendition& rendition, const char16_t* text,
                                         int count, float* positions) = 0;
    virtual void get_character_widths(const VL_Rendition& rendition, char16_t first, char16_t last,
                                      float* widths) = 0;
    // The metrics are read as well as filled: a caller who wants the advances first points that
    // field at an array with room for `count` floats, and otherwise leaves it null.
    virtual void get_text_extent(const VL_Rendition& rendition, const VL_Point& point,
                                 const char16_t* text, int count, VL_Point* box, bool exact,
                                 VL_Extent_Metrics* metrics) = 0;
    virtual void get_text_extent(const VL_Rendition& rendition, const VL_Point& point,
                                 const char* text, VL_Point* box, bool exact,
                                 VL_Extent_Metrics* metrics) = 0;
    virtual bool find_glyph(const VL_Rendition& rendition, char16_t character) = 0;

    // Assigning this directly bypasses set_renderer, and with it whatever an override does there.
    VL_Renderer renderer;
    VL_Pointer<VL_Counted> module;  ///< the module that made this engine, if it was recorded
    VL_Option_Table options;
};

using VL_Font_Engine = VL_Pointer<VL_Font_Engine_Data>;
