/*
 * Computes points, first derivatives and normals of a surface at a signed distance from a base,
 * and rebuilds it as a surface of the base's own kind where that is possible. Evaluation reads the
 * base through a temporary point on it, moves those values by the pending matrix and then adds the
 * distance along the placed unit normal. The distance is already in the scale reached after the
 * transformations, so it is applied after the matrix. A pending matrix is never held together with
 * an owned base, which is transformed itself. Closest-point queries build the recognised surface
 * anew on each call.
 */
#include "geometry/surfaces/offset/offset_surface_impl.h"

#include <cmath>

#include "geometry/foundation/plane_impl.h"
#include "geometry/surfaces/analytic/round_impl.h"
#include "geometry/surfaces/analytic/ruled_impl.h"
#include "geometry/surfaces/point_on_surface_impl.h"

namespace {

// The argument is a by-value copy, so transformBy changes that copy and not the caller's vector.
KxGeVector3d transformed(KxGeVector3d vector, const KxGeMatrix3d* matrix) {
    return matrix ? vector.transformBy(*matrix) : vector;
}

KxGePoint3d transformed(KxGePoint3d point, const KxGeMatrix3d* matrix) {
    return matrix ? point.transformBy(*matrix) : point;
}

/// How the unit normal n = W / |W|, W = Pu x Pv, changes when W changes by `change`, turned to
/// the side of the base's own normal. Zero where W vanishes.
KxGeVector3d unitNormalChange(const KxGeVector3d& across, const KxGeVector3d& change,
                              const KxGeVector3d& baseNormal) {
    const double length = across.length();
    // The negated comparison also catches a NaN length, which `length <= 0` would let through.
    if (!(length > 0) || !std::isfinite(length)) return {};
    const KxGeVector3d unit = across / length;
    // Derivative of W / |W|: the part of the change along n only alters the length and drops out,
    // the rest is divided by |W|. With W = (0,0,2) and a change of (4,0,6), n is (0,0,1), the part
    // across is (4,0,0) and the result (2,0,0).
    const KxGeVector3d change2 = (change - unit * unit.dotProduct(change)) / length;
    // Pu x Pv can point against the base's own normal. The offset follows that normal, so its
    // change needs the same sign.
    return baseNormal.dotProduct(across) < 0 ? -change2 : change2;
}

/// The new radius of a round surface whose normal points outwards or not.
double offsetRadius(double radius, bool isOuter, double distance) {
    // With radius 5 and distance 2 an outward normal gives 7. An inward normal points at the
    // centre or axis, so the same distance gives 3.
    return isOuter ? radius + distance : radius - distance;
}

bool isRoundKind(KxGe::EntityId kind) {
    return kind == KxGe::kSphere || kind == KxGe::kCylinder || kind == KxGe::kTorus;
}

bool isPlaneKind(KxGe::EntityId kind) {
    return kind == KxGe::kPlane || kind == KxGe::kBoundedPlane;
}

}  // namespace

KxGeImpOffsetSurface::KxGeImpOffsetSurface() : KxGeImpSurface(KxGe::kOffsetSurface) {}

KxGeImpOffsetSurface::KxGeImpOffsetSurface(const KxGeImpSurface* base, double distance,
                                           bool makeCopy)
    : KxGeImpOffsetSurface() {
    m_distance = distance;
    adopt(base, makeCopy);
}

KxGeImpOffsetSurface::KxGeImpOffsetSurface(const KxGeImpOffsetSurface& other)
    : KxGeImpSurface(other), m_distance(other.m_distance) {
    // The copy starts without a pending matrix, as placedBase has already applied it. The distance
    // is taken unchanged because transformBy scaled it when the matrix arrived.
    if (other.m_base) m_ownedBase = other.placedBase();
    m_base = m_ownedBase.get();
}

KxGeImpOffsetSurface& KxGeImpOffsetSurface::operator=(const KxGeImpOffsetSurface& other) {
    if (this == &other) return *this;
    KxGeImpSurface::operator=(other);
    // Copied before release, since the other surface may be borrowing the very base that this one
    // owns and is about to delete.
    std::unique_ptr<KxGeImpSurface> base = other.m_base ? other.placedBase() : nullptr;
    std::unique_ptr<KxGeMatrix3d> pending;
    if (!other.m_base && other.m_pendingTransform)
        pending = std::make_unique<KxGeMatrix3d>(*other.m_pendingTransform);
    release();
    m_ownedBase = std::move(base);
    m_base = m_ownedBase.get();
    m_pendingTransform = std::move(pending);
    m_distance = other.m_distance;
    if (m_base) notifyModified();
    return *this;
}

KxGeImpOffsetSurface::~KxGeImpOffsetSurface() = default;

