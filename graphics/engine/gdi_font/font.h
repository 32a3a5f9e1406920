#pragma once

#include "graphics/core/text/font.h"
#include "platform/canvas/font.h"

class GDI_Font_Data : public VL_Copyable<GDI_Font_Data, VL_Font_Data> {
public:
    /// Values of a descriptor's `font_type`.
    enum Kind : int { true_type = 2, vector = 4 };
    /// Bits of a descriptor's `pitch_and_family`.
    enum Pitch : int { fixed_pitch = 1, variable_pitch = 2 };
    /// The character set of a font that is not a symbol font (nor says another): each is reached
    /// through Unicode, from the system's single-byte code page.
    static constexpr int ansi_character_set = 0;
    static constexpr int regular_weight = 400;
    static constexpr int bold_weight = 700;

    GDI_Font_Data(const canvas::FontRequest& request, Kind kind, const VL_String& full_name);

    /// Null for no font, and for another engine's.
    static GDI_Font_Data* of(const VL_Font& font) {
        return dynamic_cast<GDI_Font_Data*>(font.data);
    }

    /// What to ask a surface for, to get a font with the attributes that a descriptor gives.
    static canvas::FontRequest request_for(const VL_Font_Descriptor& descriptor);

    /// Whether it is the same family and style as `other`. Outline fonts have every size.
    bool matches(const GDI_Font_Data& other) const;

    canvas::FontRequest request;
    bool loaded = false;
};
