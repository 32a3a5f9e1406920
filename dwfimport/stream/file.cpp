/*
 * Turns the bytes of a DWF stream into objects and passes them to the installed actions. After
 * open, each process_next_object takes one step: first the header, then one object at a time, made
 * of an opcode, a length and a payload that decode unpacks. Attributes such as colour or
 * visibility go to no action; they change the rendition, which stays in force for the objects
 * after them. A read or decoding error stays in m_error and is returned by later steps until the
 * file is opened again, while an action's result is passed on without being kept.
 */
#include "dwfimport/stream/file.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "dwfimport/stream/coding.h"
#include "dwfimport/stream/opcodes.h"

namespace {

using zt::Opcode;
using zt::PayloadReader;

constexpr std::size_t kChunkSize = 64 * 1024;
constexpr int kMatrixSize = 4;
constexpr int kLongestLength = 5;  ///< bytes of a 32-bit number
constexpr int kBitsPerByte = 7;
constexpr uint8_t kMoreBit = 0x80;
constexpr uint8_t kValueBits = 0x7F;
constexpr std::size_t kColorSize = 4;

// The toolkit's own actions: they accept every object. Comments are kept.
template <class Object>
ZT_Result accept(Object&, ZT_File&) {
    return Success;
}

ZT_Result keepComment(ZT_Comment& comment, ZT_File& file) {
    file.comments().push_back(comment.m_text);
    return Success;
}

ZT_Result refuseSeek(ZT_File&, int, int& amount) {
    amount = 0;
    return Not_Implemented;
}

ZT_Logical_Box readBox(PayloadReader& reader) {
    ZT_Logical_Box box;
    box.m_min = reader.point();
    box.m_max = reader.point();
    return box;
}

ZT_Units readUnits(PayloadReader& reader) {
    ZT_Units units;
    units.set_units(ZT_String::from_bytes(reader.text()));
    ZT_Matrix matrix;
    for (int row = 0; row < kMatrixSize; ++row) {
        for (int column = 0; column < kMatrixSize; ++column) {
            matrix(row, column) = reader.fixed<double>();
            // An infinite or NaN entry would spread into the transformed points, so it fails the
            // whole object.
            if (!std::isfinite(matrix(row, column))) reader.invalid();
        }
    }
    units.set_dwf_to_application_adjoint_transform(matrix);
    return units;
}

ZT_Color_Map readColorMap(PayloadReader& reader) {
    // The count is bounded twice: by the bytes left, four to a colour, and by the largest map.
    // Once the reader has failed the loop adds nothing, and the empty map is not delivered.
    const uint32_t count = reader.count(kColorSize);
    if (count > ZT_Color_Map::kLargestSize) reader.invalid();
    std::vector<uint32_t> colors;
    colors.reserve(count);
    for (uint32_t i = 0; i < count && !reader.failed(); ++i) {
        colors.push_back(reader.fixed<uint32_t>() & 0xFFFFFF);
    }
    return ZT_Color_Map(std::move(colors));
}

ZT_Layer readLayer(PayloadReader& reader) {
    ZT_Layer layer;
    const auto number = reader.unsignedNumber();
    // Checked while still 64 bits wide, because the cast below could make another layer's number
    // of a larger value.
    if (number > static_cast<uint64_t>(INT32_MAX)) reader.invalid();
    layer.m_layer_num = static_cast<int32_t>(number);
    const auto flags = reader.fixed<uint8_t>();
    layer.m_visibility = (flags & zt::kLayerVisible) != 0;
    layer.m_has_name = (flags & zt::kLayerNamed) != 0;
    if (layer.m_has_name) layer.m_layer_name = ZT_String::from_bytes(reader.text());
    return layer;
}

ZT_Font readFont(PayloadReader& reader) {
    ZT_Font font;
    const auto flags = reader.fixed<uint8_t>();
    font.m_has_wide_name = (flags & zt::kFontWideName) != 0;
    font.m_has_name = (flags & zt::kFontName) != 0;
    // The wide name comes before the plain one, and each is there only with its flag; another
    // order would shift the fields after them.
    if (font.m_has_wide_name) font.m_wide_name = reader.wideText();
    if (font.m_has_name) font.m_name = reader.text();
    font.m_height = reader.fixed<int32_t>();
    font.m_rotation = reader.fixed<uint16_t>();
    font.m_width_scale = reader.fixed<uint16_t>();
    font.m_oblique = reader.fixed<uint16_t>();
    font.m_bold = reader.fixed<int8_t>();
    font.m_italic = reader.fixed<int8_t>();
    font.m_charset = reader.fixed<uint8_t>();
    font.m_pitch = reader.fixed<uint8_t>();
    font.m_family = reader.fixed<uint8_t>();
    if (font.m_height < 0) reader.invalid();
    return font;
}

ZT_Ellipse readEllipse(PayloadReader& reader) {
    ZT_Ellipse ellipse;
    ellipse.m_position = reader.point();
    ellipse.m_major = reader.fixed<int32_t>();
    ellipse.m_minor = reader.fixed<int32_t>();
    ellipse.m_tilt = reader.fixed<uint16_t>();
    ellipse.m_start = reader.fixed<uint16_t>();
    ellipse.m_end = reader.fixed<uint32_t>();
    if (ellipse.m_major < 0 || ellipse.m_minor < 0) reader.invalid();
    return ellipse;
}

// Works by range, so it holds only while the enumerators from Bitonal to JPEG follow each other
// without a gap.
bool isImageKind(uint8_t kind) {
    return kind >= ZT_Image::Bitonal && kind <= ZT_Image::JPEG;
}

ZT_Image readImage(PayloadReader& reader) {
    ZT_Image image;
    const auto columns = reader.fixed<uint16_t>();
    const auto rows = reader.fixed<uint16_t>();
    const auto kind = reader.fixed<uint8_t>();
    if (!isImageKind(kind)) reader.invalid();
    const auto hasMap = reader.fixed<uint8_t>();
    if (hasMap != 0) image.set_color_map(readColorMap(reader));
    // Read into locals, since the order in which two arguments of a call are evaluated is not
    // fixed and the corners could change places.
    const ZT_Logical_Point min = reader.point();
    const ZT_Logical_Point max = reader.point();
    image.set_corners(min, max);
    const uint32_t size = reader.count(1);
    const platform::ByteView data = reader.bytes(size);
    // The view points into the payload, which readObject drops afterwards, so the image gets a
    // copy of the bytes.
    image.set(columns, rows, kind, std::vector<uint8_t>(data.begin(), data.end()));
    return image;
}

/// The part of the font that belongs to the rendition.
void takeFontSizes(ZT_Rendition& rendition, const ZT_Font& font) {
    rendition.m_font = font;
}

}  // namespace

