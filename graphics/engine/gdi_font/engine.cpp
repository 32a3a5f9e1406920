/*
 * Implements the font engine that draws, measures and outlines text, and the generator that makes
 * it. A drawing, outline or extent call first runs start_engine, which reads the renderer's
 * options again and finds the surface; make_text then picks the text object that does the work.
 * Metrics and glyph queries instead select a font on that surface through GDI_Font_Rendition, read
 * it and restore the selection, while placements and widths ask a font directly. The font lists
 * are shared by the living engines through a weak pointer guarded by a lock, and are filled on
 * first use.
 */
#include "graphics/engine/gdi_font/engine.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "graphics/core/foundation/plug_in.h"
#include "graphics/engine/gdi_font/cad_text.h"
#include "graphics/engine/gdi_font/font.h"
#include "graphics/engine/gdi_font/font_rendition.h"
#include "graphics/engine/gdi_font/plain_text.h"
#include "platform/system/code_page.h"
#include "platform/system/fonts.h"

namespace {

// A missing option reads as 0, so callers can't tell it from one that is set to 0.
long value_of(const VL_Option_Table& options, const char* name) {
    const VL_Option* option = options.find(name);
    return option ? option->value.as_long() : 0;
}

std::u16string wide(const char* text) {
    return platform::CodePage::system().toWide(text ? text : "");
}

// Null text and a count of zero or less all give an empty string, so callers pass their arguments
// on unchecked.
std::u16string wide(const char16_t* text, int count) {
    return text && count > 0 ? std::u16string(text, count) : std::u16string();
}

GDI_Font_Data::Kind kind_of(const platform::InstalledFont& installed) {
    return installed.isTrueType ? GDI_Font_Data::true_type : GDI_Font_Data::vector;
}

// Unlike realised, this sets no height in the request: an installed font is listed without a size.
VL_Font font_of(const platform::InstalledFont& installed) {
    const canvas::FontRequest request{.family = installed.family,
                                      .weight = installed.weight,
                                      .isItalic = installed.isItalic,
                                      .isFixedPitch = installed.isFixedPitch,
                                      .characterSet = installed.characterSet};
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
    // Two passes, so that an exact style later in the list wins over an earlier font of the same
    // family. A family that isn't installed counts as TrueType.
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
                                      .isFixedPitch = metrics.isFixedPitch,
                                      .characterSet = metrics.characterSet};
    return new GDI_Font_Data(request, kind_of(request), request.family);
}

VL_Font_Metrics metrics_of(const canvas::Font& font) {
    return font_metrics_of(font.metrics(), font.hasGlyph(u'A'));
}

/// How much outline a glyph has: its contours and their segments.
std::size_t outline_size(const std::vector<canvas::GlyphContour>& contours) {
    std::size_t size = contours.size();
    for (const canvas::GlyphContour& contour : contours) size += contour.segments.size();
    return size;
}

bool same_glyph_metrics(const canvas::GlyphMetrics& one, const canvas::GlyphMetrics& other) {
    return one.left == other.left && one.top == other.top && one.width == other.width &&
           one.height == other.height && one.advance == other.advance;
}

/// The first renderer from `renderer` down that has the option, or null.
const VL_Renderer_Data* first_with(const VL_Renderer& renderer, const char* name) {
    // Only the option's presence ends the search. A level that holds it with the value 0 is still
    // the answer, and levels below it aren't asked.
    for (const VL_Renderer_Data* level = renderer.data; level; level = level->below.data) {
        if (level->current_options.find(name)) return level;
    }
    return nullptr;
}

canvas::Surface* surface_of(const VL_Option_Table& options, const char* name) {
    return reinterpret_cast<canvas::Surface*>(value_of(options, name));
}

/// The stack's "Window ID", which a device keeps among its own options.
canvas::Surface* window_of(const VL_Renderer& renderer) {
    const VL_Renderer_Data* owner = first_with(renderer, VL_Surface_Option::window_id);
    return owner ? surface_of(owner->current_options, VL_Surface_Option::window_id) : nullptr;
}

/// A font without outline metrics goes by its cell alone.
VL_Font_Metrics without_outline_metrics(const canvas::FontMetrics& metrics) {
    const float character_height = float(metrics.height - metrics.internalLeading);
    return {.em_square = character_height,
            .character_height = character_height,
            .character_ascent = float(metrics.ascent - metrics.internalLeading),
            .height = float(metrics.height),
            .ascent = float(metrics.ascent),
            .descent = float(metrics.descent),
            .internal_leading = float(metrics.internalLeading),
            .line_spacing = float(metrics.height + metrics.externalLeading),
            .italic_angle = 0,
            .first_character = metrics.firstCharacter,
            .last_character = metrics.lastCharacter,
            .default_character = metrics.defaultCharacter,
            .break_character = metrics.breakCharacter};
}

