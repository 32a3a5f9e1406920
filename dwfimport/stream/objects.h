#pragma once

// The objects that the DWF stream toolkit decodes, one class for each kind, and the rendition that
// its attribute objects keep current.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "dwfimport/stream/types.h"

/// The signature at the start of a DWF.
struct ZT_DWF_Header {
    int m_version = 0;
};

/// The last object of a DWF.
struct ZT_End_Of_DWF {};

/// How logical points become points of the application.
class ZT_Units {
public:
    /// The application's point of a logical point.
    ZT_Point_3D transform(const ZT_Logical_Point& point) const;
    /// The matrix of `transform`, for row vectors.
    const ZT_Matrix& dwf_to_application_adjoint_transform() const { return m_dwf_to_application; }
    void set_dwf_to_application_adjoint_transform(const ZT_Matrix& matrix) {
        m_dwf_to_application = matrix;
    }
    /// The name of the application's unit, such as "mm".
    const ZT_String& units() const { return m_units; }
    void set_units(ZT_String units) { m_units = std::move(units); }

private:
    ZT_Matrix m_dwf_to_application;
    ZT_String m_units;
};

struct ZT_Logical_Box {
    ZT_Logical_Point m_min;
    ZT_Logical_Point m_max;
};

/// The part of the logical space that the DWF shows at first.
struct ZT_View {
    ZT_Logical_Box m_box;
};

struct ZT_Named_View {
    ZT_String m_name;
    ZT_Logical_Box m_box;
};

/// Colours in RGB words (red in bits 16-23); an index colour is a position in the current map.
class ZT_Color_Map {
public:
    /// The most colours that a map holds.
    static constexpr int kLargestSize = 256;

    ZT_Color_Map() = default;
    explicit ZT_Color_Map(std::vector<uint32_t> colors) : m_colors(std::move(colors)) {}

    int size() const { return static_cast<int>(m_colors.size()); }
    /// Black for a position beyond the map.
    uint32_t color(int index) const;
    const std::vector<uint32_t>& colors() const { return m_colors; }

private:
    std::vector<uint32_t> m_colors;
};

/// A layer object defines a layer when it has a name, and makes it current; without a name it
/// makes the layer of that number current again.
struct ZT_Layer {
    int32_t m_layer_num = 0;
    bool m_has_name = false;
    ZT_String m_layer_name;
    bool m_visibility = true;
};

/// The font of the texts that follow. Its sizes and angles also become the rendition's.
struct ZT_Font {
    bool m_has_wide_name = false;
    ZT_String m_wide_name;  ///< the typeface in 16-bit characters, which is preferred
    bool m_has_name = false;
    std::string m_name;             ///< the typeface in 8-bit characters
    int32_t m_height = 0;           ///< in logical units
    uint16_t m_rotation = 0;        ///< in 65536ths of a half turn
    uint16_t m_width_scale = 1024;  ///< 1024 is the design width
    uint16_t m_oblique = 0;         ///< in 65536ths of a half turn
    int8_t m_bold = 0;
    int8_t m_italic = 0;
    uint8_t m_charset = 0;
    uint8_t m_pitch = 0;
    uint8_t m_family = 0;
};

struct ZT_Text {
    ZT_Logical_Point m_position;
    ZT_String m_string;
};

/// Points that the set either owns (a copy) or borrows from its maker.
class ZT_Point_Set {
public:
    ZT_Point_Set() = default;
    ZT_Point_Set(int count, const ZT_Logical_Point* points, bool copy);
    ZT_Point_Set(const ZT_Point_Set& other);
    ZT_Point_Set& operator=(const ZT_Point_Set& other);

    int count() const { return static_cast<int>(m_points.size()); }
    const ZT_Logical_Point* points() const { return m_points.data(); }
    bool is_copy() const { return m_copy; }

private:
    void take(std::span<const ZT_Logical_Point> points, bool copy);

    std::vector<ZT_Logical_Point> m_owned;
    std::span<const ZT_Logical_Point> m_points;
    bool m_copy = true;
};

