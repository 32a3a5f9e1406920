/*
 * Works out what follows from a record's contents: the edge and face counts of its surface, its
 * transformed shape, its text style and the arguments for a mesh or shell call. The recorder uses
 * the counts to size its copies, and playback uses the rest.
 */
#include "database/vectorize/metafile/record.h"

namespace {

template <class T>
const T* dataOf(const KxGiAttributeArea::Part<T>& part) {
    return part ? part->data() : nullptr;
}

// Tests whether parts are present, not how long they are: a part with no entries still counts.
bool isEmpty(const KxGiAttributeArea& area) {
    return !area.colors && !area.layers && !area.linetypes && !area.markers && !area.normals &&
           !area.visibility && !area.orientation;
}

template <class Data>
void setCommonParts(Data& data, const KxGiAttributeArea& area) {
    data.setColors(dataOf(area.colors));
    data.setLayerIds(dataOf(area.layers));
    data.setSelectionMarkers(dataOf(area.markers));
    data.setVisibility(dataOf(area.visibility));
}

}  // namespace

size_t KxGiMetafileRecord::edgeCount() const {
    if (opcode == kShell) return kxgiEdgeCount(surface->faceList);
    // A grid of 3 by 4 has 12 points and 24 - 3 - 4 = 17 edges. Without points the subtraction
    // could wrap below zero.
    return points.empty() ? 0 : 2 * points.size() - surface->rows - surface->columns;
}

size_t KxGiMetafileRecord::faceCount() const {
    if (opcode == kShell) return kxgiFacesOf(surface->faceList).size();
    return points.empty() ? 0 : size_t{surface->rows - 1} * (surface->columns - 1);
}

void KxGiMetafileRecord::transformBy(const KxGeMatrix3d& xform) {
    if (!isGeometry() || opcode == kExtents) return;
    for (KxGePoint3d& point : points) point.transformBy(xform);
    normal.transformBy(xform);
    direction.transformBy(xform);
    // A radius of 3 under a scale of 2 becomes 6; the sweep is an angle and stays.
    size *= xform.scale();
}

// Needs a record with text. Overlined goes before underlined, the reverse of their order in
// KxGiRecordedText.
KxGiTextStyle KxGiMetafileRecord::style() const {
    return {text->font.c_str(),
            text->bigFont.empty() ? nullptr : text->bigFont.c_str(),
            size,
            text->widthFactor,
            text->oblique,
            text->tracking,
            text->backward != 0,
            text->upsideDown != 0,
            text->vertical != 0,
            text->overlined != 0,
            text->underlined != 0};
}

KxGiSurfaceArguments::KxGiSurfaceArguments(const KxGiMetafileRecord& record) {
    const KxGiRecordedSurface& surface = *record.surface;
    setCommonParts(m_edges, surface.edges);
    m_edges.setLinetypeIds(dataOf(surface.edges.linetypes));
    setCommonParts(m_faces, surface.faces);
    m_faces.setNormals(dataOf(surface.faces.normals));
    m_vertices.setNormals(dataOf(surface.vertices.normals));
    m_vertices.setOrientationFlag(
        surface.vertices.orientation.value_or(KxGiVertexData::kNoOrientation));

    // Holds addresses of the members beside it, so this object must stay where it was built.
    m_shell = {record.points, surface.faceList, isEmpty(surface.edges) ? nullptr : &m_edges,
               isEmpty(surface.faces) ? nullptr : &m_faces,
               isEmpty(surface.vertices) ? nullptr : &m_vertices};
}
