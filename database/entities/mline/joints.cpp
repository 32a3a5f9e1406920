// Corners, crossings and tees of two multilines, which may be the same one.

#include "database/core/angles.h"
#include "database/entities/mline/mline_impl.h"

namespace {

using Mline = KxDbImpMline;
using Position = KxDbMlinePosition;
using Status = Ozra::ErrorStatus;

/// One multiline of a joint, with the places on its path where it was picked and where it crosses.
struct Side {
    Side(Mline& picked, const KxGePoint3d& point) : mline(picked), pickPoint(point) {
        locatePick();
    }

    // Moves the pick to the reference line, where the crossings found from it lie too, so that the
    // two can be compared. Positions count by segment index, so this has to run again once
    // vertices of the multiline have been deleted.
    void locatePick() {
        mline.locatePoint(pickPoint, pick);
        pick = mline.onElement(pick, Mline::kReferenceLine);
    }
    // The picks of both sides guide the search, so both sides must exist and be located first. The
    // result is a position on this side only, and the other side needs its own call. On failure
    // `crossing` keeps its old value.
    Status findCrossing(const KxGePoint3d& point, const Side& other) {
        return mline.intersectWithMline(pickPoint, point, other.mline, pick, other.pick, crossing);
    }
    int elementCount() const { return mline.elementCount(); }
    int lastVertex() const { return mline.numVertices() - 1; }
    bool isMirrored() const { return mline.style.scale < 0; }
    // True if the part with the higher positions stays. A negative distance settles it as true,
    // and a pick in the segment that starts at the last vertex settles it as false; only otherwise
    // does the order of pick and crossing decide.
    bool keepsPartAfterCrossing() const {
        return pick.distance < 0 || (pick.segment < lastVertex() && pick > crossing);
    }

