/*
 * Maps colours to palette indices, by arithmetic on a regular lattice or by search through the
 * entries in use. The lattice functions depend on strides and maxima that validate derives from
 * the levels, so it has to run before them. Palette changes are checked in full first, and then go
 * through modify, so other handles that share the data keep what they had. Use counts decide
 * whether an entry matters; a free entry may still hold an old colour, which the searches and
 * comparisons ignore.
 */
#include "graphics/core/appearance/palette.h"

#include <algorithm>
#include <climits>
#include <functional>

namespace {

constexpr int kByteValues = 256;
constexpr int kLargestByte = 255;

// Spreads the levels evenly over 0 to 255, rounding down: level 2 with top level 5 gives 2 * 255 /
// 5 = 102. A channel with a single level has top level 0 and answers 0, which also avoids dividing
// by zero.
unsigned char level_byte(int level, int top_level, float gamma) {
    if (top_level == 0) return 0;
    if (gamma == 1) return static_cast<unsigned char>(level * kLargestByte / top_level);

    // A gamma above 1 brightens the middle levels: level 1 of top level 4 with gamma 2 gives 0.25
    // to the power 0.5, which is 0.5, and so byte 127.
    const double brightness = std::pow(static_cast<double>(level) / top_level, 1.0 / gamma);
    return static_cast<unsigned char>(std::fmin(brightness, 1.0) * kLargestByte);
}

int squared_distance(VL_RGB32 a, VL_RGB32 b) {
    const int red = a.red - b.red;
    const int green = a.green - b.green;
    const int blue = a.blue - b.blue;
    return red * red + green * green + blue * blue;
}

bool is_used(const VL_Palette_Entry& entry) {
    return entry.use_count != 0;
}

}  // namespace

VL_Color_Cube::VL_Color_Cube(VL_Int_RGB levels, float gamma, int base_index)
    : base_index(base_index), levels(levels), gamma(gamma) {
    validate();
}

// Blue varies fastest and red slowest. With 6 levels in each channel the strides are 36, 6 and 1,
// and the block has 216 entries.
void VL_Color_Cube::validate() {
    blue_stride = 1;
    green_stride = levels.blue;
    red_stride = levels.green * levels.blue;
    entry_count = levels.red * red_stride;
    red_max = levels.red - 1;
    green_max = levels.green - 1;
    blue_max = levels.blue - 1;
}

// Undoes the strides. In a 6 x 6 x 6 cube, offset 100 gives red 100 / 36 = 2, green 100 / 6 % 6 =
// 4 and blue 100 % 6 = 4. Each channel needs at least one level, or the strides become zero
// divisors.
VL_RGB32 VL_Color_Cube::color(int index) const {
    const int offset = index - base_index;
    return {level_byte(offset / red_stride % levels.red, red_max, gamma),
            level_byte(offset / green_stride % levels.green, green_max, gamma),
            level_byte(offset / blue_stride % levels.blue, blue_max, gamma)};
}

// Cuts each channel into equal bands, one for each level, without regard to gamma. The division by
// 256 must come before the stride, since it truncates to a whole level; byte 255 with 6 levels
// gives 1530 / 256 = 5, the top level.
int VL_Color_Cube::closest_match(VL_RGB32 color) const {
    return base_index + color.red * levels.red / kByteValues * red_stride +
           color.green * levels.green / kByteValues * green_stride +
           color.blue * levels.blue / kByteValues * blue_stride;
}

