#pragma once

#include "database/core/entity_impl.h"
#include "database/entities/entity_filing.h"

class KxDbArc;
class KxDbCircle;

/// What rays and construction lines share.
class KxDbImpUnboundedLine : public KxDbImpEntity {
public:
    virtual bool isRay() const = 0;

    const KxGePoint3d& basePoint() const { return m_base; }
    void setBasePoint(const KxGePoint3d& point);
    const KxGeVector3d& unitDir() const { return m_direction; }
    void setUnitDir(const KxGeVector3d& direction);
    KxGePoint3d secondPoint() const { return m_base + m_direction; }

    bool isOnCurve(const KxGePoint3d& point) const;
    /// Writes nothing unless `from` is on the curve.
    bool getPointAlong(const KxGePoint3d& from, double distance, KxGePoint3d& point,
                       KxGeVector3d& direction) const;
    /// Answers eInvalidInput when the direction is zero.
    Ozra::ErrorStatus getClosestPointAndParam(const KxGePoint3d& point, KxGePoint3d& closest,
                                              double& param) const;

    // These append points of this curve. With a plane, the two curves are seen along its normal.

    /// Answers whether the full line meets the full circle, whatever the kind then leaves out.
    bool intersectWith(const KxDbArc& arc, KxDb::Intersect kind, KxGePoint3dArray& points,
                       const KxGePlane* plane = nullptr) const;
    bool intersectWith(const KxDbCircle& circle, KxDb::Intersect kind, KxGePoint3dArray& points,
                       const KxGePlane* plane = nullptr) const;
    /// These ask the other entity, which sees the kind from its own side, and answer whether it
    /// found a point.
    bool intersectThrough(const KxDbEntity& other, KxDb::Intersect kind, KxGePoint3dArray& points,
                          const KxGePlane* plane = nullptr) const;
    bool intersectThroughExtended(const KxDbEntity& other, KxDb::Intersect kind,
                                  KxGePoint3dArray& points, const KxGePlane* plane = nullptr) const;

    KXDB_DECLARE_FILING();
    Ozra::ErrorStatus audit(KxDbAuditInfo* info) override;
    Ozra::ErrorStatus transformBy(const KxGeMatrix3d& xform) override;
    bool worldDraw(KxGiWorldDraw* draw) override;

private:
    const char* subclassName() const { return isRay() ? "KxDbRay" : "KxDbXline"; }
    bool askOther(const KxDbEntity& other, KxDb::Intersect kind, KxGePoint3dArray& points,
                  const KxGePlane* plane) const;
    bool isSeenEndOn(const KxGePlane& plane) const;
    KxGePoint3d backProject(const KxGePoint3d& point, const KxGePlane& plane) const;

    KxGePoint3d m_base;
    KxGeVector3d m_direction = KxGeVector3d::kZAxis;
};

class KxDbImpRay : public KxDbImpUnboundedLine {
public:
    bool isRay() const override { return true; }
};

class KxDbImpXline : public KxDbImpUnboundedLine {
public:
    bool isRay() const override { return false; }
};
