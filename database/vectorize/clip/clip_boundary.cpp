/*
 * Clips segments against a boundary volume and keeps the transforms that lead into it. A segment
 * is taken into clip coordinates, trimmed by the back and front planes, cut in x and y by the
 * derived class, given its depth again and appended to the output in the caller's coordinates. The
 * base transforms come from set; a push derives the working ones in m_view from them, and a pop
 * cancels the move. A separate lookup at the end walks the chain of viewport entries.
 */
#include "database/vectorize/clip/clip_boundary.h"

#include "database/core/legacy/legacy_state.h"
#include "database/fileio/legacy/table_entry.h"
#include "database/include/block_reference.h"
#include "database/runtime/host_hooks.h"
#include "geometry/foundation/xy_plane.h"

namespace {

constexpr double kTolerance = 1e-6;

KxDbXform general(KxDbXform xform) {
    kxdbMarkMatrixGeneral(xform);
    return xform;
}

KxDbXform inverseOf(const KxDbXform& xform) {
    KxDbXform inverse;
    kxdbInvertMatrix(inverse, general(xform));
    return inverse;
}

/// Keeps what lies on one side of a plane: above it for the sign 1. False if nothing does.
bool clipDepth(KxDbClipSegment& segment, std::optional<double> plane, double sign) {
    if (!plane) return true;
    // The sign lets one test serve both planes. For the sign -1 and a plane at 5, an end at z = 7
    // gives -1 * (7 - 5) = -2 and is outside.
    const auto isOutside = [&](const KxGePoint3d& end) { return sign * (end.z - *plane) < 0; };
    if (isOutside(segment[0]) && isOutside(segment[1])) return false;

    const KxGeVector3d span = segment[1] - segment[0];
    // A segment this flat that still straddles the plane is kept whole, since dividing by its tiny
    // z span could throw the crossing far off.
    if (std::abs(span.z) < kTolerance) return true;
    KxGePoint3d crossing = segment[0] + span * ((*plane - segment[0].z) / span.z);
    crossing.z = *plane;
    // At most one end is outside here. From z = 0 to 10 with the plane at 4 and the sign 1, the
    // first end moves to 0.4 of the way; with both ends inside, the crossing goes unused.
    std::ranges::replace_if(segment, isOutside, crossing);
    return true;
}

}  // namespace

