/*
 * Keeps derivatives beside the vertices of a polyline, and manages the polylines that serve as
 * stored samples of a curve. A request for samples searches the links of the curve, and either
 * reuses what hangs there or builds and links a new polyline. Derivatives left out at that point
 * are computed from the source curve on first access. Events that arrive through the link later
 * move the samples with the curve or delete them.
 */
#include "geometry/splines/aug_polyline_impl.h"

#include "geometry/curves/point_on_curve_impl.h"

namespace {

constexpr std::string_view kCacheLink = KxGeLinkName::kSamplePoints;

bool isCacheLink(const KxGeLink& link) {
    return link.linkType() == KxGeLinkTypeTable::kLinkTypeTable.linkType(kCacheLink);
}

// Both ends must match the request, so samples over a wider interval are not reused. The cast
// relies on nothing but augmented polylines being linked under this name.
const KxGeImpAugPolyline3d* cachedSamples(const KxGeImpCurve3d& curve, double from, double to) {
    constexpr double kSameParam = 1e-10;
    for (auto* link = curve.firstLink(kCacheLink); link; link = curve.nextLink(link, kCacheLink)) {
        // An augmented polyline is a curve too and can itself be the member of such a link. Only
        // links that the curve owns lead to its own samples.
        if (link->owner() != &curve) continue;
        const auto* samples = static_cast<const KxGeImpAugPolyline3d*>(link->member());
        if (std::abs(samples->startParam() - from) < kSameParam &&
            std::abs(samples->endParam() - to) < kSameParam)
            return samples;
    }
    return nullptr;
}

KxGeVector3d elementOrZero(const KxGeVector3dArray& vectors, int index) {
    return index < vectors.length() ? vectors[index] : KxGeVector3d::kIdentity;
}

}  // namespace

KxGeImpAugPolyline3d::KxGeImpAugPolyline3d(const KxGeKnotVector& knots,
                                           const KxGePoint3dArray& points,
                                           const KxGeVector3dArray& vectors)
    : KxGeImpPolyline3d(knots, points), m_d1Vectors(vectors) {
    setKind(KxGe::kAugPolyline3d);
}

KxGeImpAugPolyline3d::KxGeImpAugPolyline3d(const KxGeImpCurve3d& curve, double from, double to,
                                           double approxEps, int level)
    : m_sourceCurve(&curve), m_approxTol(approxEps) {
    setKind(KxGe::kAugPolyline3d);
    KxGeImpPointOnCurve3d walker(curve);
    KxGePoint3dArray points;
    KxGeDoubleArray params;
    // A null array asks for no derivatives of that order. The member then stays empty, which
    // computeVectors() takes as the sign to fill it later.
    curve.getSamplePoints(from, to, approxEps, walker, points, params,
                          level > 0 ? &m_d1Vectors : nullptr, level > 1 ? &m_d2Vectors : nullptr);
    setVertices(params, points);
}

KxGeImpAugPolyline3d& KxGeImpAugPolyline3d::operator=(const KxGeImpAugPolyline3d& other) {
    m_d1Vectors = other.m_d1Vectors;
    m_d2Vectors = other.m_d2Vectors;
    m_approxTol = other.m_approxTol;
    KxGeImpPolyline3d::operator=(other);
    return *this;
}

const KxGeImpAugPolyline3d& KxGeImpAugPolyline3d::samplesOf(const KxGeImpCurve3d& curve,
                                                            double from, double to,
                                                            double approxEps, int level) {
    const KxGeImpAugPolyline3d* cached = cachedSamples(curve, from, to);
    // Samples made for 0.01 serve a request for 0.05, while a request for 0.001 replaces them. The
    // level is not compared, since missing derivatives can still be computed.
    if (cached && cached->approxTol() <= approxEps) return *cached;
    // This ends the life of references that earlier calls returned for the same interval. Without
    // a match the pointer is null and nothing happens.
    delete cached;
    auto* samples = new KxGeImpAugPolyline3d(curve, from, to, approxEps, level);
    samples->setInterval({from, to});
    curve.createLink(*samples, kCacheLink);
    // Must follow createLink(), because until then nothing uses the new samples. From here on the
    // link decides how long they live.
    samples->deleteIfNotUsed();
    return *samples;
}

