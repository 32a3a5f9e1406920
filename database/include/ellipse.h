#pragma once

#include "database/include/modeler_curve.h"
#include "geometry/foundation/constants.h"

class KxDbImpEllipse;

/// An ellipse, or an arc of one. The point at the parameter t is the center plus cos t times the
/// major axis plus sin t times the minor axis; an angle is measured at the center.
class KxDbEllipse : public KxDbCurve {
    KXDB_DECLARE_MEMBERS(KxDbEllipse, KxDbImpEllipse);

    KxDbEllipse();
    /// Stays null if `set` refuses the values.
    KxDbEllipse(const KxGePoint3d& center, const KxGeVector3d& normal,
                const KxGeVector3d& majorAxis, double radiusRatio, double startAngle = 0,
                double endAngle = KxGe::kTwoPi);

    bool isNull() const;
    /// Gives the parameters of the ends, not their angles.
    Ozra::ErrorStatus get(KxGePoint3d& center, KxGeVector3d& normal, KxGeVector3d& majorAxis,
                          double& radiusRatio, double& startParam, double& endParam) const;
    /// Equal angles give a closed ellipse.
    Ozra::ErrorStatus set(const KxGePoint3d& center, const KxGeVector3d& normal,
                          const KxGeVector3d& majorAxis, double radiusRatio, double startAngle = 0,
                          double endAngle = KxGe::kTwoPi);

    KxGePoint3d center() const;
    Ozra::ErrorStatus setCenter(const KxGePoint3d& center);
    KxGeVector3d normal() const;
    /// The axes are as long as the radii.
    KxGeVector3d majorAxis() const;
    KxGeVector3d minorAxis() const;
    double radiusRatio() const;
    /// A ratio above 1 exchanges the axes.
    Ozra::ErrorStatus setRadiusRatio(double ratio);

    double startAngle() const;
    Ozra::ErrorStatus setStartAngle(double angle);
    double endAngle() const;
    Ozra::ErrorStatus setEndAngle(double angle);
    Ozra::ErrorStatus setStartParam(double param);
    Ozra::ErrorStatus setEndParam(double param);
    double paramAtAngle(double angle) const;
    double angleAtParam(double param) const;

    KXDB_DECLARE_MODELER_CURVE();
};
