#include "graphics/engine/gdi_font/plain_text.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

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

/// Towards zero.
VL_Point whole(const VL_Point& point) {
    const canvas::Point truncated_point = truncated(point);
    return {float(truncated_point.x), float(truncated_point.y), point.z};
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

/// The pixels, y downwards, of a picture of `size` whose dots land within `clip`, which is
/// inclusive. The picture's bottom-left pixel goes to `start`, and its rows run along `across`.
canvas::Rect visible_part(const VL_Int_Rectangle& clip, canvas::Point start, VL_Int_XY across,
                          canvas::Point size) {
    // A quarter turn takes the corners of the clip to the corners of a box of columns and rows.
    const auto column_and_row = [&](std::int64_t x, std::int64_t y) {
        const std::int64_t right = x - start.x;
        const std::int64_t up = y - start.y;
        return std::pair{right * across.x + up * across.y, up * across.x - right * across.y};
    };
    const auto [first_column, first_row] = column_and_row(clip.left, clip.bottom);
    const auto [last_column, last_row] = column_and_row(clip.right, clip.top);
    const std::int64_t left = std::max<std::int64_t>(std::min(first_column, last_column), 0);
    const std::int64_t right =
        std::min<std::int64_t>(std::max(first_column, last_column) + 1, size.x);
    // Rows are counted from the bottom here.
    const std::int64_t lowest = std::max<std::int64_t>(std::min(first_row, last_row), 0);
    const std::int64_t highest = std::min<std::int64_t>(std::max(first_row, last_row) + 1, size.y);
    if (left >= right || lowest >= highest) return {};
    return {int(left), int(size.y - highest), int(right), int(size.y - lowest)};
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
    selection.restore_clip_rendition();
    selection.restore_color_rendition();
    selection.restore_text_rendition();
}

VL_Contour_Set GDI_Text::outline(const VL_Rendition& rendition, canvas::Surface&, int resolution,
                                 VL_Glyph_Metrics* metrics) {
    const canvas::Font font = GDI_Font_Rendition::font_for(rendition, true);
    const float offset = (rendition.text().spacing - 1) * float(font.metrics().averageWidth);
    return current_outline(font, offset, resolution, turned_as_the_font(rendition), metrics)
        .contour_set(Contour_Mode_Unwind);
}

void GDI_Text::draw_turned_dots(const VL_Rendition& rendition, canvas::ImageSurface& memory_dc) {
    constexpr VL_Int_XY directions[quarters] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    GDI_Font_Rendition selection(m_engine, memory_dc);
    selection.new_text_rendition(rendition, false);

    const int turns = truncated(std::round(rendition.text().rotation / quarter_turn));
    const int quarter = (turns % quarters + quarters) % quarters;
    const Text_Box turned = extents(memory_dc, float(quarter) * quarter_turn, false);
    // Unturned text starts at whole units; turned text where the renderer rounds its corner to.
    const VL_Point corner = quarter == 0 ? whole(turned[0]) : turned[quarter];
    draw_picture(rendition, memory_dc, extents(memory_dc, 0, false), {0, 0}, corner,
                 directions[quarter]);
    selection.restore_text_rendition();
}

void GDI_Text::draw_rotated_dots(const VL_Rendition& rendition, canvas::ImageSurface& memory_dc) {
    GDI_Font_Rendition selection(m_engine, memory_dc);
    selection.new_text_rendition(rendition, true);

    const float rotation = within_one_turn(rendition.text().rotation);
    const Text_Box turned = extents(memory_dc, rotation, false);
    const canvas::Point origin = text_origin(rotation, extents(memory_dc, 0, false), turned);
    draw_picture(rendition, memory_dc, turned, origin, whole(turned[0]), {1, 0});
    selection.restore_text_rendition();
}

void GDI_Text::draw_picture(const VL_Rendition& rendition, canvas::ImageSurface& memory_dc,
                            const Text_Box& box, canvas::Point top_left, const VL_Point& corner,
                            VL_Int_XY across) const {
    const canvas::Point start = canvas::nearestPoint({corner.x, corner.y});
    const canvas::Point size{truncated(pixel_width(box)), truncated(pixel_height(box))};
    // The renderer would drop the dots beyond the clip and its window, and a tall text has
    // billions of them.
    const VL_Renderer_Options& options = m_engine.renderer->current_renderer_options;
    const VL_Int_XY origin = options.window_origin();
    const VL_Int_XY window = options.window_size();
    const VL_Int_Rectangle shown = rendition.transform().hard_clip.clamped_into(
        {origin.x, origin.x + window.x - 1, origin.y, origin.y + window.y - 1});
    // A corner between pixels may round either way; the renderer drops what then lies outside.
    const VL_Int_Rectangle reach{shown.left - 1, shown.right + 1, shown.bottom - 1, shown.top + 1};
    const canvas::Rect part = visible_part(reach, start, across, size);
    if (part.isEmpty()) return;
    const canvas::Image picture = render(memory_dc, part, top_left);

    VL_Rendition background = rendition;
    background.set_color(rendition.color().background.rgb);
    const bool is_opaque = rendition.misc().flags != 0;
    for (int y = 0; y < picture.height(); ++y) {
        const int row = size.y - 1 - (part.top + y);  // from the bottom
        for (int x = 0; x < picture.width(); ++x) {
            const int column = part.left + x;
            const bool is_set = picture.at(x, y) != canvas::kBlack;
            if (!is_set && !is_opaque) continue;
            const VL_Point dot{corner.x + float(column * across.x - row * across.y),
                               corner.y + float(column * across.y + row * across.x), m_position.z};
            m_engine.renderer->call(VL_Action_Index::draw_2d_dot, is_set ? &rendition : &background,
                                    &dot, nullptr);
        }
    }
}

canvas::Image GDI_Text::render(canvas::ImageSurface& memory_dc, const canvas::Rect& part,
                               canvas::Point top_left) const {
    const canvas::Image picture(part.width(), part.height());
    // The picture takes its own colour and alignment, which the engine's surface does not keep.
    const canvas::StateGuard guard(memory_dc);
    memory_dc.setImage(picture);
    memory_dc.state().textColor = canvas::kWhite;
    memory_dc.state().verticalAlign = canvas::VerticalAlign::Top;
    memory_dc.text({top_left.x - part.left, top_left.y - part.top}, window());
    memory_dc.setImage({});
    return picture;
}
