/*
 * Keeps a plane or parallelogram patch as an origin and two axes, and answers frame, direction,
 * bounds and parameter queries from them. The set overloads that take a normal, points or
 * coefficients all end in the one that takes raw axes, which stores them, picks the kind and sends
 * the modification notice. The unit normal is derived from the axes, with a reversal flag deciding
 * its sign. Evaluation reads a frame cached in the caller's record instead of the fields.
 */
#include "geometry/foundation/plane_impl.h"

#include "geometry/curves/linear_entity_impl.h"
#include "geometry/surfaces/point_on_surface_data.h"

namespace {

/// The plane as one evaluation record sees it, with the record's transform applied.
struct PlaneEvaluator : KxGeEvaluatorDataSurface {
    KxGePoint3d origin;
    KxGeVector3d uAxis;
    KxGeVector3d vAxis;
};

// The frame is built on the first call for a record and reused afterwards, so a later change to
// the plane or to the record's transform goes unseen while evaluatorData stays set. The cast
// relies on that data having been made here.
const PlaneEvaluator& evaluatorOf(const KxGeImpPlanarEnt& plane, KxGePointOnSurfaceData& data) {
    if (data.evaluatorData) return static_cast<const PlaneEvaluator&>(*data.evaluatorData);
    auto* evaluator = new PlaneEvaluator;
    data.evaluatorData = evaluator;
    plane.get(evaluator->origin, evaluator->uAxis, evaluator->vAxis);
    if (data.transform) {
        evaluator->origin.transformBy(*data.transform);
        evaluator->uAxis.transformBy(*data.transform);
        evaluator->vAxis.transformBy(*data.transform);
    }
    return *evaluator;
}

}  // namespace

KxGeImpPlanarEnt& KxGeImpPlanarEnt::operator=(const KxGeImpPlanarEnt& other) {
    KxGeImpSurface::operator=(other);
    m_origin = other.m_origin;
    m_uAxis = other.m_uAxis;
    m_vAxis = other.m_vAxis;
    m_bounded = other.m_bounded;
    notifyModified();
    return *this;
}

KxGeImpPlanarEnt& KxGeImpPlanarEnt::set(const KxGePoint3d& origin, const KxGeVector3d& normal) {
    // With v = normal x u, the product u x v points along the normal. On a reversed plane v is
    // negated and normal() negates once more: normal (0,0,1) with u (1,0,0) stores v (0,-1,0),
    // whose cross product (0,0,-1) is reported as (0,0,1).
    const KxGeVector3d uAxis = normal.perpVector().normal();
    return set(origin, uAxis, sensed(normal.crossProduct(uAxis).normal()), false);
}

KxGeImpPlanarEnt& KxGeImpPlanarEnt::set(const KxGePoint3d& uPoint, const KxGePoint3d& origin,
                                        const KxGePoint3d& vPoint, bool bounded) {
    return set(origin, uPoint - origin, sensed(vPoint - origin), bounded);
}

KxGeImpPlanarEnt& KxGeImpPlanarEnt::set(double a, double b, double c, double d) {
    // The coefficients may have any scale, but a, b and c must not all be zero because the length
    // is a divisor. For 0, 0, 2, -6 the length is 2 and the origin becomes (0,0,3), where 2z - 6 =
    // 0.
    const KxGeVector3d across(a, b, c);
    const KxGeVector3d unit = across / across.length();
    return set(KxGePoint3d::kOrigin - unit * (d / across.length()), unit);
}

KxGeImpPlanarEnt& KxGeImpPlanarEnt::set(const KxGePoint3d& origin, const KxGeVector3d& uAxis,
                                        const KxGeVector3d& vAxis, bool bounded) {
    m_origin = origin;
    m_uAxis = uAxis;
    m_vAxis = vAxis;
    m_bounded = bounded;
    setKind(kindFor(bounded));
    notifyModified();
    return *this;
}

