#pragma once

// One segment, or one rectangle, as spans. The lines take two points that lie in the hard clip, and
// leave out one end. A line that is wide or dashed goes to the standard polyline routines.

#include "graphics/core/render/rendition.h"

inline bool VD_Is_Thin_And_Solid(const VL_Rendition* rendition) {
    return rendition->line().line_pattern == VL_Line_Patterns::solid &&
           rendition->line().weight <= 1;
}

void VD_Span_DCI_Line(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                      const VL_DCI_Point* points);
void VD_Span_DC_Line(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                     const VL_Point* points);

/// In one colour.
void VD_Span_DCI_Colorized_Line(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                                const VL_DCI_Point* points, const VL_RGB32* color);
void VD_Span_DC_Colorized_Line(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                               const VL_Point* points, const VL_RGB32* color);

/// With a colour for each end.
void VD_Span_DCI_Gouraud_Line(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                              const VL_DCI_Point* points, const VL_RGB32* colors);
void VD_Span_DC_Gouraud_Line(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                             const VL_Point* points, const VL_RGB32* colors);

/// At the farthest depth, and cut by the hard clip. Only `right` is exclusive.
void VD_Span_DC_Rectangle(const VL_Renderer_Data* renderer, const VL_Rendition* rendition, int left,
                          int right, int bottom, int top);