// Answers false, and changes nothing, for a font that has no GDI_Font_Data.
bool set_loaded(const VL_Font& font, bool loaded) {
    GDI_Font_Data* data = GDI_Font_Data::of(font);
    if (data) data->loaded = loaded;
    return data;
}

}  // namespace

// Fonts without outline metrics are handled apart. For the rest the character height is the em
// square, and the character ascent is a constant as long as the font has capitals; only without
// them do the font's own ascents decide it.
VL_Font_Metrics font_metrics_of(const canvas::FontMetrics& metrics, bool has_capitals) {
    constexpr float outline_ascent = 65536;
    if (!metrics.hasOutlineMetrics) return without_outline_metrics(metrics);
    float character_height = float(metrics.emSquare);
    float character_ascent = outline_ascent;
    // Without an "A" to measure, the outline ascent tells; a font that has none goes by its cell.
    if (!has_capitals) {
        if (metrics.outlineAscent == 0) {
            character_height = float(metrics.height - metrics.internalLeading);
            character_ascent = float(metrics.ascent - metrics.internalLeading);
        } else {
            // The ascent is capped at the em square: with an em square of 2048, an outline ascent
            // of 1500 stays 1500, but 2300 becomes 2048.
            character_ascent = float(std::min(metrics.emSquare, metrics.outlineAscent));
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
            .first_character = metrics.firstCharacter,
            .last_character = metrics.lastCharacter,
            .default_character = metrics.defaultCharacter,
            .break_character = metrics.breakCharacter};
}

VL_Rendition design_rendition_of(const VL_Rendition& rendition, const canvas::FontMetrics& font) {
    constexpr float size_without_outline_metrics = 1000;
    constexpr float full_turn = 6.2831855f;
    const float size = font.hasOutlineMetrics ? float(font.emSquare) : size_without_outline_metrics;
    VL_Rendition design = rendition;
    if (design.text().height != size) design.modify_text().height = size;
    const float rotation = design.text().rotation;
    if (rotation != 0) {
        // fmod keeps the sign of its first argument, so a negative remainder is lifted by one
        // turn. A rotation of -1.57 becomes about 4.71, and 7.0 becomes about 0.72.
        float within_turn = std::fmod(rotation, full_turn);
        if (within_turn < 0) within_turn += full_turn;
        design.modify_text().rotation = within_turn;
    }
    // At the font's own widths, with nothing between its characters.
    if (design.text().spacing != 1) design.modify_text().spacing = 1;
    return design;
}

// Compares the character's glyph with the default character's; a difference in either outline size
// or metrics is enough for true. The default character itself compares equal and gives false.
bool has_own_glyph(const canvas::Font& font, char16_t character) {
    const char16_t fallback = font.metrics().defaultCharacter;
    const bool same_outline =
        outline_size(font.glyphOutline(character)) == outline_size(font.glyphOutline(fallback));
    const bool same_metrics =
        same_glyph_metrics(font.glyphMetrics(character), font.glyphMetrics(fallback));
    return !same_outline || !same_metrics;
}

// One surface, made at the first call and kept until the program ends, so engines can hold its
// address without owning it.
canvas::Surface& desktop_surface() {
    static canvas::ImageSurface desktop({}, canvas::SurfaceKind::Window);
    return desktop;
}

GDI_Font_Engine_Data::GDI_Font_Engine_Data(const VL_Renderer& renderer, canvas::Surface* context,
                                           canvas::Surface* window)
    : VL_Font_Engine_Data(renderer), context(context), window(window) {
    // Both options start at 0, and attributes of 0 make make_text choose GDI_Text.
    options.add({GDI_Font_Option::attributes, VL_Option_Enum::local, 0L});
    options.add({GDI_Font_Option::mapping_mode, VL_Option_Enum::local, 0L});
}

GDI_Font_Engine_Data::GDI_Font_Engine_Data(const VL_Renderer& renderer)
    : GDI_Font_Engine_Data(renderer, &desktop_surface(), &desktop_surface()) {}

// Holds the lists weakly, so this static doesn't keep them alive. Read or assign it only with
// VELITH locked, as living_lists and shared_lists do.
std::weak_ptr<GDI_Font_Engine_Data::Lists>& GDI_Font_Engine_Data::current_lists() {
    static std::weak_ptr<Lists> current;
    return current;
}

// Never makes lists. It initialises m_lists in a new engine, which thus joins existing lists at
// once but stays null, at no cost, when there are none.
std::shared_ptr<GDI_Font_Engine_Data::Lists> GDI_Font_Engine_Data::living_lists() {
    const std::lock_guard guard(VELITH);
    return current_lists().lock();
}

std::shared_ptr<GDI_Font_Engine_Data::Lists> GDI_Font_Engine_Data::shared_lists() {
    // The lock is held until the fonts are listed, so two engines can't both make lists, and
    // neither sees a half-filled one.
    const std::lock_guard guard(VELITH);
    std::weak_ptr<Lists>& current = current_lists();
    std::shared_ptr<Lists> lists = current.lock();
    if (lists) return lists;

    // `lists` is assigned first and owns the new object; `current` then only observes it. Assigned
    // straight to the weak pointer, the lists would be destroyed at the end of the statement.
    current = lists = std::make_shared<Lists>();
    for (const platform::InstalledFont& font : platform::installedFonts()) {
        lists->fonts.append(font_of(font));
    }
    return lists;
}

// Fills m_lists at the first request; it is mutable so that the const accessors can do this too.
// Later calls take no lock.
GDI_Font_Engine_Data::Lists& GDI_Font_Engine_Data::lists() const {
    if (!m_lists) m_lists = shared_lists();
    return *m_lists;
}

VL_Counted* GDI_Font_Engine_Data::copy() const {
    // Makes sure that m_lists is set before the copy constructor copies it.
    lists();
    return new GDI_Font_Engine_Data(*this);
}

// Loading and unloading only set a flag on the font's data, which font_loaded reads. The handle
// comes back unchanged, even when it isn't one of this engine's fonts.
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

// Compares listed fonts with the font that the descriptor really yields, not with the descriptor.
// The search begins at the font at `position` itself, or at the first font when it is null.
// Without a match the new font is added to the list and `position` is set to it, so the search
// doesn't come back empty-handed.
VL_Font GDI_Font_Engine_Data::find_font(const VL_Font_Descriptor& descriptor, void*& position) {
    const VL_Font wanted = realised(GDI_Font_Data::request_for(descriptor));
    VL_Font listed = position ? font(position) : first_font(position);
    for (; listed; listed = next_font(position)) {
        const GDI_Font_Data* data = GDI_Font_Data::of(listed);
        // The wanted font's data can be dereferenced unchecked because realised made it; a listed
        // font may have none, and is passed over.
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
    draw_text_object(rendition, point, wide(text, count), false);
}

void GDI_Font_Engine_Data::draw_2d_text(const VL_Rendition& rendition, const VL_Point& point,
                                        const char* text) {
    draw_text_object(rendition, point, wide(text), true);
}

// The surface is found before the text object is made, since that step also refreshes the engine's
// fields that text objects read. Without a renderer nothing is drawn.
void GDI_Font_Engine_Data::draw_text_object(const VL_Rendition& rendition, const VL_Point& point,
                                            std::u16string text, bool is_eight_bit) {
    canvas::Surface& dc = start_engine();
    if (!renderer) return;
    const std::unique_ptr<Generic_Text> object = make_text(rendition, point, std::move(text));
    object->set_eight_bit(is_eight_bit);
    object->draw(rendition, dc, memory_context);
}

// Outlines a text of one character at the origin. Unlike drawing, this works without a renderer:
// start_engine then answers memory_context.
VL_Contour_Set GDI_Font_Engine_Data::get_char_outline(const VL_Rendition& rendition,
                                                      char16_t character, int resolution,
                                                      VL_Glyph_Metrics* metrics) {
    canvas::Surface& dc = start_engine();
    return make_text(rendition, {}, {character})->outline(rendition, dc, resolution, metrics);
}

void GDI_Font_Engine_Data::get_font_design_metrics(const VL_Rendition& rendition,
                                                   VL_Font_Metrics* metrics) {
    get_font_design_metrics(rendition, start_engine(), metrics);
}

void GDI_Font_Engine_Data::get_font_design_metrics(const VL_Rendition& rendition,
                                                   canvas::Surface& dc, VL_Font_Metrics* metrics) {
    // The design size depends on the font, so the font is looked up once at the caller's size to
    // learn it, and then selected at the design size to be measured.
    const canvas::FontMetrics font = GDI_Font_Rendition::font_for(rendition, false).metrics();
    const VL_Rendition design = design_rendition_of(rendition, font);
    GDI_Font_Rendition selection(*this, dc);
    selection.new_text_rendition(design, true);
    *metrics = metrics_of(dc.state().font);
    selection.restore_text_rendition();
}

// Measures at the rendition's own size and under the map rendition, which the design metrics leave
// out. The metrics are read while the font is selected, and the two selections are undone in
// reverse order.
void GDI_Font_Engine_Data::get_font_metrics(const VL_Rendition& rendition,
                                            VL_Font_Metrics* metrics) {
    canvas::Surface& dc = start_engine();
    GDI_Font_Rendition selection(*this, dc);
    selection.set_map_rendition();
    selection.new_text_rendition(rendition, true);
    *metrics = metrics_of(dc.state().font);
    selection.restore_text_rendition();
    selection.restore_map_rendition();
}

// Writes one value for each advance and keeps no running sum: advances of 600 and 500 with an
// extra of 20 give 620 and 520. The caller provides the room. No surface is involved, so
// start_engine isn't called.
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
    // The counter is wider than char16_t; a 16-bit one would wrap to 0 after 0xFFFF, and a range
    // that ends there would never finish. When `first` is above `last` the string stays empty and
    // no width is written.
    for (unsigned code = first; code <= last; ++code) characters += char16_t(code);
    std::ranges::copy(GDI_Font_Rendition::font_for(rendition, false).advances(characters), widths);
}

void GDI_Font_Engine_Data::get_text_extent(const VL_Rendition& rendition, const VL_Point& point,
                                           const char16_t* text, int count, VL_Point* box,
                                           bool exact, VL_Extent_Metrics* metrics) {
    canvas::Surface& dc = start_engine();
    std::u16string characters = wide(text, count);
    // Must be noted before the text is moved into the object, because the string can't be relied
    // on afterwards.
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
    // The local string owns the converted text for the whole call, as the other form takes only a
    // pointer and a count.
    const std::u16string characters = wide(text);
    get_text_extent(rendition, point, characters.data(), int(characters.size()), box, exact,
                    metrics);
}

bool GDI_Font_Engine_Data::find_glyph(const VL_Rendition& rendition, char16_t character) {
    canvas::Surface& dc = start_engine();
    GDI_Font_Rendition selection(*this, dc);
    selection.new_text_rendition(rendition, false);
    // Asked while the rendition's font is selected, and kept so that the selection can be restored
    // before returning.
    const bool has_glyph = has_own_glyph(dc.state().font, character);
    selection.restore_text_rendition();
    return has_glyph;
}

bool GDI_Font_Engine_Data::is_in_twips() const {
    return value_of(options, GDI_Font_Option::mapping_mode) == GDI_Font_Option::twips;
}

// Refreshes the fields that text objects read, and answers the surface to use. Without a renderer
// it answers memory_context and leaves those fields as they were. Run it before make_text, or the
// object would work with the window size and flags of an earlier operation.
canvas::Surface& GDI_Font_Engine_Data::start_engine() {
    if (!renderer) return memory_context;
    const VL_Option_Table& top = renderer->current_options;
    const VL_Option_Table& device = renderer->bottom->current_options;
    gdi_compatible = value_of(top, VL_Surface_Option::gdi_compatible);
    clipping_off = value_of(top, VL_Surface_Option::disable_clipping);
    window_size = renderer->current_renderer_options.window_size();
    // Turns y upside down within the window: at a height of 600 the base is 599, so that row 0 and
    // row 599 change places.
    flip_base = window_size.y - 1;

    // A compatible top renderer gives its own surface; otherwise the bottom device is asked. The
    // device's surface counts only if its own option isn't 0 either, and where no surface comes of
    // this the desktop stands in, so `context` isn't null afterwards.
    const VL_Option_Table& owner = gdi_compatible ? top : device;
    const bool has_surface = value_of(owner, VL_Surface_Option::gdi_compatible);
    context = has_surface ? surface_of(owner, VL_Surface_Option::context_id) : nullptr;
    if (!context) context = &desktop_surface();
    return *context;
}

// Attributes of 0 mean plain text, and any other value makes an Ozra_Text that receives them. The
// option is read at each call, so a change takes effect with the next text.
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
    // The first renderer down the stack that tells whether others may draw on it gives the
    // surface, whatever it tells; without one, text goes to the screen. A stack is often given
    // its surfaces after its engine is made, so one that has none yet starts on the screen too:
    // every text operation looks for the surface again.
    if (!renderer) return nullptr;
    // Here the option need only be present, while start_engine also wants it to be nonzero. A
    // context of 0 reads as null and is replaced by the desktop, as is a missing window, so the
    // engine starts with two usable pointers.
    const VL_Renderer_Data* owner = first_with(renderer, VL_Surface_Option::gdi_compatible);
    canvas::Surface* context =
        owner ? surface_of(owner->current_options, VL_Surface_Option::context_id) : nullptr;
    if (!context) context = &desktop_surface();
    canvas::Surface* window = window_of(renderer);
    if (!window) window = &desktop_surface();
    return new GDI_Font_Engine_Data(renderer, context, window);
}
