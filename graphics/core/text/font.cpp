/*
 * Writes a font's two names into its shared data; only the descriptor's name is marked as given.
 */
#include "graphics/core/text/font.h"

void VL_Font::set_name(const char* name) {
    if (!data) create_empty_data();
    VL_Font_Descriptor& descriptor = modify(true)->descriptor;
    descriptor.name = name;
    descriptor.set_fields |= VL_Font_Descriptor::name_field;
}

void VL_Font::set_full_name(const char* full_name) {
    if (!data) create_empty_data();
    modify(true)->full_name = full_name;
}
