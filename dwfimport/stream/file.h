#pragma once

#include <cstdint>
#include <vector>

#include "dwfimport/stream/objects.h"

/// Reads a DWF stream object by object. It takes its bytes only through the read action that its
/// owner installs, and never seeks. Each decoded object goes to the action installed for its kind;
/// attribute objects (colour, line weight, visibility, URL, marker symbol, font) keep the
/// rendition current first.
///
///     ZT_File file;
///     file.set_stream_read_action(readFromMyStream);
///     file.set_polyline_action(onPolyline);
///     file.set_file_mode(ZT_File::File_Read);
///     if (file.open() != Success) ...;
///     while (file.process_next_object() == Success) {}
///
/// Every count and length is checked against the bytes of its object, and an object is buffered
/// only as far as the stream delivers it, so no stream makes the reader allocate without bound.
/// A stream that ends early answers End_Of_File_Error, and a damaged one Corrupt_File_Error;
/// both stay the answer from then on. After an action's failure, reading goes on with the next
/// object.
class ZT_File {
public:
    enum File_Mode { File_Inactive = 0, File_Read = 1 };

    using Stream_Open_Action = ZT_Result (*)(ZT_File& file);
    using Stream_Close_Action = ZT_Result (*)(ZT_File& file);
    /// Fills the buffer with up to `bytes_desired` bytes; fewer mean the end of the stream.
    using Stream_Read_Action = ZT_Result (*)(ZT_File& file, int bytes_desired, int& bytes_read,
                                             void* buffer);
    using Stream_Seek_Action = ZT_Result (*)(ZT_File& file, int distance, int& amount_seeked);
    template <class Object>
    using Action = ZT_Result (*)(Object& object, ZT_File& file);

    ZT_File();
    ~ZT_File();
    ZT_File(const ZT_File&) = delete;
    ZT_File& operator=(const ZT_File&) = delete;

    File_Mode file_mode() const { return m_mode; }
    ZT_Result set_file_mode(File_Mode mode);
    /// Opens the stream through the open action and starts again at its first byte. Answers
    /// Toolkit_Usage_Error unless the mode is File_Read.
    ZT_Result open();
    ZT_Result close();
    /// Decodes one object and answers what its action answers. The first call reads the header.
    ZT_Result process_next_object();

    void set_stream_open_action(Stream_Open_Action action) { m_stream_open = action; }
    void set_stream_close_action(Stream_Close_Action action) { m_stream_close = action; }
    void set_stream_read_action(Stream_Read_Action action) { m_stream_read = action; }
    void set_stream_seek_action(Stream_Seek_Action action) { m_stream_seek = action; }
    void set_stream_user_data(void* data) { m_user_data = data; }
    void* stream_user_data() const { return m_user_data; }

    void set_dwf_header_action(Action<ZT_DWF_Header> action) { m_actions.header = action; }
    void set_end_of_dwf_action(Action<ZT_End_Of_DWF> action) { m_actions.end = action; }
    void set_units_action(Action<ZT_Units> action) { m_actions.units = action; }
    void set_view_action(Action<ZT_View> action) { m_actions.view = action; }
    void set_named_view_action(Action<ZT_Named_View> action) { m_actions.namedView = action; }
    void set_color_map_action(Action<ZT_Color_Map> action) { m_actions.colorMap = action; }
    void set_layer_action(Action<ZT_Layer> action) { m_actions.layer = action; }
    void set_font_action(Action<ZT_Font> action) { m_actions.font = action; }
    void set_text_action(Action<ZT_Text> action) { m_actions.text = action; }
    void set_polyline_action(Action<ZT_Polyline> action) { m_actions.polyline = action; }
    void set_polygon_action(Action<ZT_Polygon> action) { m_actions.polygon = action; }
    void set_polytriangle_action(Action<ZT_Polytriangle> action) {
        m_actions.polytriangle = action;
    }
    void set_polymarker_action(Action<ZT_Polymarker> action) { m_actions.polymarker = action; }
    void set_ellipse_action(Action<ZT_Ellipse> action) { m_actions.ellipse = action; }
    void set_fill_action(Action<ZT_Fill> action) { m_actions.fill = action; }
    void set_image_action(Action<ZT_Image> action) { m_actions.image = action; }
    void set_comment_action(Action<ZT_Comment> action) { m_actions.comment = action; }

    /// The attributes that apply to the next object.
    const ZT_Rendition& rendition() const { return m_rendition; }
    ZT_Rendition& rendition() { return m_rendition; }
    /// The colour map that index colours refer to; the toolkit's own action keeps it.
    const ZT_Color_Map& color_map() const { return m_color_map; }
    ZT_Color_Map& color_map() { return m_color_map; }
    /// The texts of the comments that the toolkit's own comment action kept.
    const std::vector<std::string>& comments() const { return m_comments; }
    std::vector<std::string>& comments() { return m_comments; }

private:
    struct Actions {
        Action<ZT_DWF_Header> header;
        Action<ZT_End_Of_DWF> end;
        Action<ZT_Units> units;
        Action<ZT_View> view;
        Action<ZT_Named_View> namedView;
        Action<ZT_Color_Map> colorMap;
        Action<ZT_Layer> layer;
        Action<ZT_Font> font;
        Action<ZT_Text> text;
        Action<ZT_Polyline> polyline;
        Action<ZT_Polygon> polygon;
        Action<ZT_Polytriangle> polytriangle;
        Action<ZT_Polymarker> polymarker;
        Action<ZT_Ellipse> ellipse;
        Action<ZT_Fill> fill;
        Action<ZT_Image> image;
        Action<ZT_Comment> comment;
    };

    ZT_Result readHeader();
    ZT_Result readObject();
    /// Exactly `count` bytes into `target`, or End_Of_File_Error.
    ZT_Result readBytes(std::size_t count, std::vector<uint8_t>& target);
    ZT_Result readByte(uint8_t& byte);
    ZT_Result readLength(uint32_t& length);
    ZT_Result decode(uint8_t opcode, std::vector<uint8_t>& payload);
    /// Keeps an error of the stream as the answer to every later call.
    ZT_Result fail(ZT_Result result);

    File_Mode m_mode = File_Inactive;
    bool m_open = false;
    bool m_header_read = false;
    bool m_end_read = false;
    ZT_Result m_error = Success;
    Stream_Open_Action m_stream_open = nullptr;
    Stream_Close_Action m_stream_close = nullptr;
    Stream_Read_Action m_stream_read = nullptr;
    Stream_Seek_Action m_stream_seek = nullptr;
    void* m_user_data = nullptr;
    Actions m_actions;
    ZT_Rendition m_rendition;
    ZT_Color_Map m_color_map;
    std::vector<std::string> m_comments;
    std::vector<uint8_t> m_buffer;
    std::size_t m_buffer_position = 0;
};
