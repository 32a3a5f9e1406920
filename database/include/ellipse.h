#pragma once

#include "database/include/curve.h"
#include "geometry/foundation/constants.h"

class KxDbImpEllipse;

/// An ellipse, or an arc of one.
class KxDbEllipse : public KxDbCurve {
    KXDB_DECLARE_MEMBERS(KxDbEllipse, KxDbImpEllipse);

    KxDbEllipse();
    KxDbEllipse(const KxGePoint3d& center, const KxGeVector3d& normal,
                const KxGeVector3d& majorAxis, double radiusRatio, double startAngle = 0,
                double endAngle = KxGe::kTwoPi);

    Ozra::ErrorStatus set(const KxGePoint3d& center, const KxGeVector3d& normal,
                          const KxGeVector3d& majorAxis, double radiusRatio, double startAngle = 0,
                          double endAngle = KxGe::kTwoPi);
};
