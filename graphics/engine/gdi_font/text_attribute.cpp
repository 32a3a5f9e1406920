/*
 * Keeps one text's attributes and derives its metrics on demand. Construction copies the flags,
 * factors and box, but only views the line positions and advances, so the block's arrays must
 * outlive this object. The const getters fill mutable caches: a new box resets the baseline
 * length, while the integer advances stay as first computed, whatever height is passed later.
 */
#include "graphics/engine/gdi_font/text_attribute.h"

#include <cmath>
#include <numeric>

using Block = Ozra_Attribute_Block;

namespace {

// A null pointer or a count of zero or less gives an empty span.
std::span<const int> positions(const int* indices, int count) {
    return {indices, indices && count > 0 ? std::size_t(count) : 0};
}

}  // namespace

// `flags` is declared first in the class, so it is already set when `has` reads it for
// `outline_mode`.
Ozra_Text_Attribute::Ozra_Text_Attribute(const Block& block, std::size_t character_count)
    : flags(block.flags),
      width_factor(block.width_factor ? *block.width_factor : 1),
      oblique_angle(block.oblique_angle ? *block.oblique_angle : 0),
      overlines(positions(block.overlines, block.overline_count)),
      underlines(positions(block.underlines, block.underline_count)),
      outline_mode(has(Block::outlined) || has(Block::hollow)) {
    if (block.box) {
        std::copy_n(block.box, m_box.size(), m_box.begin());
        caller_box = m_box;
    }
    if (block.advances) {
        m_advances = {block.advances, character_count};
        // The array holds one float more than there are characters; that last one is the height
        // the advances were measured at.
        m_advance_height = block.advances[character_count];
    }
}

void Ozra_Text_Attribute::set_bbox(const Text_Box& corners) {
    m_box = corners;
    m_baseline_length = unknown_length;
}

int Ozra_Text_Attribute::baseline_length() const {
    if (m_baseline_length == unknown_length) {
        const VL_Vector along = m_box[1] - m_box[0];
        m_baseline_length = truncated(std::hypot(along.x, along.y));
    }
    return m_baseline_length;
}

bool Ozra_Text_Attribute::is_distorted() const {
    return width_factor != 1 || oblique_angle != 0 || has(Block::backwards) ||
           has(Block::upside_down);
}

std::vector<float> Ozra_Text_Attribute::cumulative_fractions() const {
    const float sum = advance_sum();
    if (sum == 0) return {};
    std::vector<float> fractions{0};
    // Advances 1, 1 and 2 give 0, 0.25, 0.5 and 1.
    for (const float advance : m_advances) fractions.push_back(fractions.back() + advance / sum);
    return fractions;
}

const std::vector<int>& Ozra_Text_Attribute::integer_advances(float text_height) const {
    if (!m_integer_advances) m_integer_advances = work_out_integer_advances(text_height);
    return *m_integer_advances;
}

std::span<const int> Ozra_Text_Attribute::draw_advances(float text_height) const {
    if (!m_draw_start) m_draw_start = 0;
    const std::span<const int> advances = integer_advances(text_height);
    // The clamp turns a start beyond the last advance into an empty span, where `subspan` would be
    // undefined.
    return advances.subspan(std::min(*m_draw_start, advances.size()));
}

std::vector<int> Ozra_Text_Attribute::work_out_integer_advances(float text_height) const {
    if (m_advances.empty() || m_advance_height == 0) return {};
    const float scale = text_height / m_advance_height;
    std::vector<int> advances;
    std::int64_t remainder = truncated(scale * advance_sum());
    for (const float advance : m_advances) {
        advances.push_back(truncated(advance * scale));
        remainder -= advances.back();
    }
    remainder = std::min<std::int64_t>(remainder, std::ssize(advances));
    for (std::int64_t unit = 0; unit < remainder; ++unit) {
        // Four advances of 2.5 at scale 1 truncate to 2 each, leaving 2 of 10; the step is 3 / 2 =
        // 1, giving 3, 3, 2, 2.
        ++advances[unit * ((std::ssize(advances) - 1) / remainder)];
    }
    return advances;
}

float Ozra_Text_Attribute::advance_sum() const {
    return std::accumulate(m_advances.begin(), m_advances.end(), 0.0f);
}