    Mline& mline;
    KxGePoint3d pickPoint;
    Position pick;
    Position crossing;
};

bool isSame(const Side& first, const Side& second) {
    return &first.mline == &second.mline;
}

int segmentsBetweenPicks(const Side& first, const Side& second) {
    return std::abs(first.pick.segment - second.pick.segment);
}

/// Where an element of one side meets an element of the other, near the positions of that kind.
Status crossElements(const Side& own, int element, const Side& other, int otherElement,
                     Position Side::*near, Position& found) {
    // `near` chooses whether the picks or the crossings guide the search, for both sides alike.
    // Each guide is moved to its element first, because crossingsWithMline reads the other
    // element's number from the position it is handed. Swapping the sides gives the place on the
    // other multiline instead.
    return own.mline.crossingsWithMline(element, own.mline.onElement(own.*near, element),
                                        other.mline,
                                        other.mline.onElement(other.*near, otherElement), found);
}

/// Of all the positions of the points on both multilines, the pair nearest to the two given.
Status nearestCrossing(const KxGePoint3dArray& points, const Mline& own, const Position& near,
                       const Mline& other, const Position& otherNear, Position& found) {
    std::optional<double> leastMiss;
    for (const KxGePoint3d& point : points) {
        std::vector<Position> ownPlaces;
        std::vector<Position> otherPlaces;
        own.locateAllPositions(point, ownPlaces);
        other.locateAllPositions(point, otherPlaces);
        for (const Position& ownPlace : ownPlaces) {
            const Position candidate = own.onElement(ownPlace, near.element);
            for (const Position& otherPlace : otherPlaces) {
                // Within one multiline every point also finds itself, and such a pair is no
                // crossing.
                if (&own == &other && ownPlace == otherPlace) continue;
                // The miss adds up how far the pair lies from the two guides along the paths. With
                // guides at 10 and 4, a pair at 12 and 5 misses by 2 + 1 = 3 and beats one at 9
                // and 9, which misses by 1 + 5 = 6.
                const double miss =
                    std::abs(own.distanceTo(candidate) - own.distanceTo(near)) +
                    std::abs(other.distanceTo(other.onElement(otherPlace, otherNear.element)) -
                             other.distanceTo(otherNear));
                // Pairs that miss equally are settled by the lower position, so the order of the
                // points does not matter for them. `found` is read only once a first pair has
                // filled it.
                const bool isBetter =
                    !leastMiss ||
                    (kxdbMlineIsZero(miss - *leastMiss) ? candidate < found : miss < *leastMiss);
                if (!isBetter) continue;
                leastMiss = miss;
                found = candidate;
            }
        }
    }
    // Without points, or with points that lie on just one of the multilines, there is no pair, and
    // `found` stays untouched.
    return leastMiss ? Ozra::eOk : Ozra::eInvalidInput;
}

/// By index: a vertex's own point need not lie on an element.
void deleteVertices(Mline& mline, int highest, int lowest) {
    // Goes downwards because each deletion renumbers the vertices behind it. A range with
    // `highest` below `lowest` deletes nothing.
    for (int index = highest; index >= lowest; --index) {
        if (mline.hasVertex(index)) mline.deleteVertex(index);
    }
}

/// Makes the crossing the start or the end of the multiline.
void endAtCrossing(Side& side, bool keepAfter, bool isInsideSegment) {
    // The vertex that becomes the new end. With vertices 0 to 4 and a crossing inside segment 2,
    // keeping the part after moves vertex 2 to the crossing and deletes 1 and 0; keeping the part
    // before moves vertex 3 and deletes 4. A crossing beyond the last vertex moves that vertex
    // itself, as there is no next one.
    int kept = side.crossing.segment;
    if (!keepAfter && isInsideSegment && kept < side.lastVertex()) ++kept;
    // Comes before the move and the deletions, because moveVertexAt looks at the start cap flag
    // when it decides whether to keep the first vertex's miter.
    if (keepAfter) {
        side.mline.setSupressStartCaps(true);
    } else {
        side.mline.setSupressEndCaps(true);
    }

    KxGePoint3d point;
    if (isInsideSegment && side.mline.pointAtPosition(side.crossing, point) == Ozra::eOk)
        side.mline.moveVertexAt(kept, point);
    deleteVertices(side.mline, keepAfter ? kept - 1 : side.lastVertex(), keepAfter ? 0 : kept + 1);
    // The deletions have renumbered the segments. Only the pick is renewed here; a caller that
    // still needs the crossing has to find it again.
    side.locatePick();
}

/// The element of the other multiline, of `otherCount`, that meets one of `count` in a corner.
int cornerPartner(int element, int count, int otherCount, int middle, bool isReversed) {
    const int fromFarSide = element - count + otherCount;
    int partner = 0;
    if (element == 0) {
        partner = 0;
    } else if (element == count - 1) {
        partner = otherCount - 1;
    } else if (element < count / 2) {
        partner = std::min(element, middle);
    } else if (isReversed) {
        partner = otherCount < count ? std::min(element, middle) : std::max(element, middle);
    } else {
        partner =
            otherCount > count ? std::min(fromFarSide, middle) : std::max(fromFarSide, middle);
    }
    return isReversed ? otherCount - 1 - partner : partner;
}

Status clipCorner(Side& own, const Side& other, bool keepAfter, bool isReversed) {
    const int count = own.elementCount();
    const int otherCount = other.elementCount();
    // With unequal counts, inner elements can end at a middle element of the other multiline, and
    // there are two candidates: `middle` and its mirror image, such as 2 and 3 of six. The one
    // whose crossing with element 0 lies farther from the pick is taken.
    int middle = std::min(count / 2, otherCount / 2);
    if (count != otherCount) {
        Position first;
        Position second;
        Status status = crossElements(own, 0, other, middle, &Side::crossing, first);
        if (status == Ozra::eOk)
            status = crossElements(own, 0, other, otherCount - 1 - middle, &Side::crossing, second);
        if (status != Ozra::eOk) return status;
        const auto miss = [&](const Position& place) {
            return std::abs(own.mline.distanceTo(place) - own.mline.distanceTo(own.pick));
        };
        if (miss(first) < miss(second)) middle = otherCount - 1 - middle;
    }
    // cornerPartner mirrors its result when reversed, so mirroring here as well cancels out: with
    // six elements, middle 2 becomes 3 here and 2 again there.
    if (isReversed) middle = otherCount - 1 - middle;

    Status status = Ozra::eOk;
    // Stops at the first failure; elements clipped before it stay clipped.
    for (int element = 0; element < count && status == Ozra::eOk; ++element) {
        Position end;
        status = crossElements(own, element, other,
                               cornerPartner(element, count, otherCount, middle, isReversed),
                               &Side::crossing, end);
        if (status == Ozra::eOk) status = own.mline.clipElementAt(end, keepAfter);
    }
    return status;
}

/// How many elements deep an element reaches into the other multiline.
int depthOf(int element, int count, int otherCount, Mline::JointMode mode) {
    if (mode != Mline::kMergedJoint) return 0;
    // Counted from the nearer edge, so element 3 of five has depth 1. The cap keeps the depth a
    // valid element index of the other multiline.
    return std::min(element < count / 2 ? element : count - 1 - element, otherCount / 2);
}

Status cutGaps(Side& own, const Side& other, Mline::JointMode mode, bool outermostOnly) {
    const int count = own.elementCount();
    Status status = Ozra::eOk;
    for (int element = 0; element < count && status == Ozra::eOk; ++element) {
        if (outermostOnly && element != 0 && element != count - 1) continue;
        const int depth = depthOf(element, count, other.elementCount(), mode);
        Position from;
        Position to;
        // The gap runs from the other's element at this depth to its mirror image. Merging two
        // multilines of four elements, element 0 is opened between the other's 0 and 3, but
        // element 1 only between 1 and 2. In the other modes the depth is 0, and the gap spans the
        // full width.
        status = crossElements(own, element, other, depth, &Side::crossing, from);
        if (status == Ozra::eOk)
            status = crossElements(own, element, other, other.elementCount() - 1 - depth,
                                   &Side::crossing, to);
        if (status == Ozra::eOk)
            status = own.mline.cutBetween(own.pickPoint, other.pickPoint, false, &from, &to);
    }
    return status;
}

/// Clips the stem's elements, and opens the bar between the places where they meet it.
Status joinTee(Side& stem, Side& bar, Mline::JointMode mode, bool keepAfter, bool meetsFarSide) {
    const int count = stem.elementCount();
    const int barCount = bar.elementCount();
    // The meeting places on the bar, by stem element. They are gathered for the whole stem first,
    // since each cut below needs a pair of them.
    std::vector<Position> onBar(count);
    Status status = Ozra::eOk;
    for (int element = 0; element < count && status == Ozra::eOk; ++element) {
        const int depth = depthOf(element, count, barCount, mode);
        const int partner = meetsFarSide ? barCount - 1 - depth : depth;
        Position end;
        status = crossElements(stem, element, bar, partner, &Side::pick, end);
        if (status == Ozra::eOk) status = stem.mline.clipElementAt(end, keepAfter);
        if (status == Ozra::eOk)
            status = crossElements(bar, partner, stem, element, &Side::pick, onBar[element]);
    }

    // An open tee opens just the bar's outermost element on the stem's side, and a closed one
    // leaves the bar whole. A merged tee with four elements each makes two cuts: between the
    // places of stem elements 0 and 3, then between those of 1 and 2.
    const int cuts = mode == Mline::kOpenJoint ? 1 : mode == Mline::kMergedJoint ? barCount / 2 : 0;
    // The limit by `count` keeps both indexes inside `onBar` when the bar has many more elements
    // than the stem.
    for (int cut = 0; cut < std::min(cuts, count) && status == Ozra::eOk; ++cut) {
        status = bar.mline.cutBetween(stem.pickPoint, bar.pickPoint, false, &onBar[cut],
                                      &onBar[count - 1 - cut]);
    }
    return status;
}

}  // namespace

