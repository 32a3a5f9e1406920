#pragma once

#include "database/entities/entity_filing.h"
#include "database/entities/mline/piece_sink.h"
#include "database/entities/mline/position.h"
#include "geometry/foundation/plane.h"

class KxDbImpMline : public KxDbImpEntity {
public:
    using Status = Ozra::ErrorStatus;
    using Position = KxDbMlinePosition;
    using Vertex = KxDbMlineVertex;

    static constexpr int kReferenceLine = KxDbMlineStyleRef::kReferenceLine;
    /// What DXF and DWG can count.
    static constexpr int kMaxVertices = INT16_MAX;
    static constexpr int kMaxElements = INT8_MAX;

    enum Flag : int16_t { kHasBasePoint = 1, kClosed = 2, kNoStartCaps = 4, kNoEndCaps = 8 };
    /// Which elements of two multilines a joint lets through.
    enum JointMode { kOpenJoint = 0, kClosedJoint = 1, kMergedJoint = 2 };

    KxDbMlineStyleRef style;
    KxGePoint3d basePoint;
    KxGeVector3d normal;
    /// Each has the same number of elements.
    std::vector<Vertex> vertices;
    int16_t flags = 0;

    bool has(Flag flag) const { return (flags & flag) != 0; }
    bool closedMline() const { return has(kClosed); }
    int numVertices() const { return static_cast<int>(vertices.size()); }
    bool hasVertex(int index) const { return index >= 0 && index < numVertices(); }
    int elementCount() const { return vertices.empty() ? 0 : vertices.front().elementCount(); }
    int segmentCount() const { return closedMline() ? numVertices() : numVertices() - 1; }
    KxGePlane plane() const { return {basePoint, normal}; }
    /// The index goes round in a closed multiline; beyond the ends of an open one there is none.
    const Vertex* vertexAround(int index) const;
    Vertex* vertexAround(int index) {
        return const_cast<Vertex*>(std::as_const(*this).vertexAround(index));
    }

    // Building the path.

    Status setStyle(KxDbObjectId id);
    Status appendSeg(const KxGePoint3d& point);
    Status moveVertexAt(int index, const KxGePoint3d& point);
    Status removeLastSeg(KxGePoint3d& lastPoint);
    Status setClosedMline();
    void setSupressStartCaps(bool suppress);
    void setSupressEndCaps(bool suppress);

    // Pieces.

    /// Into the draw or, if that is null, into the sink. Exploded pieces get the entity's layer.
    bool generate(KxGiWorldDraw* draw, KxDbMlinePieceSink* sink, bool isExploding) const;
    /// Among the pieces with the marker. The direction, and the place for the piece, may be null.
    Status closestPoint(const KxGePoint3d& point, const KxGeVector3d* direction,
                        KxGePoint3d& closest, std::unique_ptr<KxDbEntity>* piece, int marker,
                        bool extend) const;

    // Positions. Those that are handed in must lie on a segment of this multiline.

    /// Answers eInvalidInput for a point on no element.
    Status locatePoint(const KxGePoint3d& point, Position& position) const;
    Status locateAllPositions(const KxGePoint3d& point, std::vector<Position>& positions) const;
    Status pointAtPosition(const Position& position, KxGePoint3d& point) const;
    /// Moves across, parallel to the miter, to the element that `to` names.
    Status refinePosition(const Position& from, Position& to) const;
    /// The shorter way round a closed multiline.
    Status distanceAlongElement(const Position& position, double& distance) const;
    /// Up to the position or, without one, up to the last vertex.
    double elementLength(int element, const Position* position) const;
    static bool sameFrame(const KxDbImpMline& first, const KxDbImpMline& second);

    // Editing at picked points.

    Status addVertexAt(const KxGePoint3d& point);
    Status deleteVertexAt(const KxGePoint3d& point);
    /// Recomputes the neighbours. Answers eInvalidInput below the least number of vertices.
    Status deleteVertex(int index);
    /// A position that is given stands in for its point.
    Status cutBetween(const KxGePoint3d& first, const KxGePoint3d& second, bool allElements,
                      const Position* firstPosition = nullptr,
                      const Position* secondPosition = nullptr);
    Status weldBetween(const KxGePoint3d& first, const KxGePoint3d& second);
    /// Hides the position's element before it or, unless `forward` is set, after it.
    Status clipElementAt(const Position& position, bool forward);

    // Joints. Wherever they have to find a crossing they depend on KxDbEntity::intersectWith.

    /// The crossing nearest to the two picks, as a position on this multiline. A crossing point
    /// other than the pick point is taken as the only crossing.
    Status intersectWithMline(const KxGePoint3d& pick, const KxGePoint3d& crossing,
                              const KxDbImpMline& other, const Position& near,
                              const Position& otherNear, Position& found) const;
    /// The same for one element of each.
    Status crossingsWithMline(int element, const Position& near, const KxDbImpMline& other,
                              const Position& otherNear, Position& found) const;
    Status trimAtCrossing(const KxGePoint3d& pick, KxDbImpMline& other,
                          const KxGePoint3d& otherPick, const KxGePoint3d& crossing);
    Status cutAtCrossing(JointMode mode, const KxGePoint3d& pick, KxDbImpMline& other,
                         const KxGePoint3d& otherPick, KxGePoint3d& crossing);
    Status teeAtCrossing(JointMode mode, const KxGePoint3d& pick, KxDbImpMline& other,
                         const KxGePoint3d& otherPick, KxGePoint3d& crossing);

    /// refinePosition and distanceAlongElement as values.
    Position onElement(const Position& from, int element) const;
    double distanceTo(const Position& position) const;

    Status getGeomExtents(KxDbExtents& extents) const override;
    Status transformBy(const KxGeMatrix3d& xform) override;
    Status explode(EntitySet& entities) const override;
    bool worldDraw(KxGiWorldDraw* draw) override { return generate(draw, nullptr, false); }
    Status getSubentPathsAtGsMarker(KxDb::SubentType type, int marker, const KxGePoint3d& pickPoint,
                                    const KxGeMatrix3d& viewXform, int& numPaths,
                                    KxDbFullSubentPath*& paths, int numInserts,
                                    KxDbObjectId* insertStack) const override;
    Status getGsMarkersAtSubentPath(const KxDbFullSubentPath& /*path*/,
                                    KxDbIntArray& /*markers*/) const override {
        return Ozra::eNotImplemented;
    }
    KxDbEntity* subentPtr(const KxDbFullSubentPath& path) const override;
    KXDB_DECLARE_FILING();

private:
    Vertex newVertex() const;
    KxGeVector3d defaultDirection() const;
    /// The bisector of a corner; with no segment arriving, the style's start angle.
    double miterAngle(const KxGeVector3d* arriving, const KxGeVector3d& leaving) const;
    double endMiterAngle(const KxGeVector3d& direction) const;
    void cutRange(const Position& first, const Position& second, bool allElements);
    void cutElement(const Position& start, const Position& end);
};
