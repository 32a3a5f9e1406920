#pragma once

// The converters of lines, polylines and meshes. Each only fills a vertex list.

#include "viewengine/bridge/converters/vertex_list.h"

class DwgLineConverter final : public DwgVertexListConverter {
public:
    DwgLineConverter(ViewRecord* view, KxDbEntity* entity);

    /// Takes another line, and converts it as a new converter would.
    void convertAnother(ViewRecord* view, KxDbEntity* entity);

private:
    void convert();
};

/// A list whose record is the POLYLINE of its entity.
class DwgPolylineConverter : public DwgVertexListConverter {
protected:
    using DwgVertexListConverter::DwgVertexListConverter;

    /// Completes the record once `m_polyline` is filled.
    void finishRecord();
    void addFlags(bool condition, int flags);
    int addSpatialVertex(const Vec3& point, bool isControlVertex, uint16_t flags = 0);
};

class DwgLwPolylineConverter final : public DwgPolylineConverter {
public:
    DwgLwPolylineConverter(ViewRecord* view, KxDbEntity* entity);
    int collectVertices() override;
};

class Dwg2dPolylineConverter final : public DwgPolylineConverter {
public:
    Dwg2dPolylineConverter(ViewRecord* view, KxDbEntity* entity);
    int collectVertices() override;
};

class Dwg3dPolylineConverter final : public DwgPolylineConverter {
public:
    Dwg3dPolylineConverter(ViewRecord* view, KxDbEntity* entity);
    int collectVertices() override;
};

class DwgPolyFaceMeshConverter final : public DwgPolylineConverter {
public:
    DwgPolyFaceMeshConverter(ViewRecord* view, KxDbEntity* entity);
    /// -1 at a face whose corners cannot be read.
    int collectVertices() override;
};

class DwgPolygonMeshConverter final : public DwgPolylineConverter {
public:
    DwgPolygonMeshConverter(ViewRecord* view, KxDbEntity* entity);
    int collectVertices() override;
};
