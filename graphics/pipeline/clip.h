#pragma once

#include <cstdint>

#include "graphics/core/math/value_types.h"

class VL_Rendition;

/// Where a point lies: 0 inside the window or on its edge, else bits of VL_Clip_Bits.
using VL_Clip_Code = std::int16_t;

struct VL_Clip_Bits {
    static constexpr VL_Clip_Code left = 1;
    static constexpr VL_Clip_Code above = 2;
    static constexpr VL_Clip_Code right = 4;
    static constexpr VL_Clip_Code below = 8;
    /// w is not above the camera's limit, and the point was left undivided. Set alone.
    static constexpr VL_Clip_Code behind = 16;
    /// A coordinate is infinite or not a number: drop what touches the point. Set alone.
    static constexpr VL_Clip_Code not_finite = 32;
};

/// The hard clip with each edge moved by the fudge.
VL_Float_Rectangle VD_Clip_Window(const VL_Int_Rectangle& hard_clip,
                                  const VL_Float_Rectangle& fudge);

// These write one code for each point, and answer a summary:
//   n > 0  that many points are inside
//   0      nothing is visible: all points share an outside bit, or there are none
//   -1     no point is inside, but something between them may be

/// Carries object points to the device. `w` may be null. With null `codes` it only transforms, and
/// answers 0.
int VD_Transform_And_Clip(const VL_Rendition* rendition, const VL_Float_Rectangle& fudge, int count,
                          const VL_Point* in, VL_Point* out, float* w, VL_Clip_Code* codes);
int VD_Transform_And_Clip(const VL_Rendition* rendition, const VL_Float_Rectangle& fudge, int count,
                          const VL_Point_D* in, VL_Point* out, float* w, VL_Clip_Code* codes);

int VD_Clip(const VL_Int_Rectangle& hard_clip, const VL_Float_Rectangle& fudge, int count,
            const VL_Point* points, VL_Clip_Code* codes);

/// Sets only the four edge bits.
int VD_Int_Clip(const VL_Int_Rectangle& hard_clip, int count, const VL_DCI_Point* points,
                VL_Clip_Code* codes);
