#pragma once

#include <optional>
#include <span>

#include "graphics/engine/gdi_font/attribute_block.h"
#include "graphics/engine/gdi_font/outline.h"

/// What one text takes from its Ozra_Attribute_Block.
class Ozra_Text_Attribute {
public:
    Ozra_Text_Attribute() = default;
    Ozra_Text_Attribute(const Ozra_Attribute_Block& block, std::size_t character_count);

    bool has(Ozra_Attribute_Block::Flag flag) const { return flags & flag; }
    /// Whether the glyphs must be stretched, slanted or mirrored.
    bool is_distorted() const;
    /// The working copy of the caller's box, which drawing flips and cuts.
    const Text_Box& box() const { return m_box; }
    /// Takes new corners, and forgets the baseline length.
    void set_bbox(const Text_Box& corners);
    /// The distance from the box's first corner to its second, cut to whole units: how far the
    /// text's advances reach in all. It is measured once for each box.
    int baseline_length() const;

    /// For each character, how far along the text it starts, from 0 to 1, and then 1. None without
    /// advances, or if they sum to nothing.
    std::vector<float> cumulative_fractions() const;
    /// The advances for a text of that height, with what truncation loses shared among them.
    std::vector<int> integer_advances(float text_height) const;

    int flags = 0;
    float width_factor = 1;
    float oblique_angle = 0;
    std::span<const int> overlines;
    std::span<const int> underlines;
    std::optional<Text_Box> caller_box;
    bool outline_mode = false;

private:
    static constexpr int unknown_length = -1;

    float advance_sum() const;

    Text_Box m_box{};
    mutable int m_baseline_length = unknown_length;

    std::span<const float> m_advances;
    float m_advance_height = 0;
};
