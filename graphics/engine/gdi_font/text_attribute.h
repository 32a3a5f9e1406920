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
    /// The advances for a text of that height, with what truncation loses shared among them. They
    /// are worked out on the first call, and kept for the text.
    const std::vector<int>& integer_advances(float text_height) const;
    /// The integer advances from the first character that is drawn on: from the first of the
    /// text until a cut starts them elsewhere.
    std::span<const int> draw_advances(float text_height) const;
    /// Starts the drawn advances at the character `first` of the text, as a cut does.
    void start_draw_advances_at(std::size_t first) { m_draw_start = first; }
    /// Leaves no drawn advances until the next use, as for a text that the clip removes.
    void forget_draw_advances() { m_draw_start.reset(); }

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

    std::vector<int> work_out_integer_advances(float text_height) const;

    Text_Box m_box{};
    mutable std::optional<std::vector<int>> m_integer_advances;
    mutable std::optional<std::size_t> m_draw_start;
    mutable int m_baseline_length = unknown_length;

    std::span<const float> m_advances;
    float m_advance_height = 0;
};
