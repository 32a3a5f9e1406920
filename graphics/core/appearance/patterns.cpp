/*
 * Supplies the standard line and face patterns as tables of pointers, and brings dash and fill
 * patterns given by clients into the form the rest of the library reads. The tables are built on
 * the first request and stay for the life of the program, so the pointers may be kept. They point
 * at the constant arrays here and at the halftones inside VELITH, without copying any bits.
 */
#include "graphics/core/appearance/patterns.h"

#include <algorithm>
#include <array>
#include <climits>
#include <numeric>

namespace {

constexpr std::int16_t kEnd = VL_Dash_Pattern_Data::end_mark;
// Room for the period, the count, eight elements and the end mark. A longer pattern needs a larger
// value here.
constexpr int kLongestDashArray = 11;

// The position of a row is its pattern number, so rows must not be reordered. Each period is the
// sum of its elements: the fourth row draws 26, leaves 12, sets a dot and leaves 12, which makes
// 50.
constexpr std::int16_t kDashArrays[VL_Line_Patterns::table_size][kLongestDashArray] = {
    {0, 0, 0, kEnd},
    {50, 2, 30, 20, kEnd},
    {20, 2, 0, 20, kEnd},
    {50, 4, 26, 12, 0, 12, kEnd},
    {100, 2, 25, 75, kEnd},
    {100, 2, 50, 50, kEnd},
    {100, 2, 75, 25, kEnd},
    {200, 2, 50, 150, kEnd},
    {200, 2, 100, 100, kEnd},
    {200, 2, 150, 50, kEnd},
    {100, 2, 60, 40, kEnd},
    {100, 6, 40, 12, 12, 12, 12, 12, kEnd},
    {100, 4, 70, 10, 10, 10, kEnd},
    {100, 6, 70, 10, 0, 10, 0, 10, kEnd},
    {100, 4, 80, 10, 0, 10, kEnd},
    {100, 8, 50, 10, 0, 10, 10, 10, 0, 10, kEnd},
    {100, 2, 0, 100, kEnd},
};

// These rows follow directly after the halftones in the face table, so their order fixes their
// pattern numbers.
constexpr VL_Pattern_Bits kHatches[VL_Face_Patterns::table_size - Velith_Global::halftone_count] = {
    {0x0F, 0x09, 0x09, 0x0F, 0x00, 0x00, 0x00, 0x00},  // squares
    {0x10, 0x10, 0x10, 0x10, 0xFF, 0x10, 0x10, 0x10},  // grid
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // diagonal grid
    {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00},  // horizontal
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // rising
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // falling
    {0x00, 0x00, 0x00, 0x18, 0x18, 0x00, 0x00, 0x00},  // dots
    {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10},  // vertical
    {0x00, 0x0C, 0x12, 0x02, 0x0C, 0x10, 0x00, 0x20},  // in the place of the user's pattern
};

auto make_line_patterns() {
    std::array<const std::int16_t*, VL_Line_Patterns::table_size> table{};
    std::copy(std::begin(kDashArrays), std::end(kDashArrays), table.begin());
    return table;
}

auto make_face_patterns() {
    std::array<const unsigned char*, VL_Face_Patterns::table_size> table{};
    auto entry = table.begin();
    // Both loops must bind by reference. A copy in the loop variable would leave the table with
    // pointers to an object that is gone.
    for (const VL_Pattern_Bits& halftone : VELITH.halftone_patterns) *entry++ = halftone.data();
    for (const VL_Pattern_Bits& hatch : kHatches) *entry++ = hatch.data();
    return table;
}

}  // namespace

const std::int16_t* const* VD_Standard_Line_Patterns() {
    static const auto table = make_line_patterns();
    return table.data();
}

const unsigned char* const* VD_Standard_Face_Patterns() {
    static const auto table = make_face_patterns();
    return table.data();
}

VL_Dash_Pattern_Data::VL_Dash_Pattern_Data(int count, const std::int16_t* elements,
                                           std::int16_t period) {
    // The count must fit a 16-bit word. Null elements force it to 0, so the sum and the copy below
    // run over an empty range.
    count = elements ? std::clamp(count, 0, INT16_MAX) : 0;
    if (period <= 0) {
        period = static_cast<std::int16_t>(std::accumulate(elements, elements + count, 0));
    }
    // Elements 30 and 20 with period 0 end up as {50, 2, 30, 20, -1}.
    words = {period, static_cast<std::int16_t>(count)};
    std::copy_n(elements, count, std::back_inserter(words));
    words.push_back(end_mark);
}

VL_Fill_Pattern_Data::VL_Fill_Pattern_Data(int width, int height, const unsigned char* source,
                                           bool copy_bits)
    : bits(source),
      width(width),
      height(height),
      row_bytes((width + CHAR_BIT - 1) / CHAR_BIT),
      owns_bits(copy_bits) {
    if (!copy_bits) return;
    // A null source or a size that is not positive leaves the owned bits empty, and the bits then
    // no longer refer to the source.
    if (source && width > 0 && height > 0) {
        m_owned_bits.assign(source, source + std::ptrdiff_t{height} * row_bytes);
    }
    bits = m_owned_bits.data();
}
