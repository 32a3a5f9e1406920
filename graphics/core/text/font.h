#pragma once

#include <array>
#include <cstdint>

#include "graphics/core/foundation/counted.h"
#include "graphics/core/foundation/string.h"

/// The attributes of a font, or those that a wanted font should have.
struct VL_Font_Descriptor {
    /// The bits of `set_fields`.
    enum Field : std::uint32_t {
        name_field = 0x01,
        bold_field = 0x02,
        italic_field = 0x04,
        character_set_field = 0x08,
        pitch_and_family_field = 0x10,
        font_type_field = 0x20,
        size_field = 0x80,
    };
    static constexpr int no_font_type = -1;

    VL_String name;
    float size = 0;
    bool bold = false;
    bool italic = false;
    int character_set = 0;
    int pitch_and_family = 0;
    int font_type = no_font_type;
    std::array<unsigned char, 10> further_attributes{};
    std::uint32_t set_fields = 0;  ///< which attributes were given
};

/// Engines derive their own font classes from this one.
class VL_Font_Data : public VL_Copyable<VL_Font_Data> {
public:
    VL_Font_Descriptor descriptor;
    VL_String full_name;
    const char* tag_text = nullptr;  ///< not owned
    std::array<unsigned char, 4> engine_flags{};
    int engine_mode = 1;
};

/// An empty handle means no font.
class VL_Font : public VL_Pointer<VL_Font_Data> {
public:
    VL_Font() = default;
    VL_Font(VL_Font_Data* font) : VL_Pointer(font) {}

    void create_empty_data() { assign(new VL_Font_Data); }

    // These give an empty handle data first, and change the data for all who share it.
    void set_name(const char* name);
    void set_full_name(const char* full_name);
};
