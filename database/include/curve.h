#pragma once

#include "database/include/entity.h"

class KxDbSpline;

/// An entity with a parameter along it. A query that a class does not answer gives
/// eNotImplemented; an editing operation that it does not offer gives eNotSupported.
class KxDbCurve : public KxDbEntity {
    KXDB_DECLARE_MEMBERS(KxDbCurve, KxDbImpEntity);

    KxDbCurve() = default;

    virtual bool isClosed() const { return false; }
    virtual bool isPeriodic() const { return false; }
    virtual bool isPlanar() const { return false; }
    virtual Ozra::ErrorStatus getPlane(KxGePlane& plane, KxDb::Planarity& planarity) const;
    virtual Ozra::ErrorStatus getStartParam(double& param) const;
    virtual Ozra::ErrorStatus getEndParam(double& param) const;
    virtual Ozra::ErrorStatus getStartPoint(KxGePoint3d& point) const;
    virtual Ozra::ErrorStatus getEndPoint(KxGePoint3d& point) const;
    virtual Ozra::ErrorStatus getPointAtParam(double param, KxGePoint3d& point) const;
    virtual Ozra::ErrorStatus getParamAtPoint(const KxGePoint3d& point, double& param) const;
    virtual Ozra::ErrorStatus getDistAtParam(double param, double& distance) const;
    virtual Ozra::ErrorStatus getParamAtDist(double distance, double& param) const;
    virtual Ozra::ErrorStatus getFirstDeriv(double param, KxGeVector3d& derivative) const;
    virtual Ozra::ErrorStatus getSecondDeriv(double param, KxGeVector3d& derivative) const;
    virtual Ozra::ErrorStatus getArea(double& area) const;

    // These find the parameter first, and answer the failure of that step.
    virtual Ozra::ErrorStatus getDistAtPoint(const KxGePoint3d& point, double& distance) const;
    virtual Ozra::ErrorStatus getPointAtDist(double distance, KxGePoint3d& point) const;
    virtual Ozra::ErrorStatus getFirstDeriv(const KxGePoint3d& point,
                                            KxGeVector3d& derivative) const;
    virtual Ozra::ErrorStatus getSecondDeriv(const KxGePoint3d& point,
                                             KxGeVector3d& derivative) const;

    // New curves belong to the caller.
    virtual Ozra::ErrorStatus getClosestPointTo(const KxGePoint3d& point,
                                                const KxGeVector3d& direction, KxGePoint3d& closest,
                                                bool extend = false) const;
    virtual Ozra::ErrorStatus getClosestPointTo(const KxGePoint3d& point, KxGePoint3d& closest,
                                                bool extend = false) const;
    virtual Ozra::ErrorStatus getOrthoProjectedCurve(const KxGePlane& plane,
                                                     KxDbCurve*& curve) const;
    virtual Ozra::ErrorStatus getProjectedCurve(const KxGePlane& plane,
                                                const KxGeVector3d& direction,
                                                KxDbCurve*& curve) const;
    virtual Ozra::ErrorStatus getOffsetCurves(double distance, KxDbVoidPtrArray& curves) const;
    virtual Ozra::ErrorStatus getSpline(KxDbSpline*& spline) const;
    virtual Ozra::ErrorStatus getSplitCurves(const KxGePoint3dArray& points,
                                             KxDbVoidPtrArray& curves) const;
    virtual Ozra::ErrorStatus getSplitCurves(const KxGeDoubleArray& params,
                                             KxDbVoidPtrArray& curves) const;
    virtual Ozra::ErrorStatus extend(bool atStart, const KxGePoint3d& toPoint);
    virtual Ozra::ErrorStatus extend(double param);

protected:
    explicit KxDbCurve(KxDbSystemInternals* internals) : KxDbEntity(internals) {}
};

/// Stands in the public section of a curve, and declares its overrides of the queries from
/// getPlane to getArea.
#define KXDB_DECLARE_CURVE_QUERIES()                                                           \
    using KxDbCurve::getFirstDeriv;                                                            \
    using KxDbCurve::getSecondDeriv;                                                           \
    Ozra::ErrorStatus getPlane(KxGePlane& plane, KxDb::Planarity& planarity) const override;   \
    Ozra::ErrorStatus getStartParam(double& param) const override;                             \
    Ozra::ErrorStatus getEndParam(double& param) const override;                               \
    Ozra::ErrorStatus getStartPoint(KxGePoint3d& point) const override;                        \
    Ozra::ErrorStatus getEndPoint(KxGePoint3d& point) const override;                          \
    Ozra::ErrorStatus getPointAtParam(double param, KxGePoint3d& point) const override;        \
    Ozra::ErrorStatus getParamAtPoint(const KxGePoint3d& point, double& param) const override; \
    Ozra::ErrorStatus getDistAtParam(double param, double& distance) const override;           \
    Ozra::ErrorStatus getParamAtDist(double distance, double& param) const override;           \
    Ozra::ErrorStatus getFirstDeriv(double param, KxGeVector3d& derivative) const override;    \
    Ozra::ErrorStatus getSecondDeriv(double param, KxGeVector3d& derivative) const override;   \
    Ozra::ErrorStatus getArea(double& area) const override
