#pragma once

#include <array>

#include "graphics/core/appearance/color.h"
#include "graphics/core/appearance/image.h"
#include "graphics/core/math/point_sets.h"
#include "graphics/core/math/value_types.h"

class VL_Renderer_Data;
class VL_Rendition;

/// A routine of any action, as a table stores it. It is cast back before it is called.
using VL_Any_Routine = void (*)();

/// The routine of an action that does nothing. It fits every index.
void VD_No_Action();

/// The index of an action, together with the arguments that its routine takes after the renderer.
template <class... Arguments>
struct VL_Action_Key {
    using Routine = void (*)(const VL_Renderer_Data*, Arguments...);

    static VL_Any_Routine erase(Routine routine) {
        return reinterpret_cast<VL_Any_Routine>(routine);
    }
    static void invoke(VL_Any_Routine routine, const VL_Renderer_Data* renderer,
                       Arguments... arguments) {
        if (routine != VD_No_Action) reinterpret_cast<Routine>(routine)(renderer, arguments...);
    }
    constexpr operator int() const { return index; }

    int index;
};

/// The actions. Most come in four forms: 2D and 2DI take float and integer device points and clip
/// them; DC and DCI take points that lie inside the hard clip. A null colour pointer means the
/// rendition's front colour.
namespace VL_Action_Index {

inline constexpr int action_count = 89;

template <class... Arguments>
using Drawing = VL_Action_Key<const VL_Rendition*, Arguments...>;
/// count, points
template <class Point>
using Plain = Drawing<int, const Point*>;
/// count, points, colours (one for each point; a polygon has one in all)
template <class Point>
using Colored = Drawing<int, const Point*, const VL_RGB32*>;
/// count, points, colours (one for each primitive), whether the first colour serves for all
template <class Point>
using Colorized = Drawing<int, const Point*, const VL_RGB32*, bool>;
/// count, points, and for each point a colour, a parameter, a w and a normal
template <class Point>
using Textured = Drawing<int, const Point*, const VL_RGB32*, const VL_Parameter*, const float*,
                         const VL_Vector*>;
/// centre, radii, start angle, end angle, colour
template <class Point>
using Ellipse = Drawing<const Point*, const Point*, double, double, const VL_RGB32*>;
/// point, colour
template <class Point>
using Dot = Drawing<const Point*, const VL_RGB32*>;
/// top-left pixel, image
template <class Point>
using Image = Drawing<const Point*, const VL_Shared_Image*>;
/// start, end, stride, pixels
template <class Point, class Pixel>
using Rows = Drawing<const Point*, const Point*, int, const Pixel*>;
/// start, end, format, result
template <class Point>
using Read = Drawing<const Point*, const Point*, const VL_Image_Format*, VL_Shared_Image*>;

inline constexpr Drawing<const VL_Tristrip*> draw_3d_tristrip{0};
inline constexpr Drawing<const VL_Linestrip*> draw_3d_linestrip{1};
inline constexpr Drawing<const VL_Markerstrip*> draw_3d_markerstrip{2};
inline constexpr Drawing<const VL_Polytriangle*> draw_3d_polytriangle{3};
inline constexpr Drawing<const VL_Polyline*> draw_3d_polyline{4};
inline constexpr Drawing<const VL_Polymarker*> draw_3d_polymarker{5};
inline constexpr Drawing<const VL_Polygon*> draw_3d_polygon{6};

inline constexpr Plain<VL_Point> draw_2d_polytriangle{7};
inline constexpr Plain<VL_Point> draw_dc_polytriangle{8};
inline constexpr Plain<VL_DCI_Point> draw_2di_polytriangle{9};
inline constexpr Plain<VL_DCI_Point> draw_dci_polytriangle{10};

inline constexpr Colorized<VL_Point> draw_2d_colorized_polytriangle{11};
inline constexpr Colorized<VL_Point> draw_dc_colorized_polytriangle{12};
inline constexpr Colorized<VL_DCI_Point> draw_2di_colorized_polytriangle{13};
inline constexpr Colorized<VL_DCI_Point> draw_dci_colorized_polytriangle{14};

inline constexpr Colored<VL_Point> draw_2d_gouraud_polytriangle{15};
inline constexpr Colored<VL_Point> draw_dc_gouraud_polytriangle{16};
inline constexpr Colored<VL_DCI_Point> draw_2di_gouraud_polytriangle{17};
inline constexpr Colored<VL_DCI_Point> draw_dci_gouraud_polytriangle{18};

inline constexpr Textured<VL_Point> draw_2d_textured_polytriangle{19};
inline constexpr Textured<VL_Point> draw_dc_textured_polytriangle{20};
inline constexpr Textured<VL_DCI_Point> draw_2di_textured_polytriangle{21};
inline constexpr Textured<VL_DCI_Point> draw_dci_textured_polytriangle{22};

inline constexpr Plain<VL_Point> draw_2d_polyline{23};
inline constexpr Plain<VL_Point> draw_dc_polyline{24};
inline constexpr Plain<VL_DCI_Point> draw_2di_polyline{25};
inline constexpr Plain<VL_DCI_Point> draw_dci_polyline{26};

inline constexpr Colorized<VL_Point> draw_2d_colorized_polyline{27};
inline constexpr Colorized<VL_Point> draw_dc_colorized_polyline{28};
inline constexpr Colorized<VL_DCI_Point> draw_2di_colorized_polyline{29};
inline constexpr Colorized<VL_DCI_Point> draw_dci_colorized_polyline{30};

inline constexpr Colored<VL_Point> draw_2d_gouraud_polyline{31};
inline constexpr Colored<VL_Point> draw_dc_gouraud_polyline{32};
inline constexpr Colored<VL_DCI_Point> draw_2di_gouraud_polyline{33};
inline constexpr Colored<VL_DCI_Point> draw_dci_gouraud_polyline{34};

inline constexpr Drawing<> spare_35{35};
inline constexpr Drawing<> spare_36{36};
inline constexpr Drawing<> spare_37{37};
inline constexpr Drawing<> spare_38{38};

inline constexpr Plain<VL_Point> draw_2d_polymarker{39};
inline constexpr Plain<VL_Point> draw_dc_polymarker{40};
inline constexpr Plain<VL_DCI_Point> draw_2di_polymarker{41};
inline constexpr Plain<VL_DCI_Point> draw_dci_polymarker{42};

inline constexpr Colorized<VL_Point> draw_2d_colorized_polymarker{43};
inline constexpr Colorized<VL_Point> draw_dc_colorized_polymarker{44};
inline constexpr Colorized<VL_DCI_Point> draw_2di_colorized_polymarker{45};
inline constexpr Colorized<VL_DCI_Point> draw_dci_colorized_polymarker{46};

inline constexpr Drawing<> spare_47{47};
inline constexpr Drawing<> spare_48{48};
inline constexpr Drawing<> spare_49{49};
inline constexpr Drawing<> spare_50{50};

inline constexpr Colored<VL_Point> draw_2d_polygon{51};
inline constexpr Colored<VL_Point> draw_dc_polygon{52};
inline constexpr Colored<VL_DCI_Point> draw_2di_polygon{53};
inline constexpr Colored<VL_DCI_Point> draw_dci_polygon{54};

inline constexpr Ellipse<VL_Point> draw_2d_ellipse{55};
inline constexpr Ellipse<VL_Point> draw_dc_ellipse{56};
inline constexpr Ellipse<VL_DCI_Point> draw_2di_ellipse{57};
inline constexpr Ellipse<VL_DCI_Point> draw_dci_ellipse{58};

inline constexpr Ellipse<VL_Point> draw_2d_elliptical_arc{59};
inline constexpr Ellipse<VL_Point> draw_dc_elliptical_arc{60};
inline constexpr Ellipse<VL_DCI_Point> draw_2di_elliptical_arc{61};
inline constexpr Ellipse<VL_DCI_Point> draw_dci_elliptical_arc{62};

inline constexpr Dot<VL_Point> draw_2d_dot{63};
inline constexpr Dot<VL_Point> draw_dc_dot{64};
inline constexpr Dot<VL_DCI_Point> draw_2di_dot{65};
inline constexpr Dot<VL_DCI_Point> draw_dci_dot{66};

inline constexpr Image<VL_Point> draw_2d_image{67};
inline constexpr Image<VL_Point> draw_dc_image{68};
inline constexpr Image<VL_DCI_Point> draw_2di_image{69};
inline constexpr Image<VL_DCI_Point> draw_dci_image{70};

inline constexpr Rows<VL_Point, unsigned char> draw_dc_bitonal_image{71};
inline constexpr Rows<VL_DCI_Point, unsigned char> draw_dci_bitonal_image{72};
inline constexpr Rows<VL_Point, unsigned char> draw_dc_index8_image{73};
inline constexpr Rows<VL_DCI_Point, unsigned char> draw_dci_index8_image{74};
inline constexpr Rows<VL_Point, VL_RGB32> draw_dc_rgb32_image{75};
inline constexpr Rows<VL_DCI_Point, VL_RGB32> draw_dci_rgb32_image{76};

// Rows of the 16-bit (77, 78) and 32-bit (79, 80) formats, which the core does not interpret.
inline constexpr Rows<VL_Point, void> spare_77{77};
inline constexpr Rows<VL_DCI_Point, void> spare_78{78};
inline constexpr Rows<VL_Point, void> spare_79{79};
inline constexpr Rows<VL_DCI_Point, void> spare_80{80};

inline constexpr Read<VL_Point> read_dc_color_image{81};
inline constexpr Read<VL_DCI_Point> read_dci_color_image{82};
inline constexpr Read<VL_Point> read_dc_depth_image{83};
inline constexpr Read<VL_DCI_Point> read_dci_depth_image{84};

inline constexpr Drawing<> clear_drawing_buffer{85};
inline constexpr Drawing<> clear_z_buffer{86};
/// width, height, format, result
inline constexpr VL_Action_Key<int, int, const VL_Image_Format*, VL_Shared_Image*>
    create_frame_buffer{87};
/// upper-left corner, lower-right corner, image, x and y of the shown area in the image
inline constexpr VL_Action_Key<const VL_Point*, const VL_Point*, const VL_Shared_Image*, int, int>
    display_frame_buffer{88};

}  // namespace VL_Action_Index

enum class VL_Action_State : int {
    none = 0,       ///< cleared: the next establish takes the entry from below
    own = 1,        ///< installed by this renderer
    inherited = 2,  ///< copied from the renderer below
};

/// One entry of a renderer's action table.
struct VL_Action {
    /// A null routine only marks the entry as `none`.
    void set(const VL_Renderer_Data* owner, VL_Any_Routine new_routine);
    void clear() { *this = {}; }

    /// The renderer that installed the routine, and with which it is called.
    const VL_Renderer_Data* renderer = nullptr;
    VL_Any_Routine routine = nullptr;
    VL_Action_State state = VL_Action_State::none;
};

/// A routine for every action; VD_No_Action where none was set.
class VL_Routine_Table {
public:
    VL_Routine_Table() { m_routines.fill(VD_No_Action); }

    template <class Key>
    void set(Key key, typename Key::Routine routine) {
        m_routines[key.index] = Key::erase(routine);
    }
    VL_Any_Routine operator[](int index) const { return m_routines[index]; }

private:
    std::array<VL_Any_Routine, VL_Action_Index::action_count> m_routines;
};

/// The routines with which every physical renderer starts. The pipeline defines this function.
const VL_Routine_Table& VD_Standard_Routines();
