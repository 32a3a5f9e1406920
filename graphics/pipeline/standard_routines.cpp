/*
 * Builds one table from the routines of eleven pipeline levels, entered one after another, and
 * hands the same read-only table to whoever asks.
 */
#include "graphics/pipeline/standard_routines.h"

namespace {

/// The spare actions and the two DCI read-backs have no routine.
VL_Routine_Table make_standard_routines() {
    VL_Routine_Table table;
    VD_Enter_3D_Line_Routines(table);
    VD_Enter_3D_Triangle_Routines(table);
    VD_Enter_2D_Line_Routines(table);
    VD_Enter_2D_Triangle_Routines(table);
    VD_Enter_Shape_Routines(table);
    VD_Enter_Marker_Routines(table);
    VD_Enter_Polyline_Routines(table);
    VD_Enter_Polytriangle_Routines(table);
    VD_Enter_Textured_Routines(table);
    VD_Enter_Image_Routines(table);
    VD_Enter_Frame_Buffer_Routines(table);
    return table;
}

}  // namespace

const VL_Routine_Table& VD_Standard_Routines() {
    // Built during the first call, once even if several threads arrive together; later calls
    // return it unchanged.
    static const VL_Routine_Table table = make_standard_routines();
    return table;
}
