/*
 * Turns drawing objects into one growing run of bytes. Every writing method passes a lambda to
 * object, which lets it fill a separate payload and then appends the opcode, the payload's length
 * and the payload to m_bytes. The constructor lays down signature and version, so the header
 * stands before anything a caller adds. Objects follow in the order of the calls, and the stream
 * is closed only when the caller ends with end_of_dwf. The order of the calls inside a lambda is
 * the layout of that object, so moving one changes the format.
 */
#include "dwfimport/stream/writer.h"

#include "dwfimport/stream/coding.h"
#include "dwfimport/stream/opcodes.h"

namespace {

using zt::Opcode;
using zt::PayloadWriter;

constexpr int kMatrixSize = 4;

uint8_t code(Opcode opcode) {
    return static_cast<uint8_t>(opcode);
}

// The corners carry no tag, so only their order tells them apart.
void writeBox(PayloadWriter& payload, const ZT_Logical_Box& box) {
    payload.point(box.m_min);
    payload.point(box.m_max);
}

// The count comes first because the colours have no end mark: a map of three gives the number 3
// and then three colours.
void writeColors(PayloadWriter& payload, const ZT_Color_Map& map) {
    payload.unsignedNumber(static_cast<uint64_t>(map.size()));
    for (const uint32_t color : map.colors()) payload.fixed(color);
}

}  // namespace

ZT_Writer::ZT_Writer() {
    m_bytes.assign(zt::kSignature.begin(), zt::kSignature.end());
    m_bytes.push_back(zt::kVersion);
    // The first entry is the length of the header, so after n objects there are n + 1 entries, and
    // the nth object lies between the last two.
    m_object_ends.push_back(m_bytes.size());
}

template <class Fill>
void ZT_Writer::object(uint8_t opcode, Fill fill) {
    // The length stands before the body in the stream, so the body must be complete before
    // anything is appended to m_bytes.
    PayloadWriter payload;
    fill(payload);
    m_bytes.push_back(opcode);
    zt::appendNumber(m_bytes, payload.payload().size());
    m_bytes.insert(m_bytes.end(), payload.payload().begin(), payload.payload().end());
    m_object_ends.push_back(m_bytes.size());
}

void ZT_Writer::units(const ZT_Units& units) {
    object(code(Opcode::Units), [&](PayloadWriter& payload) {
        // Unit names go out as 8-bit text, so a character above 255, such as the Greek mu U+03BC,
        // arrives as "?".
        payload.text(units.units().ascii());
        const ZT_Matrix& matrix = units.dwf_to_application_adjoint_transform();
        for (int row = 0; row < kMatrixSize; ++row) {
            // Row by row, which puts the translation, held in row 3 for row vectors, at places 12
            // to 14 of the sixteen values.
            for (int column = 0; column < kMatrixSize; ++column) payload.fixed(matrix(row, column));
        }
    });
}

void ZT_Writer::view(const ZT_View& view) {
    object(code(Opcode::View), [&](PayloadWriter& payload) { writeBox(payload, view.m_box); });
}

void ZT_Writer::named_view(const ZT_Named_View& view) {
    object(code(Opcode::NamedView), [&](PayloadWriter& payload) {
        payload.text(view.m_name.ascii());
        writeBox(payload, view.m_box);
    });
}

void ZT_Writer::color_map(const ZT_Color_Map& map) {
    object(code(Opcode::ColorMap), [&](PayloadWriter& payload) { writeColors(payload, map); });
}

void ZT_Writer::layer(const ZT_Layer& layer) {
    object(code(Opcode::Layer), [&](PayloadWriter& payload) {
        // Cast to 32 bits before it widens, so a number of -1 goes out as 4294967295.
        payload.unsignedNumber(static_cast<uint32_t>(layer.m_layer_num));
        uint8_t flags = layer.m_visibility ? zt::kLayerVisible : 0;
        if (layer.m_has_name) flags |= zt::kLayerNamed;
        payload.fixed(flags);
        if (layer.m_has_name) payload.text(layer.m_layer_name.ascii());
    });
}

void ZT_Writer::font(const ZT_Font& font) {
    object(code(Opcode::Font), [&](PayloadWriter& payload) {
        // The flags precede the names they announce, since either name may be missing; the nine
        // values after the names are written in any case.
        uint8_t flags = font.m_has_wide_name ? zt::kFontWideName : 0;
        if (font.m_has_name) flags |= zt::kFontName;
        payload.fixed(flags);
        if (font.m_has_wide_name) payload.wideText(font.m_wide_name);
        if (font.m_has_name) payload.text(font.m_name);
        payload.fixed(font.m_height);
        payload.fixed(font.m_rotation);
        payload.fixed(font.m_width_scale);
        payload.fixed(font.m_oblique);
        payload.fixed(font.m_bold);
        payload.fixed(font.m_italic);
        payload.fixed(font.m_charset);
        payload.fixed(font.m_pitch);
        payload.fixed(font.m_family);
    });
}

