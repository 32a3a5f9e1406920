/*
 * Gives a font engine its default walks over directories and fonts, and turns text at an object
 * point into text at a device point. A walk keeps its state in the caller's position, which the
 * first call sets and each next call moves on, so the engine remembers nothing about it. The 3D
 * drawing transforms and clips the anchor alone, then hands the text to the virtual 2D overload
 * without widths, which a derived engine supplies.
 */
#include "graphics/core/text/font_engine.h"

#include <optional>

#include "graphics/pipeline/clip.h"

namespace {

/// The device point of an anchor that lies inside the hard clip and in front of the eye.
std::optional<VL_Point> visible_anchor(const VL_Rendition& rendition, const VL_Point& point) {
    constexpr VL_Float_Rectangle no_fudge{};
    VL_Point anchor{};
    VL_Clip_Code code = 0;
    // The anchor decides for the whole text: with it clipped no character is drawn, and with it
    // inside the text is passed on in full, however far it runs.
    if (VD_Transform_And_Clip(&rendition, no_fudge, 1, &point, &anchor, nullptr, &code) <= 0) {
        return std::nullopt;
    }
    return anchor;
}

}  // namespace

void VL_Font_Engine_Data::add_dir(const char* path) {
    // The list owns the directory, and the walks lend out its raw pointer, so a caller must not
    // delete what they answer.
    dir_list().append(std::make_unique<VL_Directory>(path));
}

VL_Directory* VL_Font_Engine_Data::first_dir(void*& position) const {
    position = dir_list().first();
    return dir(position);
}

VL_Directory* VL_Font_Engine_Data::next_dir(void*& position) const {
    position = dir_list().after(position);
    return dir(position);
}

VL_Directory* VL_Font_Engine_Data::dir(void* position) const {
    const auto* entry = dir_list().at(position);
    return entry ? entry->get() : nullptr;
}

void* VL_Font_Engine_Data::add_font(const VL_Font& font) {
    return font_list().append(font);
}

VL_Font VL_Font_Engine_Data::first_font(void*& position) {
    position = font_list().first();
    return font(position);
}

VL_Font VL_Font_Engine_Data::next_font(void*& position) {
    position = font_list().after(position);
    return font(position);
}

VL_Font VL_Font_Engine_Data::font(void* position) {
    const VL_Font* entry = font_list().at(position);
    // Answers a copy, or a default font where the position leads to no entry, which is what ends
    // the walk.
    return entry ? *entry : VL_Font();
}

void VL_Font_Engine_Data::draw_3d_text(const VL_Rendition& rendition, const VL_Point& point,
                                       const char16_t* text, int count) {
    if (const auto anchor = visible_anchor(rendition, point)) {
        draw_2d_text(rendition, *anchor, text, count);
    }
}

void VL_Font_Engine_Data::draw_3d_text(const VL_Rendition& rendition, const VL_Point& point,
                                       const char* text) {
    if (const auto anchor = visible_anchor(rendition, point))
        draw_2d_text(rendition, *anchor, text);
}
