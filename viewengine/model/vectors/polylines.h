#pragma once

#include <span>
#include <vector>

#include "viewengine/model/vectors/vec_list.h"

namespace tarvos {

using Vertices = std::vector<const DwgVertex*>;

/// The vertices that are drawn: neither face records nor the frame of a spline.
Vertices drawnVertices(const DwgPlineBuffer& buffer);

/// Appends what dwgPlineVec gives. Straight wide segments are left out once the list has come
/// near `room` records.
void appendPolyline(VecList& list, const DwgPlineBuffer& buffer, const DwgLtype* ltype,
                    std::size_t room = SIZE_MAX);

// Its kinds.

void appendMesh(VecList& list, const DwgPolyline& mesh, const Vertices& vertices);
void appendPolyface(VecList& list, const DwgPlineBuffer& buffer);
void appendWidePolyline(VecList& list, const DwgPlineBuffer& buffer, const Vertices& vertices,
                        const DwgLtype* ltype, std::size_t room);

}  // namespace tarvos