// Starts at the corner below the colour and steps one level up per channel, largest fraction
// first. With 6 levels each and base 0, colour (100, 50, 50) has places 500, 250 and 250. That
// gives corners 36, 43 and 79 with thresholds 248 and 244, and the answer 3.
int VL_Color_Cube::dithered_match(VL_RGB32 color, int indices[4],
                                  VL_Face_Pattern patterns[3]) const {
    constexpr int threshold_step = 4;
    struct Channel {
        int fraction() const { return place % kByteValues; }
        int threshold() const { return fraction() / threshold_step * threshold_step; }

        int place;  ///< on the lattice, in 256ths of a level
        int stride;
    };
    Channel channels[] = {{color.red * red_max, red_stride},
                          {color.green * green_max, green_stride},
                          {color.blue * blue_max, blue_stride}};
    std::ranges::stable_sort(channels, std::greater(), &Channel::fraction);

    indices[0] = base_index;
    // A byte of at most 255 keeps the place below the top level, so one further step up stays
    // inside the cube.
    for (const Channel& channel : channels) {
        indices[0] += channel.place / kByteValues * channel.stride;
    }

    // Channels of one threshold step to the next corner together.
    int last = 0;
    for (const Channel& channel : channels) {
        // The fractions are sorted downward, so no later channel can have a threshold either. A
        // channel with a single level has fraction 0 and never steps.
        if (channel.threshold() == 0) break;
        if (last == 0 || patterns[last - 1] != channel.threshold()) {
            patterns[last] = channel.threshold();
            indices[last + 1] = indices[last];
            ++last;
        }
        indices[last] += channel.stride;
    }
    return last + 1;
}

int VL_Palette::closest_match(VL_RGB32 color) const {
    int best = no_index;
    int best_distance = INT_MAX;
    for (int index = 0; index < size && best_distance > 0; ++index) {
        const VL_Palette_Entry& entry = data->entries[index];
        if (!is_used(entry)) continue;
        const int distance = squared_distance(entry.color, color);
        // The strict comparison keeps the lowest index among equals.
        if (distance < best_distance) {
            best = index;
            best_distance = distance;
        }
    }
    return best;
}

bool VL_Palette::is_equal_to(const VL_Palette& other) const {
    const auto agree = [](const VL_Palette_Entry& a, const VL_Palette_Entry& b) {
        return !is_used(a) || !is_used(b) || a.color == b.color;
    };
    return data == other.data || std::ranges::equal(data->entries, other->entries, agree);
}

int VL_Palette::first_available_block(int count) const {
    int run = 0;
    for (int index = 0; index < size; ++index) {
        // The run restarts at each used entry. For a count of 3 with entries 5 to 7 free after a
        // used entry 4, the run reaches 3 at index 7 and the answer is 5.
        run = is_used(data->entries[index]) ? 0 : run + 1;
        if (run >= std::max(count, 1)) return index - run + 1;
    }
    return no_index;
}

bool VL_Palette::install(const VL_Color_Cube& cube) {
    // Subtracting from the size, instead of adding to the base index, keeps a large entry count
    // from overflowing.
    if (cube.base_index < 0 || cube.entry_count > size - cube.base_index) return false;

    VL_Palette lattice;
    for (int index = cube.base_index; index < cube.base_index + cube.entry_count; ++index) {
        lattice.set_entry(index, cube.color(index));
    }
    lattice->cube = cube;
    return install(lattice);
}

// Adds one use to each index that is in use in the other palette, whatever its count there. The
// parameter is a handle of its own, so when a palette is installed into itself, modify makes a
// copy and the loop reads counts that stay fixed.
bool VL_Palette::install(VL_Palette other) {
    if (!is_equal_to(other)) return false;

    for (int index = 0; index < size; ++index) {
        if (is_used(other->entries[index])) set_entry(index, other.color(index));
    }
    if (other->cube) modify()->cube = other->cube;
    return true;
}

// Stricter than the test in install: each index in use in the other palette must be in use here
// too, so no count falls below zero. The colour stays behind when a count reaches 0.
bool VL_Palette::remove(VL_Palette other) {
    const auto holds = [](const VL_Palette_Entry& own, const VL_Palette_Entry& wanted) {
        return !is_used(wanted) || (is_used(own) && own.color == wanted.color);
    };
    if (!std::ranges::equal(data->entries, other->entries, holds)) return false;

    for (int index = 0; index < size; ++index) {
        if (is_used(other->entries[index])) --modify()->entries[index].use_count;
    }
    if (other->cube) modify()->cube.reset();
    return true;
}

void VL_Palette::set_entry(int index, VL_RGB32 color) {
    if (index < 0 || index >= size) return;
    // The reference has to be taken after modify, which may replace shared data by a copy. A
    // different colour already there is overwritten, so install checks for conflicts beforehand.
    VL_Palette_Entry& entry = modify()->entries[index];
    entry.color = color;
    ++entry.use_count;
}
