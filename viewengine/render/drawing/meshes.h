#pragma once

#include <vector>

#include "viewengine/include/view.h"

namespace tarvos {

/// Draws a polygon mesh, or a polyface mesh, as its records arrive.
class MeshRenderer {
public:
    MeshRenderer(const ViewRecord& view, const DwgPolyline& polyline)
        : m_view(view), m_polyline(polyline) {}

    void viewMeshVertex(const DwgVertex& vertex);
    void viewPfaceVertex(const DwgVertex& vertex);
    /// Passes over a corner of index 0, and stops at one that names a vertex beyond those read so
    /// far.
    void viewPfaceFace(const DwgVertex& face) const;
    /// Joins the last row of a mesh that is closed in M to its first.
    void finish() const;

private:
    /// The quadrilateral that has a vertex, the one before it, and two in another row.
    void drawCell(size_t vertex, size_t inOtherRow) const;

    const ViewRecord& m_view;
    const DwgPolyline& m_polyline;
    std::vector<Vec2> m_grid;
    std::vector<Vec2> m_faceVertices;
};

}  // namespace tarvos
