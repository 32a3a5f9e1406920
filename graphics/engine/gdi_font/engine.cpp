#include "graphics/engine/gdi_font/engine.h"

#include <algorithm>
#include <mutex>

#include "graphics/core/foundation/plug_in.h"
#include "graphics/engine/gdi_font/cad_text.h"
#include "graphics/engine/gdi_font/font.h"
#include "graphics/engine/gdi_font/font_rendition.h"
#include "graphics/engine/gdi_font/plain_text.h"
#include "platform/system/code_page.h"
#include "platform/system/fonts.h"

namespace {

long value_of(const VL_Option_Table& options, const char* name) {
    const VL_Option* option = options.find(name);
    return option ? option->value.as_long() : 0;
}

std::u16string wide(const char* text) {
    return platform::CodePage::system().toWide(text ? text : "");
}

std::u16string wide(const char16_t* text, int count) {
    return text && count > 0 ? std::u16string(text, count) : std::u16string();
}

GDI_Font_Data::Kind kind_of(const platform::InstalledFont& installed) {
    return installed.isTrueType ? GDI_Font_Data::true_type : GDI_Font_Data::vector;
}

VL_Font font_of(const platform::InstalledFont& installed) {
    const canvas::FontRequest request{.family = installed.family,
                                      .weight = installed.weight,
                                      .isItalic = installed.isItalic,
                                      .isFixedPitch = installed.isFixedPitch};
    return new GDI_Font_Data(request, kind_of(installed), installed.fullName);
}

/// The kind of the installed font of that family and style, or else of any of the family.
GDI_Font_Data::Kind kind_of(const canvas::FontRequest& found) {
    const std::vector<platform::InstalledFont>& fonts = platform::installedFonts();
    const auto of_family = [&](const platform::InstalledFont& font) {
        return font.family == found.family;
    };
    const auto of_style = [&](const platform::InstalledFont& font) {
        return of_family(font) && font.weight == found.weight && font.isItalic == found.isItalic;
    };
    auto installed = std::ranges::find_if(fonts, of_style);
    if (installed == fonts.end()) installed = std::ranges::find_if(fonts, of_family);
    return installed == fonts.end() ? GDI_Font_Data::true_type : kind_of(*installed);
}

/// The font that a surface really takes for a request.
VL_Font realised(const canvas::FontRequest& wanted) {
    const canvas::Font font(wanted);
    const canvas::FontMetrics metrics = font.metrics();
    const canvas::FontRequest request{.family = font.family(),
                                      .height = metrics.height,
                                      .weight = metrics.weight,
                                      .isItalic = metrics.isItalic,
                                      .isFixedPitch = metrics.isFixedPitch};
    return new GDI_Font_Data(request, kind_of(request), request.family);
}

VL_Font_Metrics metrics_of(const canvas::Font& font) {
    return font_metrics_of(font.metrics(), font.hasGlyph(u'A'));
}

bool set_loaded(const VL_Font& font, bool loaded) {
    GDI_Font_Data* data = GDI_Font_Data::of(font);
    if (data) data->loaded = loaded;
    return data;
}

}  // namespace

VL_Font_Metrics font_metrics_of(const canvas::FontMetrics& metrics, bool has_capitals) {
    constexpr float outline_ascent = 65536;
    constexpr char16_t last_system_character = u'\u00FF';
    constexpr char16_t missing_character = u'\u001F';
    float character_height = float(metrics.emSquare);
    float character_ascent = outline_ascent;
    // Without an "A" to measure, the ascent tells; a font that has none goes by its cell.
    if (!has_capitals) {
        if (metrics.ascent == 0) {
            character_height = float(metrics.height - metrics.internalLeading);
            character_ascent = float(metrics.ascent - metrics.internalLeading);
        } else {
            character_ascent = float(std::min(metrics.emSquare, metrics.ascent));
        }
    }
    return {.em_square = float(metrics.emSquare),
            .character_height = character_height,
            .character_ascent = character_ascent,
            .height = float(metrics.height),
            .ascent = float(metrics.ascent),
            .descent = float(metrics.descent),
            .internal_leading = float(metrics.internalLeading),
            .line_spacing = float(metrics.height + metrics.externalLeading),
            .italic_angle = float(metrics.italicAngle),
            .first_character = u' ',
            .last_character = last_system_character,
            .default_character = missing_character,
            .break_character = u' '};
}

