/*
 * Translates between what a surface is asked for and the font descriptor that describes it, and
 * compares fonts by their descriptors. The constructor keeps the request and fills a descriptor
 * from it, with a bit in set_fields for each field that holds. request_for goes the other way and
 * reads a field only where its bit is set, so the rest of the request keeps its defaults.
 */
#include "graphics/engine/gdi_font/font.h"

#include <cmath>

using Descriptor = VL_Font_Descriptor;

GDI_Font_Data::GDI_Font_Data(const canvas::FontRequest& request, Kind kind,
                             const VL_String& full_name)
    : request(request) {
    this->full_name = full_name;
    descriptor.name = request.family;
    // A weight of 500 counts as bold, and request_for then gives it back as 700.
    descriptor.bold = request.weight > regular_weight;
    descriptor.italic = request.isItalic;
    descriptor.character_set = request.characterSet == canvas::FontRequest::kAnyCharacterSet
                                   ? ansi_character_set
                                   : request.characterSet;
    descriptor.pitch_and_family = request.isFixedPitch ? fixed_pitch : variable_pitch;
    descriptor.font_type = kind;
    descriptor.size = float(request.height);
    descriptor.set_fields = Descriptor::name_field | Descriptor::bold_field |
                            Descriptor::italic_field | Descriptor::character_set_field |
                            Descriptor::pitch_and_family_field | Descriptor::font_type_field;
    // A height of zero or less leaves the size out of set_fields, and matches then lets the font
    // pass for any size.
    if (request.height > 0) descriptor.set_fields |= Descriptor::size_field;
}

canvas::FontRequest GDI_Font_Data::request_for(const Descriptor& descriptor) {
    constexpr int true_type_height = 1000;
    const auto has = [&](Descriptor::Field field) { return descriptor.set_fields & field; };

    canvas::FontRequest request;
    if (has(Descriptor::name_field)) request.family = descriptor.name.str();
    if (has(Descriptor::size_field)) {
        // The fraction is cut before the rounding, so 12.9 asks for 12 and not 13.
        request.height = canvas::nearestPoint({std::trunc(descriptor.size), 0}).x;
    }
    if (has(Descriptor::bold_field) && descriptor.bold) request.weight = bold_weight;
    request.isItalic = has(Descriptor::italic_field) && descriptor.italic;
    request.isFixedPitch =
        has(Descriptor::pitch_and_family_field) && (descriptor.pitch_and_family & fixed_pitch);
    if (has(Descriptor::character_set_field)) request.characterSet = descriptor.character_set;
    // This must come after the size, which it overrides: a true_type descriptor of size 12 asks
    // for 1000.
    if (has(Descriptor::font_type_field) && descriptor.font_type == true_type) {
        request.height = true_type_height;
    }
    return request;
}

bool GDI_Font_Data::matches(const GDI_Font_Data& other) const {
    const Descriptor& theirs = other.descriptor;
    const bool both_have_size = descriptor.set_fields & theirs.set_fields & Descriptor::size_field;
    return descriptor.name == theirs.name && descriptor.bold == theirs.bold &&
           descriptor.italic == theirs.italic && descriptor.character_set == theirs.character_set &&
           descriptor.font_type == theirs.font_type &&
           descriptor.pitch_and_family == theirs.pitch_and_family &&
           (!both_have_size || descriptor.size == theirs.size);
}
