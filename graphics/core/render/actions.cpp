/*
 * Defines the routine that does nothing and how an action entry is set.
 */
#include "graphics/core/render/actions.h"

void VD_No_Action() {}

void VL_Action::set(const VL_Renderer_Data* owner, VL_Any_Routine new_routine) {
    if (new_routine) {
        *this = {owner, new_routine, VL_Action_State::own};
    } else {
        // The old renderer and routine stay in the entry.
        state = VL_Action_State::none;
    }
}
