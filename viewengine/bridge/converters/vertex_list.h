#pragma once

#include <vector>

#include "viewengine/bridge/converters/converter.h"
#include "viewengine/bridge/converters/dash_pattern.h"

namespace tarvos {
class StrokeRuns;
}

/// Whatever is drawn as a list of vertices under one POLYLINE. It also serves without an entity,
/// for a caller who adds the points himself.
class DwgVertexListConverter : public DwgEntConverter {
public:
    enum class Kind {
        ExtrudedLine = 1,  ///< drawn as Wide is
        Thin = 2,          ///< in world coordinates
        Wide = 5,          ///< with widths and bulges, in the extrusion's coordinates
        Spatial = 6,       ///< as Thin, but plain unless the linetype runs on
        Polyface = 7,
        Mesh = 8
    };
    enum class List { Vertices, ControlVertices, Faces };

    /// Stands for the polyline's own width.
    static constexpr double kDefaultWidth = -1;

    DwgVertexListConverter(ViewRecord* view, KxDbEntity* entity, Kind kind,
                           int type = DWG_ENT_POLYLINE);
    ~DwgVertexListConverter() override;

    DwgEntHeader& header() { return m_record.header; }
    void close() { m_polyline.flags |= DWG_PLINE_CLOSED; }
    /// Lets one pattern run over the whole list, instead of one over each segment.
    void setLinetypeGeneration(bool isOn) { m_linetypeGeneration = isOn; }

    /// These two answer 0 or DWG_ERR_MEMORY.
    int addVertex(DwgVertex vertex, List list = List::Vertices);
    int addPoint(const Vec3& point, double startWidth = 0, double endWidth = 0, double bulge = 0);

    /// Fills the lists from the entity, and answers as addVertex does.
    virtual int collectVertices() { return DWG_OK; }
    virtual void freeVertices();

    /// -1 without a view.
    int draw() override;

    /// Without the segment that closes the list.
    double totalLength() const;
    /// Null for a place that the list does not reach.
    const DwgVertex* meshVertex(int row, int column) const;

protected:
    /// Turns the converter to another entity with empty lists, as a new one of the kind, but for
    /// the linetype scale: the caller's conversion takes it with the entity's common properties.
    void restart(ViewRecord* view, KxDbEntity* entity, Kind kind);

    Kind m_kind;
    DwgPolyline m_polyline{};
    std::vector<DwgVertex> m_vertices;

private:
    bool isClosed() const { return m_polyline.flags & DWG_PLINE_CLOSED; }
    bool isSmoothed() const { return m_polyline.flags & DWG_PLINE_SPLINE_FIT; }
    int meshColumns() const { return isSmoothed() ? m_polyline.nDensity : m_polyline.nCount; }
    tarvos::DashPattern pattern() const;
    void takeLinetypeScale(const KxDbEntity* entity);

    void drawThin() const;
    bool drawUnderOnePattern(const tarvos::DashPattern& dashes) const;
    void drawPolyface() const;
    void drawMesh() const;
    void drawMeshFace(int row, int nextRow, int column, int nextColumn) const;
    void drawWide() const;
    bool isThinThroughout(std::size_t count, const tarvos::DashPattern& dashes) const;
    void gatherThinSegments(std::size_t count, tarvos::StrokeRuns& runs) const;

    std::vector<DwgVertex> m_controlVertices;  ///< never drawn
    std::vector<DwgVertex> m_faces;
    bool m_linetypeGeneration = false;
};
