#pragma once

#include "database/include/curve.h"

/// Stands in the public section of the spline and the ellipse, and declares their overrides of the
/// curve operations. Without geometry these answer eDegenerateGeometry.
#define KXDB_DECLARE_MODELER_CURVE()                                                             \
    KXDB_DECLARE_CURVE_QUERIES();                                                                \
    bool isClosed() const override;                                                              \
    bool isPeriodic() const override;                                                            \
    bool isPlanar() const override;                                                              \
    Ozra::ErrorStatus getOffsetCurves(double distance, KxDbVoidPtrArray& curves) const override; \
    Ozra::ErrorStatus getSpline(KxDbSpline*& spline) const override;                             \
    Ozra::ErrorStatus getSplitCurves(const KxGePoint3dArray& points, KxDbVoidPtrArray& curves)   \
        const override;                                                                          \
    Ozra::ErrorStatus getSplitCurves(const KxGeDoubleArray& params, KxDbVoidPtrArray& curves)    \
        const override
