#include <cmath>
#include <memory>

#include "geometry/curves/composite_curve.h"
#include "geometry/curves/offset_curve.h"
#include "geometry/curves/tests/curve_checks.h"
#include "geometry/splines/nurb_curve.h"
#include "geometry/splines/polyline.h"

// Offsets of absurd distances and of curves without extent end, and leave nothing owned behind.

namespace {

TEST(OffsetLimits, AbsurdDistancesEndEveryOffset) {
    const KxGePolyline3d square(
        KxGePoint3dArray{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}});
    const KxGeCircArc3d circle;
    const KxGeCircArc3d dot(KxGePoint3d(1, 1, 0), KxGeVector3d::kZAxis, 0);
    const KxGeLineSeg3d stop(KxGePoint3d(1, 1, 0), KxGePoint3d(1, 1, 0));
    const KxGeNurbCurve3d spline(2, KxGeDoubleArray{0, 0, 0, 1, 1, 1},
                                 KxGePoint3dArray{{0, 0, 0}, {1, 2, 0}, {2, 0, 0}});
    KxGeLineSeg3d first(KxGePoint3d(0, 0, 0), KxGePoint3d(2, 0, 0));
    KxGeLineSeg3d second(KxGePoint3d(2, 0, 0), KxGePoint3d(2, 0, 0));
    const KxGeCompositeCurve3d chain(KxGeVoidPointerArray{&second, &first});
    const KxGeCurve3d* curves[] = {&square, &circle, &dot, &stop, &spline, &chain};
    for (const KxGeCurve3d* curve : curves) {
        for (const double distance : {0.0, 1e300, -1e300, double{INFINITY}, double{NAN}}) {
            for (const auto extType : {KxGe::kOffsetCrvExtFillet, KxGe::kOffsetCrvExtChamfer,
                                       KxGe::kOffsetCrvExtExtend}) {
                KxGeVoidPointerArray pieces;
                curve->getTrimmedOffset(distance, KxGeVector3d::kZAxis, pieces, extType);
                for (void* piece : pieces) {
                    const std::unique_ptr<KxGeCurve3d> owned(static_cast<KxGeCurve3d*>(piece));
                    owned->evalPoint(0);
                }
            }
            const KxGeOffsetCurve3d offset(*curve, KxGeVector3d::kZAxis, distance);
            KxGeVector3dArray derivatives;
            offset.evalPoint(0.5, 2, derivatives);
            offset.closestPointTo(KxGePoint3d(3, 3, 0));
            offset.boundBlock();
        }
    }
}

}  // namespace