// The entries are matched by position to the action members, so a new kind needs its default at
// the same place in both.
ZT_File::ZT_File()
    : m_actions{accept<ZT_DWF_Header>,
                accept<ZT_End_Of_DWF>,
                accept<ZT_Units>,
                accept<ZT_View>,
                accept<ZT_Named_View>,
                accept<ZT_Color_Map>,
                accept<ZT_Layer>,
                accept<ZT_Font>,
                accept<ZT_Text>,
                accept<ZT_Polyline>,
                accept<ZT_Polygon>,
                accept<ZT_Polytriangle>,
                accept<ZT_Polymarker>,
                accept<ZT_Ellipse>,
                accept<ZT_Fill>,
                accept<ZT_Image>,
                keepComment} {
    m_stream_seek = refuseSeek;
}

ZT_File::~ZT_File() {
    close();
}

ZT_Result ZT_File::set_file_mode(File_Mode mode) {
    if (m_open) return Toolkit_Usage_Error;
    m_mode = mode;
    return Success;
}

ZT_Result ZT_File::open() {
    if (m_mode != File_Read || !m_stream_read) return Toolkit_Usage_Error;
    if (m_stream_open) {
        const ZT_Result opened = m_stream_open(*this);
        // When the stream cannot be opened, nothing below has been touched and the file stays as
        // it was.
        if (opened != Success) return opened;
    }
    m_open = true;
    m_header_read = false;
    m_end_read = false;
    m_error = Success;
    // Bytes left from an earlier reading must not run into this one, and colours and attributes
    // start from their defaults.
    m_buffer.clear();
    m_buffer_position = 0;
    m_rendition = ZT_Rendition();
    m_color_map = ZT_Color_Map();
    return Success;
}

ZT_Result ZT_File::close() {
    if (!m_open) return Success;
    // Cleared before the stream is closed, so that the destructor does not close it again even
    // when this close fails.
    m_open = false;
    return m_stream_close ? m_stream_close(*this) : Success;
}

ZT_Result ZT_File::process_next_object() {
    if (!m_open) return Toolkit_Usage_Error;
    // After an error the place in the stream is no longer known to be the start of an object, so
    // reading does not go on.
    if (m_error != Success) return m_error;
    if (!m_header_read) return readHeader();
    if (m_end_read) return End_Of_DWF_Reached;
    return readObject();
}

