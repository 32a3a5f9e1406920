/*
 * Evaluates and edits a curve that runs at a fixed distance beside a base curve, leaving the base
 * itself unchanged. The state is a form: base, normal, distance, optional matrix, and the shift
 * and direction that turn own parameters into base parameters. A point is found by mapping the
 * parameter, stepping sideways from the base and only then applying the matrix. Offsets of offsets
 * are folded by collapsed and extendBy into one form over the innermost base, which evaluation and
 * several queries use. A base is replaced through setForm, which keeps the links in step.
 */
#include "geometry/curves/offset_curve_impl.h"

#include "geometry/curves/elliptic_arc_impl.h"
#include "geometry/curves/linear_entity_impl.h"
#include "geometry/curves/point_on_curve_impl.h"
#include "geometry/foundation/plane_impl.h"

namespace {

/// The values shift + t, or shift - t, for t in the range.
KxGeInterval mapped(const KxGeInterval& range, double shift, bool direction) {
    KxGeInterval result(range.tolerance());
    if (direction) {
        if (range.isBoundedBelow()) result.setLower(shift + range.lowerBound());
        if (range.isBoundedAbove()) result.setUpper(shift + range.upperBound());
    } else {
        // Running backwards, the bounds trade places: with shift 10 the range [1, 3] becomes [7,
        // 9], and a range with only a lower bound gets only an upper one.
        if (range.isBoundedBelow()) result.setUpper(shift - range.lowerBound());
        if (range.isBoundedAbove()) result.setLower(shift - range.upperBound());
    }
    return result;
}

/// What becomes of a unit square about the normal: the side from which it then looks
/// counter-clockwise, at the length of its area.
KxGeVector3d imageOfPlane(const KxGeMatrix3d& matrix, const KxGeVector3d& normal) {
    const KxGeVector3d axis = normal.perpVector();
    // Doubling all lengths gives a result of length 4, from which extendBy takes the square root.
    // Under a mirroring matrix the result points opposite to the transformed normal, because the
    // images of the two sides turn the other way.
    return (matrix * axis).crossProduct(matrix * normal.crossProduct(axis));
}

// Computes points and derivatives from the collapsed form, taken once at construction, so that a
// chain of offsets needs only one walk along the innermost base.
class KxGeOffsetCrvEvalData : public KxGeEvaluatorDataCurve {
public:
    KxGeOffsetCrvEvalData(const KxGeImpOffsetCurve3d& curve, const KxGeMatrix3d* transform)
        : m_form(curve.collapsed()),
          m_offset(m_form.normal * m_form.distance),
          m_onBase(*m_form.base) {
        // The caller's transform acts after the curve's own matrix, hence its place on the left.
        if (transform) m_form.matrix = m_form.matrix ? *transform * *m_form.matrix : *transform;
    }

    void evaluate(int order, KxGePointOnCurve3dData& data) {
        const double param = m_form.baseParam(data.parameter());
        // A repeated request at the same parameter leaves m_onBase as it stands.
        if (m_onBase.parameter() != param) m_onBase.setParameter(param);
        if (!data.pointIsComputed()) data.setPoint(m_form.placed(m_onBase.point() + sideways(0)));
        for (int k = 1; k <= order; ++k) {
            if (!data.derivIsComputed(k)) data.setDeriv(k, derivative(k));
        }
    }

private:
    KxGeVector3d derivative(int order) const {
        // unitTangent goes no further than the second derivative, so with a distance the higher
        // orders yield a default vector. At zero distance they come straight from the base.
        if (order > 2 && m_form.distance != 0) return {};
        KxGeVector3d result = m_onBase.deriv(order) + sideways(order);
        // Where the base parameter is shift - t, each differentiation brings a factor of -1, which
        // survives in the odd orders.
        if (!m_form.direction && order % 2 == 1) result.negate();
        return m_form.matrix ? *m_form.matrix * result : result;
    }
    KxGeVector3d sideways(int order) const {
        // The normal crossed with the tangent points to the left, seen from the normal's tip. At
        // zero distance the tangent is not asked for, so a base standing still causes no division
        // by its speed.
        return m_form.distance == 0 ? KxGeVector3d() : m_offset.crossProduct(unitTangent(order));
    }
    /// The unit tangent of the base, or its first or second derivative.
    KxGeVector3d unitTangent(int order) const {
        const double speed = m_onBase.deriv(1).length();
        const KxGeVector3d tangent = m_onBase.deriv(1) / speed;
        if (order == 0) return tangent;
        const KxGeVector3d second = m_onBase.deriv(2) / speed;
        const double growth = second.dotProduct(tangent);
        // The change of length is taken out, which leaves the part of the second derivative that
        // turns the tangent.
        const KxGeVector3d turning = second - tangent * growth;
        if (order == 1) return turning;
        const KxGeVector3d third = m_onBase.deriv(3) / speed;
        // This is the derivative of growth; with it, the last line differentiates turning once
        // more. On a unit circle at unit speed growth and change are both 0, and the result is
        // third, the tangent negated.
        const double change = third.dotProduct(tangent) + second.lengthSqrd() - 2 * growth * growth;
        return third - (turning + second) * growth - tangent * change;
    }

