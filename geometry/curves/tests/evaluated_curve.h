#pragma once

#include "geometry/curves/curve_impl.h"

/// Base of the test curves that the library knows by their evaluation alone, so that every other
/// answer comes from the generic algorithms. They keep their interval, and do not split.
class KxGeEvaluatedCurve : public KxGeImpCurve3d {
public:
    KxGeEvaluatedCurve() : KxGeImpCurve3d(KxGe::kExternalCurve3d) {}

    using KxGeImpCurve3d::getInterval;
    bool isEqualTo(const KxGeImpEntity3d& other, const KxGeTol&) const override {
        return &other == this;
    }
    KxGeImpCurve3d& setInterval() override { return *this; }
    KxGeImpCurve3d& setInterval(const KxGeInterval&) override { return *this; }
    KxGeImpCurve3d& reverseParam() override { return *this; }
    bool isPeriodic(double&) const override { return false; }
    bool isDegenerate(KxGe::EntityId&, const KxGeTol&) const override { return false; }
    bool isDegenerate(KxGeImpEntity3d*&, const KxGeTol&) const override { return false; }
    void getSplitCurves(double, KxGeImpCurve3d*&, KxGeImpCurve3d*&) const override {}
};