KxGeImpPlanarEnt& KxGeImpPlanarEnt::unbound() {
    m_bounded = false;
    notifyModified();
    return *this;
}

bool KxGeImpPlanarEnt::isEqualTo(const KxGeImpEntity3d& entity, const KxGeTol& tol) const {
    // The base comparison has to pass before the cast below. After it the stored frames are
    // compared, so one endless plane given with two different origins counts as unequal;
    // isCoplanarTo is the geometric test.
    if (!KxGeImpSurface::isEqualTo(entity, tol)) return false;
    const auto& other = static_cast<const KxGeImpPlanarEnt&>(entity);
    return m_origin.isEqualTo(other.m_origin, tol) && m_uAxis.isEqualTo(other.m_uAxis, tol) &&
           m_vAxis.isEqualTo(other.m_vAxis, tol) && m_bounded == other.m_bounded;
}

KxGeImpEntity3d& KxGeImpPlanarEnt::transformBy(const KxGeMatrix3d& matrix) {
    m_origin.transformBy(matrix);
    m_uAxis.transformBy(matrix);
    m_vAxis.transformBy(matrix);
    // A mirror turns the axes' cross product against the image of the normal.
    if (matrix.det() < 0) m_normalReversed = !m_normalReversed;
    notifyTransformed(matrix);
    return *this;
}

KxGeImpEntity3d& KxGeImpPlanarEnt::translateBy(const KxGeVector3d& offset) {
    m_origin += offset;
    notifyTransformed(KxGeMatrix3d::translation(offset));
    return *this;
}

void KxGeImpPlanarEnt::getCoefficients(double& a, double& b, double& c, double& d) const {
    const KxGeVector3d unit = normal();
    a = unit.x;
    b = unit.y;
    c = unit.z;
    d = -unit.dotProduct(m_origin.asVector());
}

void KxGeImpPlanarEnt::getCoordSystem(KxGePoint3d& origin, KxGeVector3d& axis1,
                                      KxGeVector3d& axis2) const {
    origin = m_origin;
    axis1 = m_uAxis.normal();
    // This is the in-plane perpendicular to u on the side of v: u (2,0,0) and v (1,1,0) give
    // (0,1,0). The reversal flag plays no part here.
    axis2 = m_uAxis.crossProduct(m_vAxis).normal().crossProduct(m_uAxis).normal();
}

void KxGeImpPlanarEnt::get(KxGePoint3d& origin, KxGeVector3d& uAxis, KxGeVector3d& vAxis) const {
    origin = m_origin;
    uAxis = m_uAxis;
    vAxis = m_vAxis;
}

void KxGeImpPlanarEnt::get(KxGePoint3d& uPoint, KxGePoint3d& origin, KxGePoint3d& vPoint) const {
    uPoint = m_origin + m_uAxis;
    origin = m_origin;
    vPoint = m_origin + m_vAxis;
}

bool KxGeImpPlanarEnt::isParallelTo(const KxGeImpLinearEnt3d& line, const KxGeTol& tol) const {
    return normal().isPerpendicularTo(line.direction(), tol);
}

bool KxGeImpPlanarEnt::isParallelTo(const KxGeImpPlanarEnt& other, const KxGeTol& tol) const {
    return normal().isParallelTo(other.normal(), tol);
}

bool KxGeImpPlanarEnt::isPerpendicularTo(const KxGeImpLinearEnt3d& line, const KxGeTol& tol) const {
    return normal().isParallelTo(line.direction(), tol);
}

bool KxGeImpPlanarEnt::isPerpendicularTo(const KxGeImpPlanarEnt& other, const KxGeTol& tol) const {
    return normal().isPerpendicularTo(other.normal(), tol);
}

bool KxGeImpPlanarEnt::isCoplanarTo(const KxGeImpPlanarEnt& other, const KxGeTol& tol) const {
    // The bounds are dropped first so that the other origin may lie beside this patch.
    return unbounded().isOn(other.m_origin, tol) && isParallelTo(other, tol);
}