    // The order of these members matters: the other two are initialised from m_form.
    KxGeOffsetForm m_form;
    KxGeVector3d m_offset;
    KxGeImpPointOnCurve3d m_onBase;
};

}  // namespace

KxGeInterval KxGeOffsetForm::baseRange(const KxGeInterval& range) const {
    return mapped(range, shift, direction);
}

KxGeInterval KxGeOffsetForm::ownRange(const KxGeInterval& range) const {
    // The inverse map has the same shape, with the own parameter of base parameter 0 as its shift.
    // Forwards with shift 2, base 5 is own 3, which is -2 + 5.
    return mapped(range, ownParam(0), direction);
}

// Lays another offset on top of this one, so that a single form over the same base gives the final
// curve. The base named by outer is not read. Distance, shift and direction are worked out from
// the old matrix and direction, so the order of the steps matters.
void KxGeOffsetForm::extendBy(const KxGeOffsetForm& outer) {
    if (normal.isZeroLength() && !outer.normal.isZeroLength()) {
        // The outer normal lives in the space after the matrix, so it is taken back through the
        // inverse. The old distance had no side to go to without a normal and is dropped.
        normal = matrix ? imageOfPlane(matrix->inverse(), outer.normal).normal() : outer.normal;
        distance = 0;
    }
    if (outer.distance != 0 && !outer.normal.isZeroLength()) {
        const KxGeVector3d image = matrix ? imageOfPlane(*matrix, normal) : normal;
        const double scale = matrix ? std::sqrt(image.length()) : 1;
        // On a reversed curve left and right trade places, so a normal that agrees with the image
        // then counts as the other side.
        const bool sameSide = (outer.normal.dotProduct(image) >= 0) == direction;
        // The distance applies before the matrix and must be undone by its scale. With a doubling
        // matrix, an inner distance of 1 and an outer one of 6 on the same side give 1 + 6 / 2 =
        // 4, which is placed at 8 = 2 + 6.
        distance += (sameSide ? outer.distance : -outer.distance) / scale;
    }
    if (outer.matrix) matrix = matrix ? *outer.matrix * *matrix : *outer.matrix;
    // This needs the direction from before the next line. Shift 10 backwards followed by shift 4
    // backwards gives shift 6 forwards, since 10 - (4 - t) = 6 + t.
    shift = baseParam(outer.shift);
    direction = direction == outer.direction;
}

// The argument must be an offset curve, as the cast is unchecked.
const KxGeImpCurve3d& kxgeOffsetBase(const KxGeImpCurve3d& offsetCurve) {
    return *static_cast<const KxGeImpOffsetCurve3d&>(offsetCurve).curve();
}