// Works from const getters because the arrays are mutable. A filled array is taken as complete and
// is never refreshed here; without a source curve an empty one stays empty. One vector is taken
// per knot, so indices agree with the vertices.
KxGeVector3dArray& KxGeImpAugPolyline3d::computeVectors(int order,
                                                        KxGeVector3dArray& vectors) const {
    if (!m_sourceCurve || !vectors.isEmpty()) return vectors;
    KxGeImpPointOnCurve3d walker(*m_sourceCurve);
    for (const double knot : m_splineKnots.values()) vectors.append(walker.deriv(order, knot));
    return vectors;
}

// Pads with zero vectors first, so setting index 3 of five vertices without derivatives leaves
// five entries, four of them zero. The index must be below the number of fit points.
void KxGeImpAugPolyline3d::store(KxGeVector3dArray& vectors, int index,
                                 const KxGeVector3d& vector) {
    while (vectors.length() < numFitPoints()) vectors.append(KxGeVector3d::kIdentity);
    vectors[index] = vector;
    notifyModified();
}

KxGeVector3d KxGeImpAugPolyline3d::getVector(int index) const {
    return elementOrZero(computeD1Vectors(), index);
}

void KxGeImpAugPolyline3d::setVector(int index, const KxGeVector3d& vector) {
    // The derivatives are computed before the write. Otherwise the padding would put zeros where
    // the source curve has values.
    store(computeD1Vectors(), index, vector);
}

KxGeVector3d KxGeImpAugPolyline3d::getD2Vector(int index) const {
    return elementOrZero(computeD2Vectors(), index);
}

void KxGeImpAugPolyline3d::setD2Vector(int index, const KxGeVector3d& vector) {
    store(computeD2Vectors(), index, vector);
}

void KxGeImpAugPolyline3d::setApproxTol(double tolerance) {
    m_approxTol = tolerance;
    notifyModified();
}

void KxGeImpAugPolyline3d::eventModified(const KxGeLink& link) {
    // The member test matters because this polyline may also own samples of itself, and a change
    // to it must not delete it through that link. Nothing may touch the object after the deletion.
    if (isCacheLink(link) && link.member() == this) delete this;
}

void KxGeImpAugPolyline3d::eventTransformed(const KxGeLink& link, const KxGeMatrix3d& matrix) {
    // Beyond this the samples would be too far from the curve.
    constexpr double kLargestScale = 1.1;
    if (!isCacheLink(link) || link.member() != this) return;
    // A scale of 1.05 moves the samples along with the curve, and 1.2 drops them so that the next
    // request builds new ones. Shrinking keeps them.
    if (matrix.scale() > kLargestScale) {
        delete this;
    } else {
        transformDefinition(matrix);
    }
}

void KxGeImpAugPolyline3d::transformDefinition(const KxGeMatrix3d& matrix) {
    KxGeImpPolyline3d::transformDefinition(matrix);
    for (KxGeVector3d& vector : m_d1Vectors) vector.transformBy(matrix);
    for (KxGeVector3d& vector : m_d2Vectors) vector.transformBy(matrix);
}

bool KxGeImpAugPolyline3d::isEqualTo(const KxGeImpEntity3d& other, const KxGeTol& tol) const {
    // The base comparison has to run first, as the cast counts on it to turn away entities of
    // other kinds. Second derivatives take no part.
    return KxGeImpPolyline3d::isEqualTo(other, tol) &&
           kxgeAllEqual(m_d1Vectors, static_cast<const KxGeImpAugPolyline3d&>(other).m_d1Vectors,
                        tol);
}

// The caller owns both halves, and both stay null when there are no segments. The halves have no
// source curve, so they do not depend on its lifetime.
void KxGeImpAugPolyline3d::getSplitCurves(double param, KxGeImpCurve3d*& first,
                                          KxGeImpCurve3d*& second) const {
    first = nullptr;
    second = nullptr;
    if (!hasSegments()) return;
    KxGeVector3dArray vectors;
    // Reading through getVector() gives one vector per fit point, zero where none exists, so the
    // same place splits points and vectors alike.
    for (int i = 0; i < numFitPoints(); ++i) vectors.append(getVector(i));
    const Place place = placeOf(param);
    const auto [pointsBefore, pointsAfter] = splitValues(m_controlPoints, place);
    const auto [vectorsBefore, vectorsAfter] = splitValues(vectors, place);
    first = new KxGeImpAugPolyline3d(pointsBefore, vectorsBefore);
    second = new KxGeImpAugPolyline3d(pointsAfter, vectorsAfter);
    setEntityType(*first, KxGe::kAugPolyline3d, KxGe::kAugPolyline2d);
    setEntityType(*second, KxGe::kAugPolyline3d, KxGe::kAugPolyline2d);
}