Ozra::ErrorStatus KxDbClipBoundary::set(const KxGePoint2dArray& points, const KxGeVector3d& normal,
                                        const KxGePoint3d& origin, const KxDbXform& clipTransform,
                                        const KxDbXform* inverseBlockTransform) {
    if (const auto status = takePoints(points); status != Ozra::eOk) return status;
    m_view.direction = normal;
    m_view.target = origin;
    // The clip's plane takes its UCS from the drawing being drawn, in the context in use.
    KxDbLegacyState& legacy = kxdbLegacy();
    // The update below is handed only the state, so the boundary's view has to be its current view
    // by then.
    const KxDbCurrentViewScope current(legacy, m_view);
    kxdbUpdateViewTransform(legacy);

    // A null pointer leaves the matrix of an earlier call in force.
    if (inverseBlockTransform) m_inverseBlockTransform = general(*inverseBlockTransform);
    m_clipTransform = general(clipTransform);
    m_inverseClipTransform = inverseOf(clipTransform);
    // Comes after the view update, so that m_view ends up with the clip transforms whatever the
    // update left there.
    resetViewTransforms();
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbClipBoundary::setFrontClip(double distance) {
    // The front plane is the upper limit of z. With the back at 2, a front of 2 is refused and one
    // of 3 is taken.
    if (m_backClip && distance - *m_backClip < kEqual) return Ozra::eOutOfRange;
    m_frontClip = distance;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbClipBoundary::setBackClip(double distance) {
    // Each setter checks against the other plane as it stands, so the order counts when both move:
    // from back 2 and front 3 to back 8 and front 10, the front has to go first.
    if (m_frontClip && *m_frontClip - distance < kEqual) return Ozra::eOutOfRange;
    m_backClip = distance;
    return Ozra::eOk;
}

void KxDbClipBoundary::validateExtents(const KxGePoint2d& corner, const KxGePoint2d& opposite) {
    m_view.windowMin = {std::min(corner.x, opposite.x), std::min(corner.y, opposite.y)};
    m_view.windowMax = {std::max(corner.x, opposite.x), std::max(corner.y, opposite.y)};
}

void KxDbClipBoundary::queryBounds(KxDbExtents& extents,
                                   const KxDbBlockReference& reference) const {
    queryBounds(extents, KxDbXform(reference.blockTransform()));
}

void KxDbClipBoundary::queryBounds(KxDbExtents& extents, const KxDbXform& blockToWorld) const {
    constexpr double kFar = 1e10;
    extents.set({m_view.windowMin.x, m_view.windowMin.y, m_backClip.value_or(-kFar)},
                {m_view.windowMax.x, m_view.windowMax.y, m_frontClip.value_or(kFar)});
    // Applied from right to left: out of clip coordinates, through the stored inverse block
    // transform, then to where this reference places the block. The stored matrices are used
    // rather than those of m_view, so a pushed transform has no influence.
    extents.transformBy(blockToWorld.asMatrix() * m_inverseBlockTransform.asMatrix() *
                        m_inverseClipTransform.asMatrix());
}

void KxDbClipBoundary::appendWorldPoints(KxGePoint3dArray& points) const {
    for (const KxGePoint2d& point : m_points) points.append(m_view.viewToWorld * KxGe::to3d(point));
}

void KxDbClipBoundary::appendWindowCorners(KxGePoint3dArray& points) const {
    const KxGePoint2d& low = m_view.windowMin;
    const KxGePoint2d& high = m_view.windowMax;
    // The corners go round the window, so they make an outline that does not cross itself: (0,0),
    // (4,0), (4,2), (0,2) for a window of 4 by 2.
    for (const KxGePoint2d& corner : {low, {high.x, low.y}, high, {low.x, high.y}}) {
        points.append(m_view.viewToWorld * KxGe::to3d(corner));
    }
}

void KxDbClipBoundary::resetViewTransforms() {
    m_view.worldToView = m_clipTransform;
    m_view.viewToWorld = m_inverseClipTransform;
}

void KxDbClipBoundary::install(const KxDbXform& xform) {
    // The product applies its middle argument first: a world point is moved back by the inverse,
    // then taken into clip coordinates. The line below is the mirror of this, and the two must
    // change together.
    kxdbMultiplyMatrix(m_view.worldToView, inverseOf(xform), m_view.worldToView);
    kxdbMultiplyMatrix(m_view.viewToWorld, m_view.viewToWorld, general(xform));
    m_view.transformApplies = true;
}

void KxDbClipBoundary::pushTransform(const KxDbXform& blockToWorld) {
    if (blockToWorld.isIdentity()) return;
    KxDbXform move;
    kxdbMultiplyMatrix(move, m_inverseBlockTransform, blockToWorld);
    // Starting from the base transforms makes a push replace the one before it, so that the moves
    // of successive references do not add up.
    resetViewTransforms();
    setViewTransforms(move, nullptr);
}

void KxDbClipBoundary::setViewTransforms(KxDbXform xform, const KxDbXform* inverse) {
    install(xform);
    m_pushedInverse = inverse ? *inverse : inverseOf(xform);
}

void KxDbClipBoundary::popTransform() {
    // Installing the inverse on top of the move cancels it. Only one inverse is held, so pushes do
    // not nest, and a second pop does nothing.
    if (m_pushedInverse) install(*m_pushedInverse);
    m_pushedInverse.reset();
}

void KxDbClipBoundary::planeZ(const Plane& plane, std::span<KxGePoint3d> points) {
    for (KxGePoint3d& point : points)
        point.z = -(plane[0] * point.x + plane[1] * point.y + plane[2]);
}

std::vector<KxGePoint3d> KxDbClipBoundary::liftToPlane(const Plane& plane,
                                                       std::span<const KxGePoint2d> points) {
    std::vector<KxGePoint3d> lifted;
    for (const auto& [x, y] : points)
        lifted.emplace_back(x, y, plane[0] * x + plane[1] * y + plane[2]);
    return lifted;
}

void KxDbClipBoundary::updateClipTransforms(const KxDbLegacyState& legacy) {
    m_toClip = m_view.worldToView;
    m_fromClip = m_view.viewToWorld;
    if (!hostViewMode) return;
    const KxDbLegacyView& host = *legacy.currentView;
    kxdbMultiplyMatrix(m_toClip, host.viewToWorld, m_toClip);
    kxdbMultiplyMatrix(m_fromClip, m_fromClip, host.worldToView);
}

bool KxDbClipBoundary::rejectsBox(const KxDbExtents& box) const {
    const KxGePoint3d& low = box.minPoint();
    const KxGePoint3d& high = box.maxPoint();
    // The comparisons are strict, so a box that only touches the window or a plane is kept: with
    // windowMax.x at 4, a box from x = 4 to 6 passes this test.
    return high.x < m_view.windowMin.x || low.x > m_view.windowMax.x ||
           high.y < m_view.windowMin.y || low.y > m_view.windowMax.y ||
           (m_backClip && high.z < *m_backClip) || (m_frontClip && low.z > *m_frontClip);
}

std::vector<KxDbClipSegment> KxDbClipBoundary::insidePieces(KxDbClipSegment segment) const {
    KxDbExtents box;
    for (const KxGePoint3d& end : segment) box.addPoint(end);
    if (rejectsBox(box) || !clipDepth(segment, m_backClip, 1) ||
        !clipDepth(segment, m_frontClip, -1))
        return {};

    const KxGeVector3d span = segment[1] - segment[0];
    // Seen along the normal, this segment is a single point, which cut does not accept. It lies
    // inside or outside as a whole.
    if (std::abs(span.x) < kEqual && std::abs(span.y) < kEqual) {
        return isPointInside(segment[0]) ? std::vector{segment} : std::vector<KxDbClipSegment>();
    }
    // If y hardly changes, x does, as the test above has shown, so the division below never has a
    // divisor near zero.
    const unsigned axis = std::abs(span.y) >= kEqual ? 1 : 0;
    std::vector<KxDbClipSegment> pieces = cut(segment);
    for (KxDbClipSegment& piece : pieces) {
        // From (0,0,0) to (0,10,20), a piece that ends at y = 4 gets z = 0 + 20 * 4 / 10 = 8.
        for (KxGePoint3d& end : piece)
            end.z = segment[0].z + span.z * (end[axis] - segment[0][axis]) / span[axis];
    }
    return pieces;
}

int KxDbClipBoundary::clipSegment(const KxDbClipSegment& segment) {
    KxDbLegacyState& legacy = kxdbLegacy();
    // Has to come before the scope below replaces the current view, because in host view mode this
    // call reads the host's view from there.
    updateClipTransforms(legacy);
    const KxDbCurrentViewScope current(legacy, m_view);
    const KxDbClipSegment inClip = {m_toClip * segment[0], m_toClip * segment[1]};
    const std::vector<KxDbClipSegment> pieces = insidePieces(inClip);
    for (const KxDbClipSegment& piece : pieces) {
        for (size_t end = 0; end < piece.size(); ++end) {
            // An uncut segment gives back the caller's own ends, free of the rounding of a trip
            // through both matrices.
            m_outputPoints.append(piece == inClip ? segment[end] : m_fromClip * piece[end]);
        }
    }
    return static_cast<int>(pieces.size());
}

std::unique_ptr<KxDbClipBoundary> KxDbClipWindow::clone() const {
    return std::make_unique<KxDbClipWindow>(*this);
}

Ozra::ErrorStatus KxDbClipWindow::takePoints(const KxGePoint2dArray& points) {
    if (points.length() < 2) return Ozra::eDegenerateGeometry;
    m_points = {points[0], points[1]};
    validateExtents(points[0], points[1]);
    return Ozra::eOk;
}

bool KxDbClipWindow::isPointInside(const KxGePoint3d& point) const {
    // The point is tested as a box without size, so the window's edge counts as inside, unlike
    // that of a polygon.
    return !rejectsBox({point, point});
}

std::vector<KxDbClipSegment> KxDbClipWindow::cut(const KxDbClipSegment& segment) const {
    KxDbClipSegment piece = segment;
    // A window is convex, so two inside ends mean that the whole segment is inside and the host
    // need not be asked.
    const bool isInside = isPointInside(piece[0]) && isPointInside(piece[1]);
    if (!isInside && !kxgiHostClipTest(piece.data())) return {};
    return {piece};
}

int16_t kxdbViewportIndexByNumber(const KxDbLegacyState& legacy, int16_t number) {
    const KxDbObjectId table = legacy.tables.vx;
    const int32_t count = smioEntryCount(table);
    KxDbLegacyTableEntry entry;
    int32_t index = legacy.viewportIndex;
    // The count of positions ends a chain that runs in a circle.
    for (int32_t position = 1; index > 0 && index < count && position <= count; ++position) {
        // With a chain that starts at entry 3 and links to 1, the number 1 answers position 2. A
        // linked index of 0 ends the chain.
        if (index == number) return static_cast<int16_t>(position);
        if (!smioGetEntry(table, index, entry)) break;
        index = entry.vx.linkedIndex;
    }
    // Reads the entry of the number asked for over the last one of the chain, so the flag tested
    // below is its own. A number outside the table answers 0.
    const bool exists = number >= 0 && number < count && smioGetEntry(table, number, entry);
    return exists && (entry.flags & KxDbLegacyTableEntry::Vx::kOnFlag) ? -1 : 0;
}

int16_t kxdbViewportIndexByNumber(int16_t number) {
    return kxdbViewportIndexByNumber(kxdbLegacy(), number);
}
