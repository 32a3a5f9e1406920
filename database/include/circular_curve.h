#pragma once

#include "database/include/curve.h"

class KxDbImpCircle;

/// What circles and arcs share; it is no runtime class. The parameter is the angle, from the x axis
/// of the entity's coordinate system and counter-clockwise about the normal.
class KxDbCircularCurve : public KxDbCurve {
public:
    /// In world coordinates. It stays in place when the normal changes.
    KxGePoint3d center() const;
    Ozra::ErrorStatus setCenter(const KxGePoint3d& center);
    double radius() const;
    /// Answers eDegenerateGeometry, and changes nothing, unless the radius is positive.
    Ozra::ErrorStatus setRadius(double radius);
    double thickness() const;
    Ozra::ErrorStatus setThickness(double thickness);
    KxGeVector3d normal() const;
    /// Answers eDegenerateGeometry, and changes nothing, for a vector too short to give a
    /// direction.
    Ozra::ErrorStatus setNormal(const KxGeVector3d& normal);

    bool isPlanar() const override { return true; }
    KXDB_DECLARE_CURVE_QUERIES();
    /// A matrix that stretches unevenly makes an ellipse of a circle; an arc answers eNotSupported.
    Ozra::ErrorStatus getTransformedCopy(const KxGeMatrix3d& xform,
                                         KxDbEntity*& copy) const override;

protected:
    explicit KxDbCircularCurve(KxDbImpCircle* internals);

private:
    KxDbImpCircle& circle() const;
    Ozra::ErrorStatus getDerivative(int order, double param, KxGeVector3d& derivative) const;
};
