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
    void set_bbox(const Text_Box& corners) { box = corners; }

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
    Text_Box box{};  ///< the working copy, which drawing flips and cuts
    bool outline_mode = false;

private:
    float advance_sum() const;

    std::span<const float> m_advances;
    float m_advance_height = 0;
};
