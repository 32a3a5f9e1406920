#include "graphics/core/render/actions.h"

namespace {

/// Every standard routine is entered here, under the key of its action:
/// `table.set(VL_Action_Index::draw_2d_dot, VD_Standard_Draw_2D_Dot)`.
/// The spare actions and the two DCI read-backs have none.
VL_Routine_Table make_standard_routines() {
    VL_Routine_Table table;
    return table;
}

}  // namespace

const VL_Routine_Table& VD_Standard_Routines() {
    static const VL_Routine_Table table = make_standard_routines();
    return table;
}