Status KxDbImpMline::intersectWithMline(const KxGePoint3d& pick, const KxGePoint3d& crossing,
                                        const KxDbImpMline& other, const Position& near,
                                        const Position& otherNear, Position& found) const {
    KxGePoint3dArray points;
    if (crossing == pick) {
        entity()->intersectWith(other.entity(), KxDb::kExtendBoth, points,
                                KxDbMlineMarker::kWholePath, KxDbMlineMarker::kWholePath);
    } else {
        points.append(crossing);
    }
    return nearestCrossing(points, *this, near, other, otherNear, found);
}

Status KxDbImpMline::crossingsWithMline(int element, const Position& near,
                                        const KxDbImpMline& other, const Position& otherNear,
                                        Position& found) const {
    KxGePoint3dArray points;
    // `otherNear` must already be on the wanted element, as its number selects the marker; `near`
    // is moved to `element` here.
    const Status status = entity()->intersectWith(
        other.entity(), KxDb::kExtendBoth, points, KxDbMlineMarker::kFirstWholeElement + element,
        KxDbMlineMarker::kFirstWholeElement + otherNear.element);
    return status == Ozra::eOk
               ? nearestCrossing(points, *this, onElement(near, element), other, otherNear, found)
               : status;
}

Status KxDbImpMline::trimAtCrossing(const KxGePoint3d& pick, KxDbImpMline& otherMline,
                                    const KxGePoint3d& otherPick, const KxGePoint3d& crossing) {
    recordModified();
    if (closedMline()) return Ozra::eOk;
    if (!sameFrame(*this, otherMline)) return Ozra::eNonCoplanarGeometry;

    const KxDbMlineStyleScope scope;
    Side own(*this, pick);
    Side other(otherMline, otherPick);
    // Neighbouring segments already meet at their common vertex.
    if (isSame(own, other) && segmentsBetweenPicks(own, other) == 1) return Ozra::eOk;
    if (own.findCrossing(crossing, other) != Ozra::eOk) return Ozra::eNotApplicable;
    other.findCrossing(crossing, own);

    const bool keepAfter = own.keepsPartAfterCrossing();
    const bool keepAlike = keepAfter == other.keepsPartAfterCrossing();
    if (isSame(own, other)) {
        // A corner within one multiline joins the end of one part to the start of another, so two
        // parts on the same side of their crossings have nothing to join.
        if (keepAlike) return Ozra::eOk;
        const bool dropsLoop = keepAfter ? own.pick > other.pick : own.pick < other.pick;
        if (dropsLoop) {
            const auto [low, high] =
                std::minmax({own.crossing.segment - keepAfter, other.crossing.segment});
            deleteVertices(*this, high, low + 1);
            return Ozra::eEndOfObject;
        }
    }

    endAtCrossing(own, keepAfter, !kxdbMlineIsZero(own.crossing.distance));
    // The path has changed, so positions found before no longer hold. The other side needs this
    // only if it is the same multiline, since nothing else of it is edited here.
    if (isSame(own, other)) other.locatePick();
    own.findCrossing(crossing, other);
    if (isSame(own, other)) other.findCrossing(crossing, own);
    // Where one path ends and the other starts at the corner, elements meet in equal order. Two
    // starts or two ends reverse the order, and a negative scale on just one side reverses it once
    // more.
    return clipCorner(own, other, keepAfter, keepAlike != (own.isMirrored() != other.isMirrored()));
}

