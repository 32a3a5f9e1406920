/*
 * Wraps the composite curve implementation for callers, in the plane and in space. Lists of curves
 * come in as envelope pointers, are turned into implementation pointers before the chain is built
 * or reset, and become envelopes again on the way out. Parameter conversion is handed straight to
 * the implementation.
 */
#include "geometry/curves/composite_curve.h"

#include "geometry/curves/composite_curve_impl.h"
#include "geometry/curves/linear_entity_impl.h"

namespace {

template <class Space>
KxGeVoidPointerArray implementationsOf(const KxGeVoidPointerArray& envelopes) {
    KxGeVoidPointerArray curves(envelopes.length());
    for (void* envelope : envelopes)
        curves.append(&impOf(*static_cast<typename Space::Curve*>(envelope)));
    return curves;
}

KxGeImpCurve3d* newUnitChain() {
    KxGeImpCurve3d* segment =
        new KxGeImpLinearEnt3d(KxGePoint3d::kOrigin, KxGeVector3d::kXAxis, true, true);
    segment->setKind(KxGe::kLineSeg3d);
    return kxgeNewComposite({segment}, false).release();
}

}  // namespace

template <class Space>
KxGeCompositeCurveIn<Space>::KxGeCompositeCurveIn() : Base(KxGeBinding::owning(newUnitChain())) {}

template <class Space>
KxGeCompositeCurveIn<Space>::KxGeCompositeCurveIn(const KxGeVoidPointerArray& curveList)
    : Base(KxGeBinding::owning(new Imp(implementationsOf<Space>(curveList), true))) {}

template <class Space>
KxGeCompositeCurveIn<Space>::KxGeCompositeCurveIn(const KxGeVoidPointerArray& curveList,
                                                  const KxGeIntArray& isOwnerOfCurves)
    : KxGeCompositeCurveIn(curveList) {
    // The delegated constructor has linked the components by now, so deleteIfNotUsed() finds those
    // that the chain holds already in use. The shorter list sets the limit, and curves without a
    // set flag stay with the caller.
    for (int i = 0; i < std::min(curveList.length(), isOwnerOfCurves.length()); ++i) {
        if (!isOwnerOfCurves[i]) continue;
        KxGeImpCurve3d& curve = impOf(*static_cast<Base*>(curveList[i]));
        curve.setDeleteApiObj(true);
        curve.deleteIfNotUsed();
    }
}

template <class Space>
void KxGeCompositeCurveIn<Space>::getCurveList(KxGeVoidPointerArray& curveList) const {
    impOf(*this).getCurveList(curveList);
    for (void*& curve : curveList) curve = Space::show(static_cast<KxGeImpCurve3d*>(curve));
}

template <class Space>
KxGeCompositeCurveIn<Space>& KxGeCompositeCurveIn<Space>::setCurveList(
    const KxGeVoidPointerArray& curveList) {
    // Curves that explode go in as their pieces, so getCurveList() may return another list than
    // the one given here.
    impOf(*this).set(implementationsOf<Space>(curveList), true);
    return *this;
}

template <class Space>
double KxGeCompositeCurveIn<Space>::globalToLocalParam(double param, int& segNum) const {
    double ratio = 0;
    return impOf(*this).globalToLocalParam(param, segNum, ratio);
}

template <class Space>
double KxGeCompositeCurveIn<Space>::localToGlobalParam(double param, int segNum) const {
    return impOf(*this).localToGlobalParam(param, segNum);
}

// The member templates are defined in this source file, so other units can link only to the
// instantiations named here.
template class KxGeCompositeCurveIn<KxGeSpace2d>;
template class KxGeCompositeCurveIn<KxGeSpace3d>;
