#pragma once

// Rows of pixels to and from a surface. `start` is the top-left pixel and `end` the bottom-right
// one. A stride is in bytes, and 0 means that the rows have no gap. Rows are drawn within the
// surface's clip.

#include "graphics/driver/gdi/context_state.h"

/// The leftmost pixel of a byte is its low bit, and a set bit is white.
void VD_GDI_Draw_DCI_Bitonal_Image(GDI_Context_State& gdi, const VL_DCI_Point* start,
                                   const VL_DCI_Point* end, int stride, const unsigned char* bits);
void VD_GDI_Draw_DCI_Index8_Image(GDI_Context_State& gdi, const VL_DCI_Point* start,
                                  const VL_DCI_Point* end, int stride,
                                  const unsigned char* indices);
void VD_GDI_Draw_DCI_RGB32_Image(GDI_Context_State& gdi, const VL_DCI_Point* start,
                                 const VL_DCI_Point* end, int stride, const VL_RGB32* pixels);

/// Gives no image for a format that is not the renderer's own, or a surface that keeps no pixels.
void VD_GDI_Read_DCI_Color_Image(GDI_Context_State& gdi, const VL_DCI_Point* start,
                                 const VL_DCI_Point* end, const VL_Image_Format* format,
                                 VL_Shared_Image* image);