// With noCollapse the given base is kept even if it is itself an offset curve. Otherwise such a
// base is folded away, and the new curve links to the innermost base instead. The interval comes
// from the given base in both cases.
KxGeImpOffsetCurve3d::KxGeImpOffsetCurve3d(const KxGeImpCurve3d& base, const KxGeVector3d& normal,
                                           double distance, bool noCollapse)
    : KxGeImpCurve3d(KxGe::kOffsetCurve3d), m_interval(base.interval()) {
    KxGeOffsetForm form{&base, normal.normal(), distance, {}};
    if (const KxGeImpOffsetCurve3d* inner = noCollapse ? nullptr : cast(base)) {
        const KxGeOffsetForm outer = std::exchange(form, inner->collapsed());
        form.extendBy(outer);
        // Turning both the normal and the distance leaves the curve where it is, but brings the
        // normal to the caller's side.
        if (form.normal.dotProduct(normal) < 0) {
            form.normal.negate();
            form.distance = -form.distance;
        }
        if (form.matrix == KxGeMatrix3d::kIdentity) form.matrix.reset();
    }
    setForm(form);
}

// The copy shares the base and makes its own link to it through setForm.
KxGeImpOffsetCurve3d::KxGeImpOffsetCurve3d(const KxGeImpOffsetCurve3d& other)
    : KxGeImpCurve3d(other), m_interval(other.m_interval) {
    setForm(other.m_form);
}

KxGeImpOffsetCurve3d& KxGeImpOffsetCurve3d::operator=(const KxGeImpOffsetCurve3d& other) {
    KxGeImpCurve3d::operator=(other);
    m_interval = other.m_interval;
    setForm(other.m_form);
    return *this;
}

// A stretch has neither normal nor distance and only narrows the curve to the range. The caller
// owns the result.
KxGeImpOffsetCurve3d* KxGeImpOffsetCurve3d::newStretch(const KxGeImpCurve3d& curve,
                                                       const KxGeInterval& range) {
    auto* stretch = new KxGeImpOffsetCurve3d(curve, KxGeVector3d::kIdentity, 0, false);
    curve.setEntityType(*stretch, KxGe::kOffsetCurve3d, KxGe::kOffsetCurve2d);
    stretch->setInterval(range);
    return stretch;
}

// The new link comes first: the old base may go with its last link, and take the new one along.
void KxGeImpOffsetCurve3d::setForm(const KxGeOffsetForm& form) {
    const KxGeImpCurve3d* old = m_form.base;
    m_form = form;
    createLink(*m_form.base, KxGeLinkName::kExactOffset);
    if (old) removeLink(*old, KxGeLinkName::kExactOffset);
    notifyModified();
}

// Recurses to the innermost base first, then adds each offset on the way back out.
KxGeOffsetForm KxGeImpOffsetCurve3d::collapsed() const {
    const KxGeImpOffsetCurve3d* inner = cast(*m_form.base);
    if (!inner) return m_form;
    KxGeOffsetForm form = inner->collapsed();
    form.extendBy(m_form);
    return form;
}

const KxGeImpCurve3d* KxGeImpOffsetCurve3d::curve(double& distance, KxGeVector3d& normal,
                                                  KxGeMatrix3d& matrix, bool& direction) const {
    const KxGeOffsetForm form = collapsed();
    distance = form.distance;
    normal = form.normal;
    matrix = form.matrix.value_or(KxGeMatrix3d::kIdentity);
    direction = form.direction;
    return form.base;
}

// Keeps the distance but drops any matrix, shift and reversal. The normal is kept if the new base
// allows it, replaced by that of the base's plane if not, and cleared for a base that is not
// planar.
KxGeImpOffsetCurve3d& KxGeImpOffsetCurve3d::setCurve(const KxGeImpCurve3d& base) {
    KxGeVector3d normal = m_form.normal;
    if (!normal.isZeroLength()) {
        KxGeImpPlanarEnt plane;
        KxGeImpLinearEnt3d line;
        // A straight base lies in many planes, and the present one may be among them.
        const bool fits = base.isLinear(line) && line.direction().isPerpendicularTo(normal);
        if (!base.isPlanar(plane)) {
            normal = KxGeVector3d::kIdentity;
        } else if (!fits && !plane.normal().isParallelTo(normal)) {
            normal = plane.normal();
        }
    }
    // The interval is set before setForm, which notifies those who depend on this curve.
    m_interval = base.interval();
    setForm({&base, normal, m_form.distance, {}});
    return *this;
}