KxGeImpOffsetSurface& KxGeImpOffsetSurface::set(const KxGeImpSurface* base, double distance,
                                                bool makeCopy) {
    if (!base) return *this;
    // The new base may be the one owned now, so it is taken before that one goes.
    std::unique_ptr<KxGeImpSurface> previous = std::move(m_ownedBase);
    m_distance = distance;
    // The matrix belonged to the previous base and must not move the new one.
    m_pendingTransform.reset();
    m_base = nullptr;
    if (base == previous.get() && !makeCopy) {
        // Borrowing what is about to go would leave nothing: it stays owned.
        m_ownedBase = std::move(previous);
        m_base = m_ownedBase.get();
    } else {
        // `previous` lives until the function returns, so a copy of the formerly owned base can
        // still be made here.
        adopt(base, makeCopy);
    }
    notifyModified();
    return *this;
}

// The borrowing branch leaves m_ownedBase alone, so callers must have emptied it first; otherwise
// ownsBase would answer yes for a borrowed base.
void KxGeImpOffsetSurface::adopt(const KxGeImpSurface* base, bool makeCopy) {
    if (!base) return;
    if (makeCopy) {
        m_ownedBase.reset(base->copy());
        m_base = m_ownedBase.get();
    } else {
        m_base = base;
    }
}

void KxGeImpOffsetSurface::release() {
    m_ownedBase.reset();
    m_base = nullptr;
    m_pendingTransform.reset();
}

void KxGeImpOffsetSurface::getConstructionSurface(KxGeImpSurface*& surface) const {
    surface = m_base ? m_base->copy() : nullptr;
}

// Needs a base: m_base is dereferenced untested, and the callers check it. The matrix goes onto
// the copy, which leaves a borrowed base as it was.
std::unique_ptr<KxGeImpSurface> KxGeImpOffsetSurface::placedBase() const {
    std::unique_ptr<KxGeImpSurface> placed(m_base->copy());
    if (m_pendingTransform) placed->transformBy(*m_pendingTransform);
    return placed;
}

// The cast relies on recognised having checked the kind. A plane at z = 0 with normal +Z and
// distance 3 becomes the plane at z = 3.
std::unique_ptr<KxGeImpSurface> KxGeImpOffsetSurface::offsetPlane() const {
    std::unique_ptr<KxGeImpSurface> placed = placedBase();
    auto& plane = static_cast<KxGeImpPlanarEnt&>(*placed);
    KxGePoint3d origin;
    KxGeVector3d uAxis;
    KxGeVector3d vAxis;
    plane.get(origin, uAxis, vAxis);
    // The axes stay, so that the moved plane keeps the parameters of the offset.
    plane.set(plane.pointOnPlane() + plane.normal() * m_distance, uAxis, vAxis,
              plane.type() == KxGe::kBoundedPlane);
    return placed;
}

// Only the radius changes. Sphere and torus share one branch through the minor radius, so a torus
// gets a thicker or thinner tube and no new major radius is set.
std::unique_ptr<KxGeImpSurface> KxGeImpOffsetSurface::offsetRound() const {
    std::unique_ptr<KxGeImpSurface> placed = placedBase();
    if (placed->type() == KxGe::kCylinder) {
        auto& cylinder = static_cast<KxGeImpCylinder&>(*placed);
        const double radius = offsetRadius(cylinder.radius(), cylinder.isOuterNormal(), m_distance);
        // An inward cylinder of radius 5 at distance 5 shrinks to 0 and yields null; at distance 2
        // it keeps radius 3. A NaN radius also fails this test.
        if (!(radius >= kMinRadius)) return nullptr;
        cylinder.setRadius(radius);
        return placed;
    }
    auto& round = static_cast<KxGeImpRoundRevolution&>(*placed);
    const double radius = offsetRadius(round.minorRadius(), round.isOuterNormal(), m_distance);
    if (!(radius >= kMinRadius)) return nullptr;
    round.setMinorRadius(radius);
    return placed;
}

std::unique_ptr<KxGeImpSurface> KxGeImpOffsetSurface::offsetCone() const {
    std::unique_ptr<KxGeImpSurface> placed = placedBase();
    auto& cone = static_cast<KxGeImpCone&>(*placed);
    const bool isOuter = cone.isOuterNormal();
    double side = 0;
    // An outward normal needs a distance above kMinRadius, an inward one a distance below it. The
    // remaining combinations are not recognised and return null.
    if (isOuter && m_distance > kMinRadius) side = 1;
    if (!isOuter && m_distance < kMinRadius) side = -1;
    if (side == 0) return nullptr;
    double cosine = 0;
    double sine = 0;
    cone.getHalfAngle(cosine, sine);
    // An outward normal with distance 5 and an inward one with distance -5 both give 5 here.
    const double along = side * m_distance;
    const KxGeVector3d axis = cone.axisOfSymmetry();
    // The section of the base at the centre moves along the normal there, c U - s A.
    const KxGePoint3d center = cone.center() - axis.normal() * (along * sine);
    // With cosine 0.8, sine 0.6, radius 10 and `along` 5, the centre moves by -3 on the axis and
    // the radius becomes 14.
    const double radius = cone.radius() + along * cosine;
    KxGeInterval height;
    cone.getHeight(height);
    double startAngle = 0;
    double endAngle = 0;
    cone.getAnglesInU(startAngle, endAngle);
    // The parameter radius stays that of the base, so that v keeps its meaning.
    cone.set(cosine, sine, center, cone.paramRadius(), axis, cone.refAxis(), height, startAngle,
             endAngle);
    cone.setRadius(radius);
    return placed;
}

