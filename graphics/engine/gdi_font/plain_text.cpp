#include "graphics/engine/gdi_font/plain_text.h"

#include <cmath>
#include <numbers>

#include "graphics/engine/gdi_font/engine.h"
#include "graphics/engine/gdi_font/font.h"
#include "graphics/engine/gdi_font/font_rendition.h"

namespace {

constexpr float quarter_turn = std::numbers::pi_v<float> / 2;
constexpr int quarters = 4;

/// The same direction, from 0 up to a whole turn: the placement of a rotated picture needs that.
float within_one_turn(float rotation) {
    constexpr float whole_turn = quarters * quarter_turn;
    const float turn = std::fmod(rotation, whole_turn);
    return turn < 0 ? turn + whole_turn : turn;
}

float pixel_width(const Text_Box& box) {
    return box[1].x - box[0].x + 1;
}

float pixel_height(const Text_Box& box) {
    return box[3].y - box[0].y + 1;
}

/// Where the top-left corner of the `upright` text lies in the picture of its `turned` box.
canvas::Point text_origin(float rotation, const Text_Box& upright, const Text_Box& turned) {
    const float cosine = std::cos(rotation);
    const float sine = std::sin(rotation);
    if (rotation <= quarter_turn) return {0, truncated(sine * pixel_width(upright))};
    if (rotation <= 2 * quarter_turn) {
        return {truncated(-cosine * pixel_width(upright)), truncated(pixel_height(turned)) - 1};
    }
    if (rotation <= 3 * quarter_turn) {
        return {truncated(pixel_width(turned)) - 1, truncated(-cosine * pixel_height(upright))};
    }
    return {truncated(-sine * pixel_height(upright)), 0};
}

}  // namespace

void GDI_Text::draw(const VL_Rendition& rendition, canvas::Surface& dc,
                    canvas::ImageSurface& memory_dc) {
    if (!m_engine.gdi_compatible) {
        const VL_Font& font = rendition.text().font;
        if (font && font->descriptor.font_type != GDI_Font_Data::true_type) {
            draw_turned_dots(rendition, memory_dc);
        } else {
            draw_rotated_dots(rendition, memory_dc);
        }
        return;
    }
    GDI_Font_Rendition selection(m_engine, dc);
    selection.new_text_rendition(rendition, true);
    selection.new_color_rendition(rendition);
    selection.set_clip_rendition(rendition);
    dc.text({truncated(m_position.x), m_engine.flip_base - truncated(m_position.y)}, window());
}

VL_Contour_Set GDI_Text::outline(const VL_Rendition& rendition, canvas::Surface&, int resolution,
                                 VL_Glyph_Metrics* metrics) {
    const canvas::Font font = GDI_Font_Rendition::font_for(rendition, true);
    const float offset = (rendition.text().spacing - 1) * float(font.metrics().averageWidth);
    return current_outline(font, offset, resolution, 1, metrics).contour_set(Contour_Mode_Unwind);
}

void GDI_Text::draw_turned_dots(const VL_Rendition& rendition, canvas::ImageSurface& memory_dc) {
    constexpr VL_Int_XY directions[quarters] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    GDI_Font_Rendition selection(m_engine, memory_dc);
    selection.new_text_rendition(rendition, false);

    const int turns = truncated(std::round(rendition.text().rotation / quarter_turn));
    const int quarter = (turns % quarters + quarters) % quarters;
    const Text_Box turned = extents(memory_dc, float(quarter) * quarter_turn, false);
    const canvas::Image picture = render(memory_dc, extents(memory_dc, 0, false), {0, 0});
    draw_dots(rendition, picture, turned[quarter], directions[quarter]);
}

void GDI_Text::draw_rotated_dots(const VL_Rendition& rendition, canvas::ImageSurface& memory_dc) {
    GDI_Font_Rendition selection(m_engine, memory_dc);
    selection.new_text_rendition(rendition, true);

    const float rotation = within_one_turn(rendition.text().rotation);
    const Text_Box turned = extents(memory_dc, rotation, false);
    const canvas::Point origin = text_origin(rotation, extents(memory_dc, 0, false), turned);
    draw_dots(rendition, render(memory_dc, turned, origin), turned[0], {1, 0});
}

canvas::Image GDI_Text::render(canvas::ImageSurface& memory_dc, const Text_Box& box,
                               canvas::Point top_left) const {
    const canvas::Image picture(truncated(pixel_width(box)), truncated(pixel_height(box)));
    memory_dc.setImage(picture);
    memory_dc.state().textColor = canvas::kWhite;
    memory_dc.state().verticalAlign = canvas::VerticalAlign::Top;
    memory_dc.text(top_left, window());
    memory_dc.setImage({});
    return picture;
}

void GDI_Text::draw_dots(const VL_Rendition& rendition, const canvas::Image& picture,
                         const VL_Point& corner, VL_Int_XY across) const {
    VL_Rendition background = rendition;
    background.set_color(rendition.color().background.rgb);
    const bool is_opaque = rendition.misc().flags != 0;
    const canvas::Point start = truncated(corner);

    for (int row = 0; row < picture.height(); ++row) {
        for (int column = 0; column < picture.width(); ++column) {
            const bool is_set = picture.at(column, picture.height() - 1 - row) != canvas::kBlack;
            if (!is_set && !is_opaque) continue;
            const VL_Point dot{float(start.x + column * across.x - row * across.y),
                               float(start.y + column * across.y + row * across.x), m_position.z};
            m_engine.renderer->call(VL_Action_Index::draw_2d_dot, is_set ? &rendition : &background,
                                    &dot, nullptr);
        }
    }
}
