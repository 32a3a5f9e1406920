#pragma once

#include <cstdint>
#include <vector>

#include "dwfimport/stream/objects.h"

/// Writes a DWF stream into memory, object by object, in the encoding that ZT_File reads. It
/// starts with the header; end_of_dwf ends it. The writer checks nothing: it writes what it is
/// given, also what a reader must refuse, so that tests can make damaged streams too.
class ZT_Writer {
public:
    ZT_Writer();

    void units(const ZT_Units& units);
    void view(const ZT_View& view);
    void named_view(const ZT_Named_View& view);
    void color_map(const ZT_Color_Map& map);
    void layer(const ZT_Layer& layer);
    void font(const ZT_Font& font);
    void text(const ZT_Text& text);
    void polyline(const ZT_Point_Set& points);
    void polygon(const ZT_Point_Set& points);
    void polytriangle(const ZT_Point_Set& points);
    void polymarker(const ZT_Point_Set& points);
    void ellipse(const ZT_Ellipse& ellipse);
    void fill(const ZT_Fill& fill);
    void image(const ZT_Image& image);
    void comment(const ZT_Comment& comment);
    void color_index(int32_t index);
    void color_rgb(uint32_t rgb);
    void line_weight(int32_t weight);
    void visibility(bool visible);
    void url(const std::string& url);
    void marker_symbol(int32_t symbol);
    void end_of_dwf();

    const std::vector<uint8_t>& bytes() const { return m_bytes; }
    /// Where each object ends, the header first: the places where a stream can be cut between
    /// two objects.
    const std::vector<std::size_t>& object_ends() const { return m_object_ends; }

private:
    template <class Fill>
    void object(uint8_t opcode, Fill fill);

    std::vector<uint8_t> m_bytes;
    std::vector<std::size_t> m_object_ends;
};