// Decides by the base's type alone. An offset of an offset is not looked through and gives null.
// The helpers may still return null when the radius vanishes or the cone's side does not fit.
std::unique_ptr<KxGeImpSurface> KxGeImpOffsetSurface::recognised() const {
    if (!m_base) return nullptr;
    const KxGe::EntityId kind = m_base->type();
    if (isPlaneKind(kind)) return offsetPlane();
    if (isRoundKind(kind)) return offsetRound();
    if (kind == KxGe::kCone) return offsetCone();
    return nullptr;
}

// The kind is enough here, because a plane has no radius that the distance could use up.
bool KxGeImpOffsetSurface::isPlane() const {
    return m_base && m_base->type() == KxGe::kPlane;
}

bool KxGeImpOffsetSurface::isBoundedPlane() const {
    return m_base && m_base->type() == KxGe::kBoundedPlane;
}

bool KxGeImpOffsetSurface::isSphere() const {
    // The kind alone does not settle it: an inward sphere of radius 2 at distance 2 has collapsed,
    // so the offset is actually built and then discarded.
    return m_base && m_base->type() == KxGe::kSphere && recognised();
}

bool KxGeImpOffsetSurface::isCylinder() const {
    return m_base && m_base->type() == KxGe::kCylinder && recognised();
}

bool KxGeImpOffsetSurface::isCone() const {
    return m_base && m_base->type() == KxGe::kCone && recognised();
}

bool KxGeImpOffsetSurface::isTorus() const {
    return m_base && m_base->type() == KxGe::kTorus && recognised();
}

bool KxGeImpOffsetSurface::getSurface(KxGeImpSurface*& surface) const {
    surface = recognised().release();
    return surface != nullptr;
}

// Ownership counts, so a copy of a borrowing surface is unequal to its source. The caller's
// tolerance is not used: distances are compared against kMinRadius and the bases with the global
// tolerance.
bool KxGeImpOffsetSurface::isEqualTo(const KxGeImpEntity3d& other, const KxGeTol&) const {
    if (&other == this) return true;
    if (other.type() != type()) return false;
    const auto& offset = static_cast<const KxGeImpOffsetSurface&>(other);
    if (offset.ownsBase() != ownsBase()) return false;
    if (!(std::abs(m_distance - offset.m_distance) < kMinRadius)) return false;
    if ((m_base == nullptr) != (offset.m_base == nullptr)) return false;
    if (m_base && !offset.m_base->isEqualTo(*m_base, KxGeContext::gTol)) return false;
    if (!m_pendingTransform || !offset.m_pendingTransform)
        return !m_pendingTransform && !offset.m_pendingTransform;
    return *m_pendingTransform == *offset.m_pendingTransform;
}

KxGeImpEntity3d& KxGeImpOffsetSurface::transformBy(const KxGeMatrix3d& matrix) {
    if (!m_base) return *this;
    // The scale is read from the image of the X axis alone, which presumes a uniform matrix. A
    // scale of 2 turns distance 3 into 6. Rotations skip the multiplication, so the distance
    // gathers no rounding from them.
    const KxGeVector3d unit = matrix * KxGeVector3d::kXAxis;
    if (!unit.isUnitLength()) m_distance *= unit.length();
    // A later matrix multiplies from the left, so it acts after those gathered before.
    if (m_pendingTransform) {
        *m_pendingTransform = matrix * *m_pendingTransform;
    } else if (m_ownedBase) {
        m_ownedBase->transformBy(matrix);
    } else {
        m_pendingTransform = std::make_unique<KxGeMatrix3d>(matrix);
    }
    notifyTransformed(matrix);
    return *this;
}

// The recognised surface has the base's parameters, so its answer is valid for this surface too.
// Without one, the general search of the base class takes over.
KxGePoint2d KxGeImpOffsetSurface::paramOf(const KxGePoint3d& point, const KxGeTol& tol) const {
    const std::unique_ptr<KxGeImpSurface> surface = recognised();
    if (!surface) return KxGeImpSurface::paramOf(point, tol);
    return surface->paramOf(point, tol);
}