void ZT_Writer::text(const ZT_Text& text) {
    object(code(Opcode::Text), [&](PayloadWriter& payload) {
        payload.point(text.m_position);
        // Drawn text keeps its 16-bit characters, unlike the names that pass through ascii().
        payload.wideText(text.m_string);
    });
}

// The four methods for point sets write the same payload, so the opcode alone tells their objects
// apart.
void ZT_Writer::polyline(const ZT_Point_Set& points) {
    object(code(Opcode::Polyline),
           [&](PayloadWriter& payload) { payload.points(points.points(), points.count()); });
}

void ZT_Writer::polygon(const ZT_Point_Set& points) {
    object(code(Opcode::Polygon),
           [&](PayloadWriter& payload) { payload.points(points.points(), points.count()); });
}

void ZT_Writer::polytriangle(const ZT_Point_Set& points) {
    object(code(Opcode::Polytriangle),
           [&](PayloadWriter& payload) { payload.points(points.points(), points.count()); });
}

void ZT_Writer::polymarker(const ZT_Point_Set& points) {
    object(code(Opcode::Polymarker),
           [&](PayloadWriter& payload) { payload.points(points.points(), points.count()); });
}

void ZT_Writer::ellipse(const ZT_Ellipse& ellipse) {
    object(code(Opcode::Ellipse), [&](PayloadWriter& payload) {
        payload.point(ellipse.m_position);
        payload.fixed(ellipse.m_major);
        payload.fixed(ellipse.m_minor);
        payload.fixed(ellipse.m_tilt);
        payload.fixed(ellipse.m_start);
        payload.fixed(ellipse.m_end);
    });
}

void ZT_Writer::fill(const ZT_Fill& fill) {
    object(code(Opcode::Fill), [&](PayloadWriter& payload) {
        payload.fixed(uint8_t{fill.m_fill ? uint8_t{1} : uint8_t{0}});
    });
}

void ZT_Writer::image(const ZT_Image& image) {
    object(code(Opcode::Image), [&](PayloadWriter& payload) {
        payload.fixed(image.columns());
        payload.fixed(image.rows());
        payload.fixed(image.kind());
        const ZT_Color_Map* map = image.color_map();
        // Tells whether a colour map comes before the corners; without it a reader could not know
        // where the corners begin.
        payload.fixed(uint8_t{map ? uint8_t{1} : uint8_t{0}});
        if (map) writeColors(payload, *map);
        payload.point(image.min_corner());
        payload.point(image.max_corner());
        // The size is that of the data held, not one worked out from columns, rows and kind, so an
        // image with too few bytes can be written as it is.
        payload.unsignedNumber(image.data_size());
        payload.bytes({image.data(), image.data_size()});
    });
}

void ZT_Writer::comment(const ZT_Comment& comment) {
    object(code(Opcode::Comment), [&](PayloadWriter& payload) { payload.text(comment.m_text); });
}

void ZT_Writer::color_index(int32_t index) {
    object(code(Opcode::ColorIndex), [&](PayloadWriter& payload) { payload.fixed(index); });
}

void ZT_Writer::color_rgb(uint32_t rgb) {
    object(code(Opcode::ColorRgb), [&](PayloadWriter& payload) { payload.fixed(rgb); });
}

void ZT_Writer::line_weight(int32_t weight) {
    object(code(Opcode::LineWeight), [&](PayloadWriter& payload) { payload.fixed(weight); });
}

void ZT_Writer::visibility(bool visible) {
    object(code(Opcode::Visibility), [&](PayloadWriter& payload) {
        payload.fixed(uint8_t{visible ? uint8_t{1} : uint8_t{0}});
    });
}

void ZT_Writer::url(const std::string& url) {
    object(code(Opcode::Url), [&](PayloadWriter& payload) { payload.text(url); });
}

void ZT_Writer::marker_symbol(int32_t symbol) {
    object(code(Opcode::MarkerSymbol), [&](PayloadWriter& payload) { payload.fixed(symbol); });
}

void ZT_Writer::end_of_dwf() {
    // An empty payload still gives an opcode and the length 0, and its end is recorded like any
    // other.
    object(code(Opcode::EndOfDwf), [](PayloadWriter&) {});
}
