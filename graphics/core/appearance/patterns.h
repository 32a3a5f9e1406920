#pragma once

#include <cstdint>
#include <vector>

#include "graphics/core/foundation/counted.h"

/// Line patterns 1 to 16 are entries of the renderer's `line_patterns`.
struct VL_Line_Patterns {
    static constexpr int solid = 0;
    static constexpr int user = 17;  ///< the line bundle's own dash pattern
    static constexpr int table_size = 17;
};

/// Every face pattern but these two is an entry of the renderer's `face_patterns`: halftones up
/// to 63, hatches from 65. A set bit takes the contrast colour.
struct VL_Face_Patterns {
    static constexpr int solid = 64;
    static constexpr int user = 73;  ///< the face bundle's own fill pattern
    static constexpr int table_size = 74;
};

/// The standard dash arrays, each of the form of VL_Dash_Pattern_Data::words.
const std::int16_t* const* VD_Standard_Line_Patterns();
/// The standard face patterns, each of eight bytes as in VL_Pattern_Bits.
const unsigned char* const* VD_Standard_Face_Patterns();

class VL_Dash_Pattern_Data : public VL_Copyable<VL_Dash_Pattern_Data> {
public:
    static constexpr std::int16_t end_mark = -1;

    /// Elements alternate drawn and gap lengths; a drawn 0 is a dot. A period that is not positive
    /// becomes their sum.
    VL_Dash_Pattern_Data(int count, const std::int16_t* elements, std::int16_t period);

    std::vector<std::int16_t> words;  ///< {period, count, elements..., end_mark}
};

class VL_Dash_Pattern : public VL_Pointer<VL_Dash_Pattern_Data> {
public:
    VL_Dash_Pattern() = default;
    VL_Dash_Pattern(int count, const std::int16_t* elements, std::int16_t period)
        : VL_Pointer(new VL_Dash_Pattern_Data(count, elements, period)) {}
};

/// A bit mask of any size, its leftmost pixel in the least significant bit.
class VL_Fill_Pattern_Data : public VL_Copyable<VL_Fill_Pattern_Data> {
public:
    /// Without `copy_bits`, the caller keeps the bits alive.
    VL_Fill_Pattern_Data(int width, int height, const unsigned char* bits, bool copy_bits);
    VL_Fill_Pattern_Data(const VL_Fill_Pattern_Data& other)
        : VL_Fill_Pattern_Data(other.width, other.height, other.bits, other.owns_bits) {}

    const unsigned char* bits;
    int width;
    int height;
    int row_bytes;
    bool owns_bits;

private:
    std::vector<unsigned char> m_owned_bits;
};

class VL_Fill_Pattern : public VL_Pointer<VL_Fill_Pattern_Data> {
public:
    VL_Fill_Pattern() = default;
    VL_Fill_Pattern(int width, int height, const unsigned char* bits, bool copy_bits)
        : VL_Pointer(new VL_Fill_Pattern_Data(width, height, bits, copy_bits)) {}
};