ZT_Result ZT_File::fail(ZT_Result result) {
    m_error = result;
    return result;
}

ZT_Result ZT_File::readByte(uint8_t& byte) {
    // The only place where the buffer is refilled. Short deliveries are fine, because the buffer
    // shrinks to what came; 0 bytes mean the end of the stream.
    if (m_buffer_position == m_buffer.size()) {
        m_buffer.resize(kChunkSize);
        int delivered = 0;
        const ZT_Result result =
            m_stream_read(*this, static_cast<int>(kChunkSize), delivered, m_buffer.data());
        // The count comes from a callback: the clamp keeps a negative one from becoming a huge
        // size, and one above the chunk from exposing bytes that were never delivered.
        m_buffer.resize(static_cast<std::size_t>(std::clamp<int>(delivered, 0, kChunkSize)));
        m_buffer_position = 0;
        if (result != Success) return result;
        if (m_buffer.empty()) return End_Of_File_Error;
    }
    byte = m_buffer[m_buffer_position++];
    return Success;
}

// Collects the bytes across the borders of the buffer. With 100 bytes buffered and 300 wanted, 100
// are copied, one comes through the refill in readByte, and the other 199 are copied from the new
// chunk if it holds them. The target grows only as bytes arrive, so a length beyond the end of the
// stream is not allocated in advance.
ZT_Result ZT_File::readBytes(std::size_t count, std::vector<uint8_t>& target) {
    target.clear();
    while (target.size() < count) {
        if (m_buffer_position == m_buffer.size()) {
            uint8_t byte = 0;
            const ZT_Result result = readByte(byte);
            if (result != Success) return result;
            target.push_back(byte);
            continue;
        }
        const std::size_t take =
            std::min(count - target.size(), m_buffer.size() - m_buffer_position);
        const auto from = m_buffer.begin() + static_cast<std::ptrdiff_t>(m_buffer_position);
        target.insert(target.end(), from, from + static_cast<std::ptrdiff_t>(take));
        m_buffer_position += take;
    }
    return Success;
}

ZT_Result ZT_File::readLength(uint32_t& length) {
    uint64_t value = 0;
    for (int i = 0; i < kLongestLength; ++i) {
        uint8_t byte = 0;
        const ZT_Result result = readByte(byte);
        if (result != Success) return result;
        // Five bytes carry up to 35 bits, hence the 64-bit sum; 0x80 0x01 gives 0 + (1 << 7) =
        // 128.
        value |= static_cast<uint64_t>(byte & kValueBits) << (kBitsPerByte * i);
        if ((byte & kMoreBit) != 0) continue;
        if (value > zt::kLargestObject) return Corrupt_File_Error;
        length = static_cast<uint32_t>(value);
        return Success;
    }
    return Corrupt_File_Error;
}

ZT_Result ZT_File::readHeader() {
    std::vector<uint8_t> header;
    const ZT_Result result = readBytes(zt::kHeaderSize, header);
    const bool isSigned = result == Success &&
                          std::equal(zt::kSignature.begin(), zt::kSignature.end(), header.begin());
    // Too short a stream counts as no DWF, like a wrong signature; other read failures keep their
    // own result.
    if (!isSigned)
        return fail(result == End_Of_File_Error || result == Success ? Not_A_DWF_File_Error
                                                                     : result);
    if (header.back() != zt::kVersion) return fail(Not_A_DWF_File_Error);
    // Set before the action runs: even if the action fails, the next step reads an object and not
    // a second header.
    m_header_read = true;
    ZT_DWF_Header object{header.back()};
    return m_actions.header(object, *this);
}

ZT_Result ZT_File::readObject() {
    uint8_t opcode = 0;
    ZT_Result result = readByte(opcode);
    uint32_t length = 0;
    if (result == Success) result = readLength(length);
    std::vector<uint8_t> payload;
    // The payload is taken whole before decoding, so bytes that decode leaves unread, or a kind it
    // does not know, do not shift the start of the next object.
    if (result == Success) result = readBytes(length, payload);
    if (result != Success) return fail(result);
    return decode(opcode, payload);
}