KxGeImpOffsetCurve3d& KxGeImpOffsetCurve3d::setNormal(const KxGeVector3d& normal) {
    // The normal is brought to unit length so that the distance alone sets the width of the
    // offset.
    m_form.normal = normal.normal();
    notifyModified();
    return *this;
}

KxGeImpOffsetCurve3d& KxGeImpOffsetCurve3d::setOffsetDistance(double distance) {
    m_form.distance = distance;
    notifyModified();
    return *this;
}

void KxGeImpOffsetCurve3d::eventModified(const KxGeLink& link) {
    // The caches of this curve are linked to it too.
    if (link.member() == m_form.base) notifyModified();
}

KxGeImpEntity3d& KxGeImpOffsetCurve3d::transformBy(const KxGeMatrix3d& matrix) {
    // The base may be shared, so the transformation is stored here, after any earlier one.
    m_form.matrix = matrix * transformation();
    notifyTransformed(matrix);
    return *this;
}

// Restores the full range. A copy of the base is reset to find it, so that the base keeps its own
// interval.
KxGeImpCurve3d& KxGeImpOffsetCurve3d::setInterval() {
    const std::unique_ptr<KxGeImpCurve3d> base(m_form.base->copy());
    return setInterval(m_form.ownRange(base->setInterval().interval()));
}

KxGeImpCurve3d& KxGeImpOffsetCurve3d::setInterval(const KxGeInterval& interval) {
    m_interval = interval;
    notifySetInterval();
    return *this;
}

KxGeImpCurve3d& KxGeImpOffsetCurve3d::reverseParam() {
    const KxGeInterval range = m_form.base->interval();
    const double sum = range.isBounded() ? range.lowerBound() + range.upperBound() : 0;
    // The new parameter is sum - t. For a base over [2, 5] the sum is 7, and a stretch over [2, 3]
    // becomes [4, 5].
    m_interval = mapped(m_interval, sum, false);
    // The shift must be taken with the old direction, before it is flipped.
    m_form.shift = m_form.baseParam(sum);
    m_form.direction = !m_form.direction;
    notifyModified();
    return *this;
}

void KxGeImpOffsetCurve3d::evaluate(int order, KxGePointOnCurve3dData& data, bool) const {
    data.evalDataOrNew<KxGeOffsetCrvEvalData>(*this, data.transform()).evaluate(order, data);
}

bool KxGeImpOffsetCurve3d::isEqualTo(const KxGeImpEntity3d& other, const KxGeTol& tol) const {
    if (other.type() != type()) return false;
    const KxGeOffsetForm ours = collapsed();
    const KxGeOffsetForm theirs = static_cast<const KxGeImpOffsetCurve3d&>(other).collapsed();
    // Two forms without a normal also match, although their dot product is 0.
    const bool sameSide = ours.normal.dotProduct(theirs.normal) > 0 || ours.normal == theirs.normal;
    return ours.base->isEqualTo(*theirs.base, tol) &&
           std::abs(ours.distance - theirs.distance) < tol.equalPoint() && sameSide &&
           ours.matrix.value_or(KxGeMatrix3d::kIdentity)
               .isEqualTo(theirs.matrix.value_or(KxGeMatrix3d::kIdentity), tol) &&
           ours.direction == theirs.direction;
}

// Ends that meet on the base are not enough: the first derivatives must agree too, since the
// sideways step follows the tangent and would part the ends at a corner.
bool KxGeImpOffsetCurve3d::isClosed(const KxGeTol& tol) const {
    if (!m_interval.isBounded()) return false;
    if (KxGeImpCurve3d::isClosed(tol)) return true;
    const KxGeOffsetForm form = collapsed();
    const KxGeImpPointOnCurve3d start(*form.base, form.baseParam(m_interval.lowerBound()));
    const KxGeImpPointOnCurve3d end(*form.base, form.baseParam(m_interval.upperBound()));
    return start.point().isEqualTo(end.point(), tol) && start.deriv(1).isEqualTo(end.deriv(1), tol);
}

