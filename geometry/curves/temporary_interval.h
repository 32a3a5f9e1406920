#pragma once

#include "geometry/curves/curve_impl.h"

/// Confines a curve to a range for as long as this lives.
class KxGeTemporaryInterval {
public:
    KxGeTemporaryInterval(const KxGeImpCurve3d& curve, const KxGeInterval& range)
        : m_curve(const_cast<KxGeImpCurve3d&>(curve)),
          m_own(curve.interval()),
          m_differs(m_own != range) {
        if (m_differs) m_curve.setInterval(range);
    }
    KxGeTemporaryInterval(const KxGeTemporaryInterval&) = delete;
    ~KxGeTemporaryInterval() {
        if (m_differs) m_curve.setInterval(m_own);
    }

private:
    KxGeImpCurve3d& m_curve;
    KxGeInterval m_own;
    bool m_differs;
};