/// Straight strokes from point to point.
class ZT_Polyline : public ZT_Point_Set {
public:
    using ZT_Point_Set::ZT_Point_Set;
};

/// An outline whose last point repeats its first.
class ZT_Polygon : public ZT_Point_Set {
public:
    using ZT_Point_Set::ZT_Point_Set;
};

/// A strip of filled triangles: each point makes a triangle with the two before it.
class ZT_Polytriangle : public ZT_Point_Set {
public:
    using ZT_Point_Set::ZT_Point_Set;
};

/// A marker of the current symbol at each point.
class ZT_Polymarker : public ZT_Point_Set {
public:
    using ZT_Point_Set::ZT_Point_Set;
};

/// An ellipse or an arc of one, counter-clockwise from start to end.
struct ZT_Ellipse {
    ZT_Logical_Point m_position;
    int32_t m_major = 0;
    int32_t m_minor = 0;
    uint16_t m_tilt = 0;   ///< of the major axis, in 65536ths of a half turn
    uint16_t m_start = 0;  ///< in 65536ths of a full turn
    uint32_t m_end = 65536;
};

/// Whether the figures that follow are filled.
struct ZT_Fill {
    bool m_fill = false;
};

/// Pixels that the DWF carries, placed between two logical corners.
class ZT_Image {
public:
    enum Image_Kind : uint8_t {
        Bitonal = 2,     ///< one bit a pixel, the highest bit first; 1 is the foreground
        Group_3X = 3,    ///< bitonal rows as runs
        Mapped = 4,      ///< a byte a pixel: a position in the DWF's colour map
        Mapped_Own = 5,  ///< a byte a pixel: a position in the image's own colour map
        RGB = 6,         ///< blue, green, red
        RGBA = 7,        ///< blue, green, red, alpha
        JPEG = 8,        ///< a JPEG stream
    };

    uint16_t columns() const { return m_columns; }
    uint16_t rows() const { return m_rows; }
    uint8_t kind() const { return m_kind; }
    /// Null when the image has no colour map of its own.
    const ZT_Color_Map* color_map() const { return m_has_color_map ? &m_color_map : nullptr; }
    uint32_t data_size() const { return static_cast<uint32_t>(m_data.size()); }
    const uint8_t* data() const { return m_data.data(); }
    const ZT_Logical_Point& min_corner() const { return m_min_corner; }
    const ZT_Logical_Point& max_corner() const { return m_max_corner; }

    /// How many bytes a row of the kind holds; 0 for the kinds of no fixed size.
    static uint32_t row_length(uint8_t kind, uint16_t columns);

    /// Turns a bitonal image into runs. Answers Toolkit_Usage_Error for another kind, and
    /// Corrupt_File_Error when the data are short.
    ZT_Result convert_bitonal_to_group_3X();
    /// Turns runs into a byte a pixel with a colour map of their own (background, foreground).
    ZT_Result convert_group_3X_to_mapped();

    void set(uint16_t columns, uint16_t rows, uint8_t kind, std::vector<uint8_t> data);
    void set_color_map(ZT_Color_Map map);
    void set_corners(const ZT_Logical_Point& min, const ZT_Logical_Point& max);

private:
    uint16_t m_columns = 0;
    uint16_t m_rows = 0;
    uint8_t m_kind = 0;
    bool m_has_color_map = false;
    ZT_Color_Map m_color_map;
    std::vector<uint8_t> m_data;
    ZT_Logical_Point m_min_corner;
    ZT_Logical_Point m_max_corner;
};

/// Text for people, which the drawing ignores.
struct ZT_Comment {
    std::string m_text;
};

struct ZT_Line_Weight {
    int32_t line_weight = 0;  ///< in logical units
};

struct ZT_Marker_Symbol {
    int32_t symbol = 0;
};

/// The attributes that apply to what is drawn next.
struct ZT_Rendition {
    ZT_Color m_color;
    bool m_visibility = true;
    ZT_String m_url;
    ZT_Line_Weight m_line_weight;
    ZT_Marker_Symbol m_marker_symbol;
    ZT_Font m_font;
};