bool KxGeImpPlanarEnt::isWithinBounds(const KxGePoint3d& point, const KxGeTol& tol) const {
    if (!m_bounded) return true;
    // A line through the point along one axis must hit the side that runs along the other. On the
    // unit square (0.5,2,0) fails, because its line along u passes x = 0 at y = 2, past the end of
    // the v side.
    const auto reachesEdge = [&](const KxGeVector3d& heading, const KxGeVector3d& edge) {
        const KxGeImpLinearEnt3d line(point, heading, false, false);
        KxGePoint3d crossing;
        return line.intersectWithLine(KxGeImpLinearEnt3d(m_origin, edge, true, true), crossing,
                                      tol);
    };
    return reachesEdge(m_uAxis, m_vAxis) && reachesEdge(m_vAxis, m_uAxis);
}

int KxGeImpPlanarEnt::boundary(Edges& edges) const {
    // The edges are left untouched here, so a caller that ignores the count must know that the
    // patch is bounded.
    if (!m_bounded) return 0;
    edges[0].set(m_origin, m_uAxis, true, true);
    edges[1].set(m_origin + m_uAxis, m_vAxis, true, true);
    edges[2].set(m_origin + m_uAxis + m_vAxis, -m_uAxis, true, true);
    edges[3].set(m_origin + m_vAxis, -m_vAxis, true, true);
    return static_cast<int>(edges.size());
}

KxGePoint2d KxGeImpPlanarEnt::paramOf(const KxGePoint3d& point, const KxGeTol&) const {
    // If offset = s*u + t*v, then offset x v = s*(u x v) and u x offset = t*(u x v), so a single
    // component gives both. The largest one is the divisor, to keep away from zero. For u (2,0,0),
    // v (0,4,0) and offset (1,1,0) the result is 4/8 and 2/8.
    const KxGeVector3d across = m_uAxis.crossProduct(m_vAxis);
    unsigned axis = 2;
    for (const unsigned candidate : {0u, 1u}) {
        if (std::abs(across[candidate]) > std::abs(across[axis])) axis = candidate;
    }
    const KxGeVector3d offset = point - m_origin;
    return KxGePoint2d(offset.crossProduct(m_vAxis)[axis], m_uAxis.crossProduct(offset)[axis]) /
           across[axis];
}

void KxGeImpPlanarEnt::getEnvelope(KxGeInterval& uRange, KxGeInterval& vRange) const {
    for (KxGeInterval* range : {&uRange, &vRange}) {
        if (m_bounded) {
            range->set(0, 1);
        } else {
            range->set();
        }
    }
}

void KxGeImpPlanarEnt::evaluate(int numDeriv, KxGePointOnSurfaceData& data, bool allOrders) const {
    const PlaneEvaluator& plane = evaluatorOf(*this, data);
    if (!data.pointIsComputed())
        data.setPoint(plane.origin + plane.uAxis * data.param.x + plane.vAxis * data.param.y);
    if (numDeriv == 1 || allOrders) {
        data.setUDeriv(1, plane.uAxis);
        data.setVDeriv(1, plane.vAxis);
    }
    // A flat surface has zero second derivatives. Without allOrders, order 2 writes only these and
    // leaves the first derivatives alone.
    if (numDeriv == 2) {
        data.setUDeriv(2, KxGeVector3d::kIdentity);
        data.setVDeriv(2, KxGeVector3d::kIdentity);
        data.setMixedPartial(KxGeVector3d::kIdentity);
    }
}

void KxGeImpPlanarEnt::evalNormal(KxGePointOnSurfaceData& data) const {
    if (!data.evaluatorData) evaluate(0, data, false);
    const PlaneEvaluator& plane = evaluatorOf(*this, data);
    data.setNormal(sensed(plane.uAxis.crossProduct(plane.vAxis).normal()));
}
