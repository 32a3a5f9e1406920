#pragma once

#include <optional>
#include <vector>

#include "database/core/entity_impl.h"
#include "database/entities/entity_filing.h"
#include "database/entities/planar_arc.h"
#include "database/include/polyline.h"
#include "database/include/polyline_buffer.h"

class KxDbImp2dPolyline;

class KxDbImpPolyline : public KxDbImpEntity {
public:
    /// Within this, points, distances and parameters are the same.
    static constexpr double kTolerance = 1e-6;

    struct Widths {
        double start = 0;
        double end = 0;
    };

    /// The circle of an arc segment, in the polyline's coordinate system. The angles are those of
    /// the segment's start and end vertex.
    struct ArcSegData {
        KxGePoint2d center;
        double radius = 0;
        double startAngle = 0;
        double endAngle = 0;
        bool isCounterClockwise = true;
    };

    const KxDbPolylineBuffer& buffer() const { return m_buffer; }

    // The getters of a vertex take an index that has one.

    unsigned numVerts() const { return m_buffer.numVerts(); }
    const KxGePoint2d& pointAt(unsigned index) const { return m_buffer.points()[index]; }
    double bulgeAt(unsigned index) const;
    Widths widthsAt(unsigned index) const;
    bool isClosed() const { return (m_buffer.ownerFlags() & kClosed) != 0; }
    bool hasPlinegen() const { return (m_buffer.ownerFlags() & kPlinegen) != 0; }
    double elevation() const;
    double thickness() const;
    KxGeVector3d normal() const;

    void setClosed(bool closed);
    void setPlinegen(bool on);
    void setElevation(double elevation);
    void setThickness(double thickness);
    Ozra::ErrorStatus setNormal(const KxGeVector3d& normal);
    Ozra::ErrorStatus setConstantWidth(double width);
    Ozra::ErrorStatus addVertexAt(unsigned index, const KxGePoint2d& point, double bulge,
                                  Widths widths);
    Ozra::ErrorStatus removeVertexAt(unsigned index);
    Ozra::ErrorStatus setPointAt(unsigned index, const KxGePoint2d& point);
    Ozra::ErrorStatus setBulgeAt(unsigned index, double bulge);
    Ozra::ErrorStatus setWidthsAt(unsigned index, Widths widths);
    void reset(bool reuse, unsigned vertexCapacity);
    Ozra::ErrorStatus minimizeMemory();

    /// A value of one vertex as a DXF file gives it, where its groups came.
    template <class Value>
    struct DxfVertexValue {
        unsigned vertex = 0;
        Value value{};
    };
    /// What the groups of a polyline's own class gave in a DXF file, the vertex count first: the
    /// points of all vertices, and the widths and bulges of those that have them, in the
    /// vertices' order.
    struct DxfFields {
        std::vector<KxGePoint2d> points;
        std::vector<DxfVertexValue<Widths>> widths;
        std::vector<DxfVertexValue<double>> bulges;
        std::optional<int16_t> flags;
        std::optional<double> constantWidth;
        std::optional<KxGeVector3d> normal;
        double elevation = 0;
        double thickness = 0;
    };
    /// Stores them as the polyline's own reading of those groups, in that order, does. The points
    /// are taken over.
    void storeDxfFields(DxfFields&& fields);

    // Segments. Their points are in the polyline's coordinate system, at its elevation.

    KxGeMatrix3d toWorld() const { return KxGeMatrix3d::planeToWorld(normal()); }
    KxGePoint3d inPlane(const KxGePoint2d& point) const { return {point.x, point.y, elevation()}; }
    /// The shadow of a world point on the polyline's plane.
    KxGePoint2d toPlane(const KxGePoint3d& point) const;
    unsigned segmentCount() const {
        return isClosed() || numVerts() == 0 ? numVerts() : numVerts() - 1;
    }
    KxDbPolyline::SegType segType(unsigned index) const;
    bool isLineOrArc(unsigned index) const;
    /// The index must have a vertex.
    KxDbBulgeSegment segment(unsigned index) const;
    double segmentLength(unsigned index) const;
    /// The world end points of a segment, whatever its kind.
    Ozra::ErrorStatus getLineSegPoints(unsigned index, KxGePoint3d& start, KxGePoint3d& end) const;
    /// Answers eNotApplicable for a segment without a bulge.
    Ozra::ErrorStatus getArcSegData(unsigned index, ArcSegData& data) const;
    /// The world end points of a segment and the point halfway along it.
    Ozra::ErrorStatus getArcSegPoints(unsigned index, KxGePoint3d& start, KxGePoint3d& middle,
                                      KxGePoint3d& end) const;
    /// Appends to an empty buffer the vertices of the stretch between two parameters, with their
    /// bulges and, unless the widths are constant, their widths. The stretch must lie within the
    /// vertices and be longer than the tolerance, else eInvalidInput.
    Ozra::ErrorStatus getSubPolylineData(double from, double to, KxDbPolylineBuffer& piece) const;
    bool onSegAt(unsigned index, const KxGePoint2d& point, double& param) const;
    /// Every parameter at which the polyline passes through the point.
    std::vector<double> getParamsAtPoint(const KxGePoint2d& point) const;
    Ozra::ErrorStatus checkParam(double param) const;

