/*
 * Builds the constant lookup tables and the process-wide state that the graphics system shares.
 * One 8 x 8 ranking, in which each number from 0 to 63 occurs once, yields both the dither
 * thresholds and the halftone patterns, so the two follow the same order of pixels.
 */
#include "graphics/core/foundation/global.h"

#include <bit>
#include <cmath>

#include "graphics/core/foundation/module_list.h"

namespace {

constexpr int kThresholdStep = 1024;

constexpr int kDitherOrder[8][8] = {
    {63, 15, 51, 3, 60, 12, 48, 0}, {31, 47, 19, 35, 28, 44, 16, 32},
    {55, 7, 59, 11, 52, 4, 56, 8},  {23, 39, 27, 43, 20, 36, 24, 40},
    {61, 13, 49, 1, 62, 14, 50, 2}, {29, 45, 17, 33, 30, 46, 18, 34},
    {53, 5, 57, 9, 54, 6, 58, 10},  {21, 37, 25, 41, 22, 38, 26, 42},
};

constexpr unsigned char reversed_bits(unsigned byte) {
    unsigned reversed = 0;
    // Bit k moves to bit 7 - k, so 0x06 becomes 0x60.
    for (int bit = 0; bit < 8; ++bit) reversed |= (byte >> bit & 1) << (7 - bit);
    return static_cast<unsigned char>(reversed);
}

constexpr unsigned char latin1_lower_case(unsigned c) {
    constexpr unsigned multiplication_sign = 0xD7;
    const bool is_plain_capital = c >= 'A' && c <= 'Z';
    // These capitals also lie 32 below their small letters, so 0xC9 becomes 0xE9; the
    // multiplication sign in their midst is no letter and stays.
    const bool is_accented_capital = c >= 0xC0 && c <= 0xDE && c != multiplication_sign;
    return static_cast<unsigned char>(is_plain_capital || is_accented_capital ? c + 'a' - 'A' : c);
}

VELITH_MATH_CONSTEXPR Velith_Shared make_shared_tables() {
    Velith_Shared tables{};
    for (unsigned i = 0; i < std::size(tables.bit_counts); ++i) {
        tables.bit_counts[i] = std::popcount(i);
    }
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            // Each threshold lies in the middle of its step: rank 0 gives 512, and rank 63 gives
            // 65024, which still fits in 16 bits.
            const int threshold = kDitherOrder[row][column] * kThresholdStep + kThresholdStep / 2;
            tables.dither_matrix[row][column] = static_cast<std::uint16_t>(threshold);
        }
    }
    for (unsigned byte = 0; byte < std::size(tables.lower_case); ++byte) {
        tables.bit_reversal[byte] = reversed_bits(byte);
        tables.lower_case[byte] = latin1_lower_case(byte);
    }
    for (unsigned i = 0; i < std::size(tables.acos_table); ++i) {
        // Runs from 1 down to -1: entry 0 holds 0, entry 250 holds acos(0), about 1.5708, and
        // entry 500 holds pi.
        const double cosine = 1 - i / double{Velith_Shared::acos_steps_per_unit};
        tables.acos_table[i] = static_cast<float>(std::acos(cosine));
    }
    return tables;
}

constexpr VL_Pattern_Bits halftone_with(int set_bits) {
    VL_Pattern_Bits pattern{};
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            // The ranks are distinct, so exactly set_bits bits are set, and a denser pattern
            // contains all the bits of a sparser one. With set_bits 1, only rank 0 at row 0,
            // column 7 passes, and pattern[0] becomes 0x80.
            if (kDitherOrder[row][column] < set_bits) pattern[row] |= 1 << column;
        }
    }
    return pattern;
}

}  // namespace

constexpr Velith_Global::Velith_Global() {
    for (int i = 0; i < halftone_count; ++i) {
        halftone_patterns[i] = halftone_with(halftone_count - 1 - i);
    }
}

// Defined here, where VL_Module_List is a complete type, as its unique_ptr needs for the deletion.
Velith_Global::~Velith_Global() = default;

VELITH_MATH_CONSTINIT const Velith_Shared SHARED = make_shared_tables();
constinit Velith_Global VELITH;