bool KxGeImpOffsetCurve3d::isPlanar(KxGeImpPlanarEnt& plane, const KxGeTol& tol) const {
    // The plane that a straight base names need not hold its offset.
    if (KxGeImpLinearEnt3d line; isLinear(line, tol)) return line.isPlanar(plane, tol);
    if (!m_form.base->isPlanar(plane, tol)) return false;
    if (m_form.matrix) plane.transformBy(*m_form.matrix);
    return true;
}

bool KxGeImpOffsetCurve3d::isLinear(KxGeImpLinearEnt3d& line, const KxGeTol& tol) const {
    const KxGeOffsetForm form = collapsed();
    if (!form.base->isLinear(line, tol)) return false;
    // The step is made before the matrix, in the space of the base. Without a normal the product
    // is zero and the line stays.
    line.translateBy(form.normal.crossProduct(line.direction()).normal() * form.distance);
    if (form.matrix) line.transformBy(*form.matrix);
    return true;
}

// A trimmed curve is not periodic: its interval must map onto the whole interval of the base.
bool KxGeImpOffsetCurve3d::isPeriodic(double& period) const {
    return m_form.base->isPeriodic(period) && isClosed() &&
           m_form.base->interval() == m_form.baseRange(m_interval);
}

// The simpler entity is made only to read its type and is deleted again.
bool KxGeImpOffsetCurve3d::isDegenerate(KxGe::EntityId& kind, const KxGeTol& tol) const {
    KxGeImpEntity3d* simpler = nullptr;
    if (!isDegenerate(simpler, tol)) return false;
    kind = simpler->type();
    delete simpler;
    return true;
}

// The case found is a circular base whose offset shrinks to its centre. The caller owns the point
// returned in simpler, which is null when the answer is false.
bool KxGeImpOffsetCurve3d::isDegenerate(KxGeImpEntity3d*& simpler, const KxGeTol& tol) const {
    simpler = nullptr;
    const KxGeOffsetForm form = collapsed();
    const KxGeImpEllipArc3d* arc = KxGeImpEllipArc3d::cast(*form.base);
    if (!arc || !arc->isCircular(tol)) return false;
    // About the arc's own normal a positive distance leads towards the centre. Radius 5 with
    // distance 5 collapses, while -5 gives a circle of radius 10.
    const double inwards = form.distance * form.normal.dotProduct(arc->normal());
    if (!(std::abs(arc->majorRadius() - inwards) < tol.equalPoint())) return false;
    simpler = newPosition(form.placed(arc->center()));
    return true;
}

double KxGeImpOffsetCurve3d::length(double from, double to, double tol) const {
    if (!m_form.liesOnBase()) return KxGeImpCurve3d::length(from, to, tol);
    // On a reversed curve baseRange also puts the bounds back in rising order.
    const KxGeInterval range = m_form.baseRange({from, to});
    return m_form.base->length(range.lowerBound(), range.upperBound(), tol);
}

double KxGeImpOffsetCurve3d::paramAtLength(double datum, double length, bool forward,
                                           double tol) const {
    if (!m_form.liesOnBase()) return KxGeImpCurve3d::paramAtLength(datum, length, forward, tol);
    // Walking backwards along a reversed curve is walking forwards along its base.
    return m_form.ownParam(m_form.base->paramAtLength(m_form.baseParam(datum), length,
                                                      forward == m_form.direction, tol));
}

void KxGeImpOffsetCurve3d::getSplitCurves(double param, KxGeImpCurve3d*& first,
                                          KxGeImpCurve3d*& second) const {
    kxgeSplitByInterval(*this, param, first, second);
}

KxGeImpEntity3d* KxGeImpOffsetCurve3d::exactOffset(double distance, const KxGeVector3d& normal,
                                                   KxGeDoubleArray* starts, KxGeDoubleArray* ends,
                                                   KxGe::OffsetCrvExtType,
                                                   const KxGeTol& tol) const {
    KxGeImpOffsetCurve3d* offset = copy();
    // The base stays the same, so the copy's link still holds and setForm is not needed.
    offset->m_form.extendBy({this, normal.normal(), distance, {}});
    return closeOffset(offset, starts, ends, tol);
}