ZT_Result ZT_File::decode(uint8_t code, std::vector<uint8_t>& payload) {
    PayloadReader reader(payload);
    // Each kind decodes its object, and its action runs only when the payload held all of it.
    const auto deliver = [&](auto object, auto action) -> ZT_Result {
        // The object has been read by now, as arguments are evaluated before the body runs, so the
        // test covers its fields.
        if (reader.failed()) return fail(Corrupt_File_Error);
        return action(object, *this);
    };
    switch (static_cast<Opcode>(code)) {
        case Opcode::EndOfDwf:
            // Later steps return End_Of_DWF_Reached from here on, whatever the action answers.
            m_end_read = true;
            return deliver(ZT_End_Of_DWF{}, m_actions.end);
        case Opcode::Units:
            return deliver(readUnits(reader), m_actions.units);
        case Opcode::View:
            return deliver(ZT_View{readBox(reader)}, m_actions.view);
        case Opcode::NamedView: {
            ZT_Named_View view;
            view.m_name = ZT_String::from_bytes(reader.text());
            view.m_box = readBox(reader);
            return deliver(view, m_actions.namedView);
        }
        case Opcode::ColorMap: {
            ZT_Color_Map map = readColorMap(reader);
            // The map is in place before its action runs, and serves the ColorIndex objects that
            // follow. A colour already in the rendition keeps the RGB it was given.
            if (!reader.failed()) m_color_map = map;
            return deliver(map, m_actions.colorMap);
        }
        case Opcode::Layer:
            return deliver(readLayer(reader), m_actions.layer);
        case Opcode::Font: {
            const ZT_Font font = readFont(reader);
            if (!reader.failed()) takeFontSizes(m_rendition, font);
            return deliver(font, m_actions.font);
        }
        case Opcode::Text: {
            ZT_Text text;
            text.m_position = reader.point();
            text.m_string = reader.wideText();
            return deliver(text, m_actions.text);
        }
        case Opcode::Polyline:
        case Opcode::Polygon:
        case Opcode::Polytriangle:
        case Opcode::Polymarker: {
            const ZT_Logical_Points points = reader.points();
            // An object without points is refused, and so is a list that failed, which points
            // returns empty.
            if (points.empty()) reader.invalid();
            const int count = static_cast<int>(points.size());
            switch (static_cast<Opcode>(code)) {
                case Opcode::Polyline:
                    return deliver(ZT_Polyline(count, points.data(), false), m_actions.polyline);
                case Opcode::Polygon:
                    return deliver(ZT_Polygon(count, points.data(), false), m_actions.polygon);
                case Opcode::Polytriangle:
                    return deliver(ZT_Polytriangle(count, points.data(), false),
                                   m_actions.polytriangle);
                default:
                    return deliver(ZT_Polymarker(count, points.data(), false),
                                   m_actions.polymarker);
            }
        }
        case Opcode::Ellipse:
            return deliver(readEllipse(reader), m_actions.ellipse);
        case Opcode::Fill:
            return deliver(ZT_Fill{reader.fixed<uint8_t>() != 0}, m_actions.fill);
        case Opcode::Image:
            return deliver(readImage(reader), m_actions.image);
        case Opcode::Comment:
            return deliver(ZT_Comment{reader.text()}, m_actions.comment);
        case Opcode::ColorIndex: {
            const auto index = reader.fixed<int32_t>();
            if (index < 0) reader.invalid();
            if (reader.failed()) return fail(Corrupt_File_Error);
            // The RGB is looked up now, with the map in force, and the index is kept beside it for
            // entityColor.
            m_rendition.m_color = {m_color_map.color(index), index};
            return Success;
        }
        case Opcode::ColorRgb: {
            const uint32_t rgb = reader.fixed<uint32_t>() & 0xFFFFFF;
            if (reader.failed()) return fail(Corrupt_File_Error);
            // -1 says that no index belongs to the colour; ColorIndex refuses negative numbers, so
            // the two cannot be confused.
            m_rendition.m_color = {rgb, -1};
            return Success;
        }
        case Opcode::LineWeight: {
            const auto weight = reader.fixed<int32_t>();
            if (weight < 0 || reader.failed()) return fail(Corrupt_File_Error);
            m_rendition.m_line_weight.line_weight = weight;
            return Success;
        }
        case Opcode::Visibility: {
            const auto visible = reader.fixed<uint8_t>();
            if (reader.failed()) return fail(Corrupt_File_Error);
            m_rendition.m_visibility = visible != 0;
            return Success;
        }
        case Opcode::Url: {
            const std::string url = reader.text();
            if (reader.failed()) return fail(Corrupt_File_Error);
            // The URL holds for the objects after it until another Url object replaces it.
            m_rendition.m_url = ZT_String::from_bytes(url);
            return Success;
        }
        case Opcode::MarkerSymbol: {
            const auto symbol = reader.fixed<int32_t>();
            if (reader.failed()) return fail(Corrupt_File_Error);
            m_rendition.m_marker_symbol.symbol = symbol;
            return Success;
        }
    }
    // A kind that this reader does not know yet: a later version may add some.
    return Success;
}
