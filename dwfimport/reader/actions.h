#pragma once

// The translation of each kind of DWF object into records and entities.

#include <cstdint>
#include <string>

#include "dwfimport/stream/file.h"

class VecloadReader;

/// The actions that the reader installs in its toolkit file. Each answers Success, or
/// User_Failure after storing its status by the first-failure rule.
struct VecloadActions {
    static void install(ZT_File& file);

    static ZT_Result headerAction(ZT_DWF_Header& header, ZT_File& file);
    static ZT_Result endOfDwfAction(ZT_End_Of_DWF& end, ZT_File& file);
    static ZT_Result unitsAction(ZT_Units& units, ZT_File& file);
    static ZT_Result viewAction(ZT_View& view, ZT_File& file);
    static ZT_Result namedViewAction(ZT_Named_View& view, ZT_File& file);
    static ZT_Result colorMapAction(ZT_Color_Map& map, ZT_File& file);
    static ZT_Result layerAction(ZT_Layer& layer, ZT_File& file);
    static ZT_Result fontAction(ZT_Font& font, ZT_File& file);
    static ZT_Result textAction(ZT_Text& text, ZT_File& file);
    static ZT_Result polylineAction(ZT_Polyline& polyline, ZT_File& file);
    static ZT_Result polygonAction(ZT_Polygon& polygon, ZT_File& file);
    static ZT_Result polytriangleAction(ZT_Polytriangle& strip, ZT_File& file);
    static ZT_Result polymarkerAction(ZT_Polymarker& markers, ZT_File& file);
    static ZT_Result ellipseAction(ZT_Ellipse& ellipse, ZT_File& file);
    static ZT_Result fillAction(ZT_Fill& fill, ZT_File& file);
    static ZT_Result imageAction(ZT_Image& image, ZT_File& file);
    static ZT_Result ignoreAction(ZT_Comment& comment, ZT_File& file);
};

/// The 8-bit text of 16-bit characters, up to a zero, `count` characters or `limit` bytes: a
/// character above 255 becomes "\U+XXXX", or "?" where that would pass the limit.
std::string toEscapedText(const char16_t* characters, std::size_t count, std::size_t limit);