GDI_Font_Engine_Data::GDI_Font_Engine_Data(const VL_Renderer& renderer)
    : VL_Font_Engine_Data(renderer) {
    options.add({GDI_Font_Option::attributes, VL_Option_Enum::local, 0L});
    options.add({GDI_Font_Option::mapping_mode, VL_Option_Enum::local, 0L});
}

std::shared_ptr<GDI_Font_Engine_Data::Lists> GDI_Font_Engine_Data::shared_lists() {
    static std::weak_ptr<Lists> current;
    const std::lock_guard guard(VELITH);
    std::shared_ptr<Lists> lists = current.lock();
    if (lists) return lists;

    current = lists = std::make_shared<Lists>();
    for (const platform::InstalledFont& font : platform::installedFonts()) {
        lists->fonts.append(font_of(font));
    }
    return lists;
}

VL_Font GDI_Font_Engine_Data::load_font(VL_Font& font) {
    set_loaded(font, true);
    return font;
}

bool GDI_Font_Engine_Data::font_loaded(const VL_Font& font) const {
    const GDI_Font_Data* data = GDI_Font_Data::of(font);
    return data && data->loaded;
}

bool GDI_Font_Engine_Data::unload_font(VL_Font& font) {
    return set_loaded(font, false);
}

VL_Font GDI_Font_Engine_Data::find_font(const VL_Font_Descriptor& descriptor, void*& position) {
    const VL_Font wanted = realised(GDI_Font_Data::request_for(descriptor));
    VL_Font listed = position ? font(position) : first_font(position);
    for (; listed; listed = next_font(position)) {
        const GDI_Font_Data* data = GDI_Font_Data::of(listed);
        if (data && data->matches(*GDI_Font_Data::of(wanted))) return listed;
    }
    position = add_font(wanted);
    return wanted;
}

VL_Font GDI_Font_Engine_Data::find_font(const VL_Font_Descriptor& descriptor) {
    void* position = nullptr;
    return find_font(descriptor, position);
}

void GDI_Font_Engine_Data::draw_2d_text(const VL_Rendition& rendition, const VL_Point& point,
                                        const char16_t* text, int count) {
    canvas::Surface& dc = start_engine();
    if (renderer)
        make_text(rendition, point, wide(text, count))->draw(rendition, dc, memory_context);
}

void GDI_Font_Engine_Data::draw_2d_text(const VL_Rendition& rendition, const VL_Point& point,
                                        const char* text) {
    const std::u16string characters = wide(text);
    draw_2d_text(rendition, point, characters.data(), int(characters.size()));
}

VL_Contour_Set GDI_Font_Engine_Data::get_char_outline(const VL_Rendition& rendition,
                                                      char16_t character, int resolution,
                                                      VL_Glyph_Metrics* metrics) {
    canvas::Surface& dc = start_engine();
    return make_text(rendition, {}, {character})->outline(rendition, dc, resolution, metrics);
}

void GDI_Font_Engine_Data::get_font_design_metrics(const VL_Rendition& rendition,
                                                   VL_Font_Metrics* metrics) {
    const int em_square = GDI_Font_Rendition::font_for(rendition, false).metrics().emSquare;
    VL_Rendition design = rendition;
    design.modify_text().height = float(em_square);
    *metrics = metrics_of(GDI_Font_Rendition::font_for(design, true));
}

void GDI_Font_Engine_Data::get_font_metrics(const VL_Rendition& rendition,
                                            VL_Font_Metrics* metrics) {
    *metrics = metrics_of(GDI_Font_Rendition::font_for(rendition, true));
}