KxGePoint3d KxGeImpOffsetSurface::closestPointTo(const KxGePoint3d& point,
                                                 const KxGeTol& tol) const {
    const std::unique_ptr<KxGeImpSurface> surface = recognised();
    if (!surface) return KxGeImpSurface::closestPointTo(point, tol);
    return surface->closestPointTo(point, tol);
}

void KxGeImpOffsetSurface::getClosestPointTo(const KxGePoint3d& point,
                                             KxGeImpPointOnSurface& onThis,
                                             const KxGeTol& tol) const {
    const std::unique_ptr<KxGeImpSurface> surface = recognised();
    if (!surface) return;
    // The result is tied to this surface, not to the recognised one, which is destroyed on return.
    // The point is projected first, so the parameter is sought for a point on the surface.
    onThis.setSurface(*this).setParameter(
        surface->paramOf(surface->closestPointTo(point, tol), tol));
}

// Offsetting does not change the parameters. Without a base both ranges stay as the caller passed
// them.
void KxGeImpOffsetSurface::getEnvelope(KxGeInterval& uRange, KxGeInterval& vRange) const {
    if (m_base) m_base->getEnvelope(uRange, vRange);
}

KxGePoint3d KxGeImpOffsetSurface::evalPoint(double u, double v) const {
    if (!m_base) return KxGePoint3d::kOrigin;
    const KxGeImpPointOnSurface onBase(*m_base, {u, v});
    // Take a base point at height 1 with normal +Z, offset by 3 and then scaled by 2. The stored
    // distance is 6, and 2 * 1 + 6 = 8 equals the scaled offset height 2 * (1 + 3).
    return placed(onBase.point()) + placedNormal(onBase) * m_distance;
}

KxGePoint3d KxGeImpOffsetSurface::placed(const KxGePoint3d& point) const {
    return transformed(point, m_pendingTransform.get());
}

KxGeVector3d KxGeImpOffsetSurface::placed(const KxGeVector3d& vector) const {
    return transformed(vector, m_pendingTransform.get());
}

KxGeVector3d KxGeImpOffsetSurface::placedNormal(const KxGeImpPointOnSurface& onBase) const {
    // Normalized again, so that a scaling pending matrix enters the distance once.
    return placed(onBase.normal()).normal();
}

void KxGeImpOffsetSurface::evaluate(int numDeriv, KxGePointOnSurfaceData& data, bool) const {
    if (!m_base) return;
    const KxGeImpPointOnSurface onBase(*m_base, data.param);
    // Must exist before the first set call, which marks the computed bits here as well as in the
    // record.
    if (!data.evaluatorData) data.evaluatorData = new KxGeEvaluatorDataSurface;
    const KxGeVector3d baseNormal = placedNormal(onBase);
    // The record's matrix acts on the finished offset point, so unlike the pending matrix it
    // scales the distance as well.
    data.setPoint(transformed(placed(onBase.point()) + baseNormal * m_distance, data.transform));
    if (numDeriv != 1) return;

    const KxGeVector3d du = placed(onBase.uDeriv(1));
    const KxGeVector3d dv = placed(onBase.vDeriv(1));
    const KxGeVector3d duu = placed(onBase.uDeriv(2));
    const KxGeVector3d dvv = placed(onBase.vDeriv(2));
    const KxGeVector3d duv = placed(onBase.mixedPartial());
    const KxGeVector3d across = du.crossProduct(dv);
    // Product rule for W = Pu x Pv, which is why first derivatives of the offset need second
    // derivatives of the base. The order of the factors fixes the sign.
    const KxGeVector3d acrossU = duu.crossProduct(dv) + du.crossProduct(duv);
    const KxGeVector3d acrossV = duv.crossProduct(dv) + du.crossProduct(dvv);
    const KxGeVector3d normalU = unitNormalChange(across, acrossU, baseNormal);
    const KxGeVector3d normalV = unitNormalChange(across, acrossV, baseNormal);
    // Derivative of P + d n. On a cylinder of radius 5 with Pu = (0,5,0), Pv = (0,0,1) and Puu =
    // (-5,0,0), the normal changes by (0,1,0), so distance 2 gives (0,7,0), as on radius 7.
    data.setUDeriv(1, transformed(du + normalU * m_distance, data.transform));
    data.setVDeriv(1, transformed(dv + normalV * m_distance, data.transform));
}

void KxGeImpOffsetSurface::evalNormal(KxGePointOnSurfaceData& data) const {
    if (!m_base) return;
    const KxGeImpPointOnSurface onBase(*m_base, data.param);
    KxGeVector3d normal = transformed(placedNormal(onBase), data.transform).normal();
    // The flag turns only the reported normal. Points still move along the base's normal, so
    // reversing does not throw the offset to the other side.
    if (m_normalReversed) normal.negate();
    data.setNormal(normal);
}