Status KxDbImpMline::cutAtCrossing(JointMode mode, const KxGePoint3d& pick,
                                   KxDbImpMline& otherMline, const KxGePoint3d& otherPick,
                                   KxGePoint3d& crossing) {
    recordModified();
    if (!sameFrame(*this, otherMline)) return Ozra::eNonCoplanarGeometry;

    const KxDbMlineStyleScope scope;
    Side own(*this, pick);
    Side other(otherMline, otherPick);
    if (isSame(own, other) && segmentsBetweenPicks(own, other) <= 1) return Ozra::eOk;
    crossing = pick;
    if (own.findCrossing(crossing, other) != Ozra::eOk) return Ozra::eNotApplicable;
    other.findCrossing(crossing, own);

    // This multiline loses all its elements inside the other. The other then stays whole in a
    // closed crossing, loses only its outermost elements in an open one, and is cut by depth in a
    // merged one.
    const Status status = cutGaps(own, other, mode, false);
    if (status != Ozra::eOk || mode == kClosedJoint) return status;
    return cutGaps(other, own, mode, mode == kOpenJoint);
}

Status KxDbImpMline::teeAtCrossing(JointMode mode, const KxGePoint3d& pick,
                                   KxDbImpMline& otherMline, const KxGePoint3d& otherPick,
                                   KxGePoint3d& crossing) {
    recordModified();
    if (closedMline()) return Ozra::eInvalidInput;
    if (!sameFrame(*this, otherMline)) return Ozra::eNonCoplanarGeometry;

    const KxDbMlineStyleScope scope;
    Side stem(*this, pick);
    Side bar(otherMline, otherPick);
    if (isSame(stem, bar) && segmentsBetweenPicks(stem, bar) <= 1) return Ozra::eOk;
    crossing = otherPick;
    if (bar.findCrossing(crossing, stem) != Ozra::eOk) return Ozra::eNotApplicable;
    // The stem must meet the bar between its ends, not on its extension. A closed bar has a
    // segment after its last vertex, so there the upper limit does not apply.
    const bool isBeyondBar = !otherMline.closedMline() && bar.crossing > Position{bar.lastVertex()};
    if (isBeyondBar || bar.crossing < Position{}) return Ozra::eNotApplicable;
    if (const Status status = stem.findCrossing(crossing, bar); status != Ozra::eOk) return status;

    const bool keepAfter = stem.pick.distance <= -kMlineTolerance || stem.pick > stem.crossing;
    const double turn = vertices[stem.crossing.segment].directionAngle(plane()) -
                        otherMline.vertices[bar.crossing.segment].directionAngle(plane());
    // A turn below half a circle means that the stem heads to the left of the bar. At a quarter
    // turn, with the part after the crossing kept and no mirroring, the stem stops at the element
    // 0 side; keeping the part before it, or mirroring the bar, makes it the far side.
    const bool meetsFarSide =
        (kxdbNormalizeAngle(turn) < KxGe::kPi) != (keepAfter != bar.isMirrored());
    // Within one multiline the bar's crossing has to lie in the part that the stem keeps, or
    // shortening the stem would take the bar away. Checked before the path is touched.
    if (isSame(stem, bar) &&
        (keepAfter ? stem.crossing > bar.crossing : stem.crossing < bar.crossing))
        return Ozra::eInvalidInput;

    endAtCrossing(stem, keepAfter, stem.crossing.distance >= kMlineTolerance);
    // joinTee is guided by the picks alone, so the crossings need no new search.
    if (isSame(stem, bar)) bar.locatePick();
    return joinTee(stem, bar, mode, keepAfter, meetsFarSide);
}
