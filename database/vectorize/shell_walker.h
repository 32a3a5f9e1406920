#pragma once

#include "database/include/world_draw.h"
#include "database/vectorize/tessellation.h"

enum KxGiShellMode {
    kShellPolygons = 2,
    kShellFacesWithEdges = 3,
    kShellFacesWithNormals = 4,
    kShellNothing = 5,
};

/// Takes the corners of a triangle or a quadrilateral.
using KxGiSmallFaceSink = std::function<void(std::span<const KxGePoint3d> corners)>;

/// Hands on the visible faces of a shell. Those with holes or more than four corners go as
/// triangles to `triangles`. The others go to the host's display, but in kShellPolygons without
/// traits to `smallFaces`. Traits, if given, take the attributes of each face; unless they fill,
/// only the edges are displayed.
void kxgiWalkShellFaces(const KxGiShell& shell, KxGiShellMode mode, KxGiSubEntityTraits* traits,
                        const KxGiTriangleSink& triangles, const KxGiSmallFaceSink& smallFaces);
