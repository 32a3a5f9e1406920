#pragma once

#include "database/include/circular_curve.h"

class KxDbImpArc;

/// The part of a circle from one angle to another. With equal angles it has no length, but is
/// drawn as the full circle.
class KxDbArc : public KxDbCircularCurve {
    KXDB_DECLARE_MEMBERS(KxDbArc, KxDbImpArc);

    KxDbArc();
    KxDbArc(const KxGePoint3d& center, double radius, double startAngle, double endAngle);
    KxDbArc(const KxGePoint3d& center, const KxGeVector3d& normal, double radius, double startAngle,
            double endAngle);

    /// The setters reduce an angle to [0, 2 pi); one from a file may lie outside.
    double startAngle() const;
    Ozra::ErrorStatus setStartAngle(double angle);
    double endAngle() const;
    Ozra::ErrorStatus setEndAngle(double angle);
};
