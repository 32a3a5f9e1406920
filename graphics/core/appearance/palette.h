#pragma once

#include <array>
#include <optional>

#include "graphics/core/appearance/color.h"
#include "graphics/core/foundation/counted.h"

using VL_Face_Pattern = int;

/// A regular red-green-blue lattice, laid onto a block of palette indices.
class VL_Color_Cube {
public:
    VL_Color_Cube() : VL_Color_Cube({1, 1, 1}, 1, 0) {}
    VL_Color_Cube(VL_Int_RGB levels, float gamma, int base_index);

    /// Derives the strides, maxima and entry count. Call it after changing `levels`.
    void validate();

    VL_RGB32 color(int index) const;
    int closest_match(VL_RGB32 color) const;
    /// Writes the 1 to 4 lattice corners between which `color` lies, and the dither threshold
    /// between each and the next. Answers the number of corners.
    int dithered_match(VL_RGB32 color, int indices[4], VL_Face_Pattern patterns[3]) const;

    int base_index;
    VL_Int_RGB levels;
    float gamma;
    int entry_count;
    int red_stride, green_stride, blue_stride;
    int red_max, green_max, blue_max;
};

struct VL_Palette_Entry {
    VL_RGB32 color{0xCD, 0xCD, 0xCD, 0xCD};
    int use_count = 0;  ///< 0 for an entry that is free
};

class VL_Palette_Data : public VL_Copyable<VL_Palette_Data> {
public:
    std::array<VL_Palette_Entry, 256> entries;
    std::optional<VL_Color_Cube> cube;  ///< the one that was installed last
};

/// 256 colours with use counts: what is installed twice must be removed twice.
class VL_Palette : public VL_Pointer<VL_Palette_Data> {
public:
    static constexpr int size = 256;
    static constexpr int no_index = -1;

    VL_Palette() : VL_Pointer(new VL_Palette_Data) {}

    /// The colour at an index; all zero for an index outside the palette.
    VL_RGB32 color(int index) const {
        return index >= 0 && index < size ? data->entries[index].color : VL_RGB32{};
    }
    /// The lowest of the nearest entries in use, or no_index.
    int closest_match(VL_RGB32 color) const;
    /// True when no index is in use in both with different colours.
    bool is_equal_to(const VL_Palette& other) const;
    /// The start of the first run of `count` free entries, or no_index.
    int first_available_block(int count) const;

    // These answer false, and change nothing, when a colour conflicts or is not held.
    bool install(const VL_Color_Cube& cube);
    bool install(VL_Palette other);
    bool remove(VL_Palette other);

    /// Stores the colour and adds one use. An index outside the palette is ignored.
    void set_entry(int index, VL_RGB32 color);
};

class VL_Color_Mapper : public VL_Copyable<VL_Color_Mapper> {
public:
    std::array<std::uint32_t, VL_Palette::size> table{};
};