    Ozra::ErrorStatus split(std::vector<double> params, KxDbVoidPtrArray& pieces) const;
    Ozra::ErrorStatus extend(double fraction);
    Ozra::ErrorStatus extend(bool atStart, const KxGePoint3d& toPoint);

    /// Takes the geometry of a 2D polyline of any type, without its control points.
    Ozra::ErrorStatus takeShapeOf(const KxDbImp2dPolyline& source);
    Ozra::ErrorStatus convertFrom(KxDbEntity*& entity, bool transferId);
    Ozra::ErrorStatus convertTo(KxDb2dPolyline*& polyline, bool transferId);

    KXDB_DECLARE_FILING();
    Ozra::ErrorStatus applyPartialUndo(KxDbDwgFiler* filer, KxRxClass* recordClass) override;
    Ozra::ErrorStatus decomposeForSave(KxDbDwgVersion version, KxDbObject*& replacement,
                                       KxDbObjectId& replacementId, bool& exchangeXData) override;
    void recvPropagateModify(const KxDbObject* /*subObject*/) override {}

    void getEcs(KxGeMatrix3d& ecs) const override { ecs = toWorld(); }
    Ozra::ErrorStatus getGeomExtents(KxDbExtents& extents) const override;
    Ozra::ErrorStatus transformBy(const KxGeMatrix3d& xform) override;
    Ozra::ErrorStatus explode(EntitySet& entities) const override;
    bool worldDraw(KxGiWorldDraw* draw) override;
    void viewportDraw(KxGiViewportDraw* draw) override;
    void saveAs(KxGiWorldDraw* draw, KxDb::SaveType saveType) override;
    Ozra::ErrorStatus getSubentPathsAtGsMarker(KxDb::SubentType type, int marker,
                                               const KxGePoint3d& pickPoint,
                                               const KxGeMatrix3d& viewXform, int& numPaths,
                                               KxDbFullSubentPath*& paths, int numInserts,
                                               KxDbObjectId* insertStack) const override;
    KxDbEntity* subentPtr(const KxDbFullSubentPath& path) const override;

private:
    /// Beside the buffer's flags, in the same filed word.
    enum Flag : uint32_t { kPlinegen = 0x100, kClosed = 0x200 };

    const KxDbPolyline& polyline() const { return *static_cast<const KxDbPolyline*>(object()); }
    void storeFlag(Flag flag, bool on);
    KxDbDwgFiler* beginChange(int16_t opcode);
    void undoVertexChange(int16_t opcode, KxDbDwgFiler* filer);
    /// Answers whether there were fewer than two.
    bool addMissingVertices();
    void storeDxfFlags(int16_t flags);
    /// The last steps of a DXF read, after the vertices.
    void finishDxfIn(const std::optional<double>& constantWidth, double elevation,
                     double thickness);
    void dwgInProperties(KxDbDwgFiler* filer, uint16_t flags);
    void dwgInVertices(KxDbDwgFiler* filer, uint16_t flags);
    void dxfOutVertices(KxDbDxfFiler* filer, bool withWidths) const;

    std::unique_ptr<KxDbEntity> makeSegmentEntity(unsigned index) const;
    KxDbPolyline* makePiece(const KxDbPolylineBuffer& vertices) const;
    Ozra::ErrorStatus extendArcTo(bool atStart, const KxGePoint3d& toPoint);
    void appendVerticesTo(KxDb2dPolyline& target) const;

    KxDbPolylineBuffer m_buffer;
};
