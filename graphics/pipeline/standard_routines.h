#pragma once

// The standard routine of each action: see VL_Action_Index for the arguments. Each reduces its
// primitive to simpler actions, which it calls through the renderer's table, down to rows of
// pixels.

#include <type_traits>

#include "graphics/core/render/rendition.h"

/// The function type of an action's routine.
template <const auto& Key>
using VL_Routine_Of = std::remove_pointer_t<typename std::remove_cvref_t<decltype(Key)>::Routine>;

/// Enters each routine of one level of the pipeline in the table.
void VD_Enter_3D_Line_Routines(VL_Routine_Table& table);
void VD_Enter_3D_Triangle_Routines(VL_Routine_Table& table);
void VD_Enter_2D_Line_Routines(VL_Routine_Table& table);
void VD_Enter_2D_Triangle_Routines(VL_Routine_Table& table);
void VD_Enter_Shape_Routines(VL_Routine_Table& table);
void VD_Enter_Marker_Routines(VL_Routine_Table& table);
void VD_Enter_Polyline_Routines(VL_Routine_Table& table);
void VD_Enter_Polytriangle_Routines(VL_Routine_Table& table);
void VD_Enter_Textured_Routines(VL_Routine_Table& table);
void VD_Enter_Image_Routines(VL_Routine_Table& table);
void VD_Enter_Frame_Buffer_Routines(VL_Routine_Table& table);

/// Runs an action's standard routine, whatever the renderer has installed for it.
template <class... Arguments>
void VD_Call_Standard(VL_Action_Key<Arguments...> key, const VL_Renderer_Data* renderer,
                      std::type_identity_t<Arguments>... arguments) {
    key.invoke(VD_Standard_Routines()[key], renderer, arguments...);
}

/// These two read nothing, and leave the image empty. A device may install them.
VL_Routine_Of<VL_Action_Index::read_dci_color_image> VD_Standard_Read_DCI_Color_Image;
VL_Routine_Of<VL_Action_Index::read_dci_depth_image> VD_Standard_Read_DCI_Depth_Image;