void GDI_Font_Engine_Data::get_character_placement(const VL_Rendition& rendition,
                                                   const char16_t* text, int count,
                                                   float* positions) {
    const canvas::Font font = GDI_Font_Rendition::font_for(rendition, false);
    const int extra = GDI_Font_Rendition::character_extra(rendition, font);
    for (const int advance : font.kernedAdvances(wide(text, count))) {
        *positions++ = float(advance + extra);
    }
}

void GDI_Font_Engine_Data::get_character_widths(const VL_Rendition& rendition, char16_t first,
                                                char16_t last, float* widths) {
    std::u16string characters;
    for (unsigned code = first; code <= last; ++code) characters += char16_t(code);
    std::ranges::copy(GDI_Font_Rendition::font_for(rendition, false).advances(characters), widths);
}

void GDI_Font_Engine_Data::get_text_extent(const VL_Rendition& rendition, const VL_Point& point,
                                           const char16_t* text, int count, VL_Point* box,
                                           bool exact, VL_Extent_Metrics* metrics) {
    canvas::Surface& dc = start_engine();
    std::u16string characters = wide(text, count);
    const bool is_empty = characters.empty();
    const std::unique_ptr<Generic_Text> object = make_text(rendition, point, std::move(characters));
    const Text_Box corners =
        object->extents(rendition, dc, rendition.text().rotation, exact, metrics);
    // Nothing is measured of no text: its corners lie at 0, and keep the depth they had.
    for (std::size_t i = 0; i < corners.size(); ++i) {
        box[i].x = corners[i].x;
        box[i].y = corners[i].y;
        if (!is_empty) box[i].z = corners[i].z;
    }
}

void GDI_Font_Engine_Data::get_text_extent(const VL_Rendition& rendition, const VL_Point& point,
                                           const char* text, VL_Point* box, bool exact,
                                           VL_Extent_Metrics* metrics) {
    const std::u16string characters = wide(text);
    get_text_extent(rendition, point, characters.data(), int(characters.size()), box, exact,
                    metrics);
}

bool GDI_Font_Engine_Data::find_glyph(const VL_Rendition& rendition, char16_t character) {
    return GDI_Font_Rendition::font_for(rendition, false).hasGlyph(character);
}

bool GDI_Font_Engine_Data::is_in_twips() const {
    return value_of(options, GDI_Font_Option::mapping_mode) == GDI_Font_Option::twips;
}

canvas::Surface& GDI_Font_Engine_Data::start_engine() {
    if (!renderer) return memory_context;
    const VL_Option_Table& top = renderer->current_options;
    const VL_Option_Table& device = renderer->bottom->current_options;
    gdi_compatible = value_of(top, VL_Surface_Option::gdi_compatible);
    clipping_off = value_of(top, VL_Surface_Option::disable_clipping);
    window_size = renderer->current_renderer_options.window_size();
    flip_base = window_size.y - 1;

    const VL_Option_Table& owner = gdi_compatible ? top : device;
    const bool has_surface = value_of(owner, VL_Surface_Option::gdi_compatible);
    const long context = has_surface ? value_of(owner, VL_Surface_Option::context_id) : 0;
    return context ? *reinterpret_cast<canvas::Surface*>(context) : memory_context;
}

std::unique_ptr<Generic_Text> GDI_Font_Engine_Data::make_text(const VL_Rendition& rendition,
                                                              const VL_Point& point,
                                                              std::u16string text) {
    const float height = rendition.text().height;
    const long attributes = value_of(options, GDI_Font_Option::attributes);
    if (attributes == 0) return std::make_unique<GDI_Text>(*this, point, std::move(text), height);
    return std::make_unique<Ozra_Text>(*this, point, std::move(text), height, attributes);
}

VL_PLUG_IN_VERSION("Outline font engine", "00000004");

extern "C" VL_Font_Engine_Data* VD_Font_Engine(const VL_Renderer& renderer) {
    return renderer ? new GDI_Font_Engine_Data(renderer) : nullptr;
}
