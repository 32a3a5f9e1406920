/*
 * Edits a hatch's loops, keeps its links to the objects that bound it, and places and transforms
 * its plane. Loops hold plane coordinates, and the source ids that tie them to boundary objects.
 * Those objects name the hatch as a persistent reactor in return: dropping associativity removes
 * that link, a swap of ids exchanges it and an audit restores it. What is kept of the shape
 * between draws is forgotten by `recordModified` and by an open for anything but reading, after
 * which it has to be found anew.
 */
#include "database/annotation/hatch/hatch_impl.h"

#include <unordered_set>

#include "database/annotation/hatch/hatch_boundary.h"
#include "database/core/database_impl.h"
#include "database/core/legacy_math.h"
#include "database/include/audit_info.h"
#include "database/include/current_drawing.h"
#include "database/include/database.h"
#include "database/include/opened.h"
#include "database/include/resource_strings.h"
#include "database/runtime/formatted_output.h"
#include "geometry/foundation/plane.h"

namespace {

constexpr int kNoLongerAssociativeMessage = 16246;

/// Runs `change` on the object of the id, opened for write, also on a locked layer.
template <class Change>
void changeBoundaryObject(KxDbObjectId id, Change change) {
    KxDbObject* object = nullptr;
    const Ozra::ErrorStatus status =
        kxdbOpenKxDbObjectIgnoreLock(object, id, KxDb::kForWrite, true);
    // An object opened here is closed here. One that someone already has open for read is raised
    // to write and lowered again, so its holder finds it as before. Other failures leave the
    // object alone, and the caller hears nothing of them.
    if (status == Ozra::eOk) {
        change(object);
        object->close();
    } else if (status == Ozra::eWasOpenForRead && id->residentObject()) {
        KxDbObject* resident = id->residentObject();
        if (resident->upgradeOpen() != Ozra::eOk) return;
        change(resident);
        resident->downgradeOpen();
    }
}

/// Whether the object names the reactor among its persistent reactors.
bool kxdbHasPersistentReactor(const KxDbObject& object, KxDbObjectId reactor) {
    const KxDbVoidPtrArray* reactors = object.reactors();
    if (!reactors) return false;
    for (const void* entry : *reactors) {
        // The list can also hold plain reactor pointers, so an entry is taken for an id only after
        // the first test.
        if (kxdbIsPersistentReactor(entry) && kxdbPersistentReactorObjectId(entry) == reactor)
            return true;
    }
    return false;
}

}  // namespace

KxDbImpHatch::KxDbImpHatch() {
    // The reactor is a member and points back to the hatch that contains it, so the pointer cannot
    // outlive its target.
    edReactor.hatch = this;
}

// Defined here because the header only declares the boundary reactor ahead of this class, and
// deleting it needs the complete type. Deleting it also detaches it from the objects it watches.
KxDbImpHatch::~KxDbImpHatch() = default;

// Loops ---------------------------------------------------------------------------------------

Ozra::ErrorStatus KxDbImpHatch::insertLoop(int index, KxDbHatchLoop loop) {
    // An index equal to the count appends: with three loops, 0 to 3 are accepted and 4 is not. The
    // callers in this file record the change before they come here.
    if (index < 0 || index > numLoops()) return Ozra::eInvalidIndex;
    loops.insert(loops.begin() + index, std::move(loop));
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpHatch::insertEdgeLoop(int index, int32_t type,
                                               const KxGeVoidPointerArray& edges,
                                               const KxGeIntArray& edgeTypes,
                                               const KxDbObjectIdArray& ids) {
    recordModified();
    if (index < 0 || index > numLoops()) return Ozra::eInvalidIndex;
    if (edges.length() != edgeTypes.length()) return Ozra::eInvalidInput;
    // The curves are checked before any is adopted, so after an error they still belong to the
    // caller. The range test relies on the edge types being consecutive from line to spline.
    for (int i = 0; i < edges.length(); ++i) {
        const bool isKnown =
            edgeTypes[i] >= KxDbHatch::kLineEdge && edgeTypes[i] <= KxDbHatch::kSplineEdge;
        if (!edges[i] || !isKnown) return Ozra::eInvalidInput;
    }
    KxDbHatchEdgeList adopted;
    adopted.adopt(edgeTypes, edges);
    auto loop = std::make_unique<KxDbHatchEdgeLoop>(std::move(adopted), ids);
    return insertLoop(index, {type, std::move(loop)});
}

Ozra::ErrorStatus KxDbImpHatch::insertPolyLoop(int index, int32_t type,
                                               const KxGePoint2dArray& vertices,
                                               const KxGeDoubleArray& bulges) {
    recordModified();
    if (index < 0 || index > numLoops()) return Ozra::eInvalidIndex;
    if (vertices.isEmpty()) return Ozra::eInvalidInput;
    auto loop = std::make_unique<KxDbHatchPolyLoop>(vertices, bulges);
    return insertLoop(index, {type, std::move(loop)});
}

Ozra::ErrorStatus KxDbImpHatch::insertLoopFromEntities(int index, int32_t type,
                                                       const KxDbObjectIdArray& entities) {
    // The change is recorded before the arguments are checked, so even a refused call drops the
    // kept shape.
    recordModified();
    if (index < 0 || index > numLoops()) return Ozra::eInvalidIndex;

    std::vector<KxDbHatchLoop> built;
    // The builder takes the hatch's present normal and associative flag, so both have to be set
    // before this call.
    const Ozra::ErrorStatus status = kxdbHatchBuildLoops(entities, associative, normal, built);
    // The entities must give exactly one valid loop; two separate rings are refused. Whatever the
    // builder's own error was, the caller gets eInvalidInput.
    if (status != Ozra::eOk || built.size() != 1 || !built.front().isValid())
        return Ozra::eInvalidInput;

    // The record decides the polyline bit; of the built type only the text box counts.
    KxDbHatchLoop loop = std::move(built.front());
    loop.setOtherBits(type | (loop.type() & KxDbHatch::kLoopTextBox));
    return insertLoop(index, std::move(loop));
}

Ozra::ErrorStatus KxDbImpHatch::removeLoopAt(int index) {
    recordModified();
    if (!isLoopIndex(index)) return Ozra::eInvalidIndex;
    loops.erase(loops.begin() + index);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpHatch::setNumLoops(int count) {
    if (count < 0) return Ozra::eInvalidIndex;
    forgetShape();
    // Resizing alone would keep old loops: going from three to five would leave the first three in
    // place.
    loops.clear();
    loops.resize(size_t(count));
    return Ozra::eOk;
}

bool KxDbImpHatch::hasDerivedLoop(const std::vector<KxDbHatchLoop>& loops) {
    return std::ranges::any_of(
        loops, [](const KxDbHatchLoop& loop) { return loop.hasBits(KxDbHatch::kLoopDerived); });
}

// Associativity -------------------------------------------------------------------------------

Ozra::ErrorStatus KxDbImpHatch::setAssociative(int value) {
    recordModified();
    // This has to come before the assignment, since `dropAssociativity` does nothing once the flag
    // is 0. Turning the flag on attaches no reactors; it only stores the value.
    if (database() && associative && !value) dropAssociativity(true);
    associative = value;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpHatch::dropAssociativity(bool clearIds) {
    if (!associative) return Ozra::eOk;
    // Without `clearIds` no field of the hatch changes: the flag and the ids stay, and only the
    // boundary objects lose their link.
    if (clearIds) assertWriteEnabled();

    const KxDbObjectId hatchId = objectId();
    for (KxDbHatchLoop& loop : loops) {
        // A copy, because the next line may empty the loop's own list before the ids are walked.
        const KxDbObjectIdArray ids = loop.sourceIds();
        if (clearIds) loop.sourceIds().setLogicalLength(0);
        for (const KxDbObjectId id : ids) {
            if (id.isNull()) continue;
            changeBoundaryObject(id, [&](KxDbObject* object) {
                if (KxDbEntity::cast(object)) object->removePersistentReactor(hatchId);
            });
        }
    }
    if (!clearIds) return Ozra::eOk;

    associative = 0;
    KxDbDatabase* db = database();
    const KxDbObjectId owner = ownerId();
    // The user is told only for a hatch that lies directly in the model or paper space of the
    // current drawing; one inside another block loses its links silently.
    if (db && db->imp()->isCurrent() &&
        (owner == db->imp()->modelSpaceBlockId() || owner == db->imp()->paperSpaceBlockId()))
        kxdbPrintf("%s", kxdbString(kNoLongerAssociativeMessage));
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpHatch::getAssocObjIdsPerLoop(KxDbObjectIdArray& ids, KxGeIntArray& counts,
                                                      KxGeIntArray& types) const {
    // The ids run on without a break, and the counts divide them: loops with two ids and none give
    // two ids and the counts 2, 0. The arrays are appended to, not emptied first.
    for (const KxDbHatchLoop& loop : loops) {
        ids.append(loop.sourceIds());
        counts.append(loop.sourceIds().length());
        types.append(loop.type());
    }
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpHatch::getAssocObjIds(KxDbObjectIdArray& ids) const {
    KxDbObjectIdArray all;
    KxGeIntArray counts;
    KxGeIntArray types;
    getAssocObjIdsPerLoop(all, counts, types);
    // Starting from what the caller already has also removes repeats between loops: with A in the
    // array, loops that give B, A, B add B once.
    std::unordered_set<KxDbObjectId> present(ids.begin(), ids.end());
    for (const KxDbObjectId id : all) {
        if (present.insert(id).second) ids.append(id);
    }
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpHatch::getLoopIdsByFlags(int32_t bits, KxDbObjectIdArray& ids) const {
    // Repeats are kept here. Loops holding A, B and then C give C, B, A.
    for (auto loop = loops.rbegin(); loop != loops.rend(); ++loop) {
        if (!loop->hasBits(bits)) continue;
        const KxDbObjectIdArray& own = loop->sourceIds();
        for (int i = own.length() - 1; i >= 0; --i) ids.append(own[i]);
    }
    return Ozra::eOk;
}

void KxDbImpHatch::removeAssocObjIds() {
    // Only the lists are emptied. The associative flag stays, and so do the reactors on the
    // boundary objects; `dropAssociativity` is the call that removes those too.
    for (KxDbHatchLoop& loop : loops) loop.sourceIds().setLogicalLength(0);
}

void KxDbImpHatch::setBoundaryReactor(std::unique_ptr<KxDbHatchBoundaryReactor> reactor) {
    // The former reactor is destroyed by this, which detaches it; passing null ends the watching.
    m_boundaryReactor = std::move(reactor);
}

KxDbHatchBoundaryReactor::~KxDbHatchBoundaryReactor() {
    // The watched objects hold a plain pointer to this reactor, so it must be taken off them
    // before its memory goes.
    for (auto list = m_watched.rbegin(); list != m_watched.rend(); ++list) {
        for (int i = (*list)->length() - 1; i >= 0; --i) {
            const KxDbOpened<> object((**list)[i], KxDb::kForRead, true);
            if (object) object->removeReactor(this);
        }
    }
}

void KxDbHatchBoundaryReactor::watch(std::unique_ptr<KxDbObjectIdArray> ids) {
    // The reference stays good after the move below, since only the ownership of the array passes
    // on and the array itself stays where it is.
    const KxDbObjectIdArray& list = *ids;
    m_watched.push_back(std::move(ids));
    for (int i = list.length() - 1; i >= 0; --i) {
        const KxDbOpened<> object(list[i], KxDb::kForRead, true);
        if (object) object->addReactor(this);
    }
}

void KxDbHatchBoundaryReactor::modifiedGraphics(const KxDbEntity* entity) {
    // The hatch is reached by its id and not by a pointer, so when it cannot be opened the notice
    // is simply dropped.
    const KxDbOpened<KxDbHatch> hatch(m_hatchId, KxDb::kForNotify, true);
    if (hatch) hatch->modifiedGraphics(entity);
}

Ozra::ErrorStatus KxDbImpHatch::subClose() {
    const Ozra::ErrorStatus status = KxDbImpAnnotation::subClose();
    if (status != Ozra::eOk) return status;
    assocUpdatePending = false;
    // A hatch follows its boundary either through its own flag or through lists it watches. An
    // erase or an undo is not treated as an edit, even when the hatch was modified.
    const bool follows = associative || m_boundaryReactor;
    if (follows && hasState(kModified) && !isErasing() && !hasState(kOpenForUndo))
        modifiedGraphics(KxDbEntity::cast(object()));
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpHatch::subSwapIdWith(KxDbObjectId otherId, bool swapXData,
                                              bool swapExtDict) {
    Ozra::ErrorStatus status = KxDbImpAnnotation::subSwapIdWith(otherId, swapXData, swapExtDict);
    if (status != Ozra::eOk) return status;

    const KxDbOpened<> other(otherId, KxDb::kForRead);
    if (!other) return other.status();
    // The equal class is what makes the cast to a hatch below sure to succeed.
    if (other->isA() != object()->isA()) return Ozra::eIllegalReplacement;

    KxDbObjectIdArray ownIds;
    KxDbObjectIdArray otherIds;
    getAssocObjIds(ownIds);
    KxDbHatch::cast(other.get())->getAssocObjIds(otherIds);
    const KxDbObjectId ownId = objectId();
    // A null `from` or `to` skips that half, so one function serves for both removing and adding.
    const auto relink = [&](const KxDbObjectIdArray& ids, KxDbObjectId from, KxDbObjectId to) {
        for (const KxDbObjectId id : ids) {
            const KxDbOpened<> boundary(id, KxDb::kForWrite);
            if (!boundary) return boundary.status();
            if (!from.isNull()) boundary->removePersistentReactor(from);
            if (!to.isNull()) boundary->addPersistentReactor(to);
        }
        return Ozra::eOk;
    };
    // Both removals come before both additions because the hatches may share a boundary. If one
    // hatch were finished first, a shared object would be given `otherId`, and the removal for the
    // second hatch could then take that new link away again.
    for (const auto& [ids, from, to] : {std::tuple(&ownIds, ownId, KxDbObjectId()),
                                        std::tuple(&otherIds, otherId, KxDbObjectId()),
                                        std::tuple(&ownIds, KxDbObjectId(), otherId),
                                        std::tuple(&otherIds, KxDbObjectId(), ownId)}) {
        status = relink(*ids, from, to);
        if (status != Ozra::eOk) return status;
    }
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpHatch::audit(KxDbAuditInfo* info) {
    // Without an info object the audit only reports: it returns eLeftErrorsUnfixed and changes
    // nothing itself.
    const bool fixing = info && info->fixErrors();
    if (fixing) assertWriteEnabled();
    const Ozra::ErrorStatus status = KxDbImpAnnotation::audit(info);
    if (status != Ozra::eOk) return status;
    if (!associative) return Ozra::eOk;

    // The answer to damage that cannot be mended link by link: when fixing, the hatch stops being
    // associative, which counts as fixed if the detaching succeeds.
    const auto giveUp = [&] {
        if (!fixing) return Ozra::eLeftErrorsUnfixed;
        const Ozra::ErrorStatus dropped = dropAssociativity(true);
        return dropped == Ozra::eOk ? Ozra::eFixedAllErrors : dropped;
    };
    KxDbObjectIdArray ids;
    getAssocObjIds(ids);
    KxDbObjectIdArray externalIds;
    // An associative hatch without source ids has nothing to follow. The second call is made for
    // the ids it collects, which the loop below needs.
    if (ids.isEmpty() || getLoopIdsByFlags(KxDbHatch::kLoopExternal, externalIds) != Ozra::eOk)
        return giveUp();

    Ozra::ErrorStatus result = Ozra::eOk;
    const KxDbObjectId hatchId = objectId();
    for (int i = ids.length() - 1; i >= 0; --i) {
        KxDbOpened<KxDbEntity> boundary;
        const Ozra::ErrorStatus opened = boundary.openWith([&](KxDbEntity*& entity) {
            return kxdbOpenKxDbEntity(entity, ids[i], KxDb::kForRead);
        });
        // An erased object ends the associativity only if it bounds an external loop; one from
        // another loop is passed over, and its id stays in the list.
        if (opened == Ozra::eWasErased) {
            int place = 0;
            if (externalIds.find(ids[i], place)) return giveUp();
            continue;
        }
        if (opened != Ozra::eOk) return giveUp();
        if (kxdbHasPersistentReactor(*boundary, hatchId)) continue;
        // A report needs no more than the first missing link, while a fixing pass goes on and
        // restores the others.
        if (!fixing) return Ozra::eLeftErrorsUnfixed;
        if (boundary->upgradeOpen() != Ozra::eOk) {
            // `dropAssociativity` opens this same object for write, so the read open held here has
            // to be given up first.
            boundary.close();
            return giveUp();
        }
        boundary->addPersistentReactor(hatchId);
        result = Ozra::eFixedAllErrors;
    }
    return result;
}

// The plane -----------------------------------------------------------------------------------

void KxDbImpHatch::getEcs(KxGeMatrix3d& ecs) const {
    // The matrix depends on the normal alone. The elevation enters as the z of each point in
    // `toWorld`: with the default normal and elevation 5, (2, 3) becomes (2, 3, 5).
    ecs = KxGeMatrix3d::planeToWorld(normal);
}

KxGePoint3d KxDbImpHatch::toWorld(const KxGePoint2d& point) const {
    KxGeMatrix3d ecs;
    getEcs(ecs);
    return toWorld(point, ecs);
}

KxGePoint3d KxDbImpHatch::toWorld(const KxGePoint2d& point, const KxGeMatrix3d& ecs) const {
    return ecs * KxGePoint3d(point.x, point.y, elevation);
}

KxDbHatchPlacement KxDbImpHatch::placement() const {
    KxDbHatchPlacement placed;
    getEcs(placed.ecs);
    placed.elevation = elevation;
    placed.isPlan = true;
    for (unsigned row = 0; row < 4; ++row) {
        for (unsigned column = 0; column < 4; ++column) {
            // The comparison is exact, without a tolerance, so a plane with the slightest tilt
            // still goes through the matrix and the shortcut never changes a result.
            const double identity = row == column ? 1 : 0;
            placed.isPlan = placed.isPlan && placed.ecs(row, column) == identity;
        }
    }
    return placed;
}

Ozra::ErrorStatus KxDbImpHatch::getPlane(KxGePlane& plane, KxDb::Planarity& planarity) const {
    plane.set(toWorld(KxGePoint2d::kOrigin), normal);
    planarity = KxDb::kPlanar;
    return Ozra::eOk;
}

// Transforms ----------------------------------------------------------------------------------

Ozra::ErrorStatus KxDbImpHatch::transformPatternLines(const KxGeMatrix2d& xform) {
    recordModified();
    if (patternLines.empty()) return Ozra::eNotApplicable;
    for (KxDbHatchPatternLine& line : patternLines) {
        // The image of the unit direction gives both the new angle and, by its length, the stretch
        // of the dashes. Doubling the size turns (1, 0) into (2, 0): the angle stays 0 and a dash
        // of 0.5 becomes 1. The stretch is positive, so a dash keeps its sign.
        const KxGeVector2d direction =
            kxdbHatchTransformed({std::cos(line.angle), std::sin(line.angle)}, xform);
        line.angle = direction.angle();
        line.basePoint.transformBy(xform);
        line.offset = kxdbHatchTransformed(line.offset, xform);
        const double stretch = direction.length();
        if (stretch != 1) {
            for (double& dash : line.dashes) dash *= stretch;
        }
    }
    return Ozra::eOk;
}

namespace {

/// Carries the turn of an arc in its angles, and keeps its reference direction.
void transformArc(KxGeCircArc2d& arc, const KxGeMatrix2d& xform) {
    const KxGeVector2d before = arc.refVec();
    arc.transformBy(xform);
    const KxGeVector2d after = arc.refVec();
    // The signed angle from the old reference direction to the new one, from their cross and dot
    // products. A turn of 30 degrees takes (1, 0) to about (0.87, 0.5), which gives 30 degrees
    // back.
    const double turn =
        kxdbAtan2(before.x * after.y - before.y * after.x, before.x * after.x + before.y * after.y);
    const double start = arc.startAng();
    const double end = arc.endAng();
    arc.setRefVec(before);
    // A clockwise arc measures its angles the other way. With that turn, a counter-clockwise arc
    // from 0 to 90 degrees runs from 30 to 120, while a clockwise one has 30 subtracted. The
    // direction is asked for after the transform, as a mirror can reverse it.
    const double sign = arc.isClockWise() ? -1 : 1;
    arc.setAngles(start + sign * turn, end + sign * turn);
}

}  // namespace

void KxDbImpHatch::recordModified(bool autoUndo, KxDb::UndoKind undoKind) {
    forgetShape();
    KxDbImpAnnotation::recordModified(autoUndo, undoKind);
}

Ozra::ErrorStatus KxDbImpHatch::subOpen(KxDb::OpenMode mode) {
    if (mode != KxDb::kForRead) forgetShape();
    return KxDbImpAnnotation::subOpen(mode);
}

bool KxDbImpHatch::mayKeepShape() const {
    return !hasState(kOpenForWrite | kOpenForUndo);
}

void KxDbImpHatch::forgetShape() {
    // Without its deviation the solid fill counts as not built, though its vertices are still
    // stored. The hatch lines are not dropped here, so a change of geometry has to evaluate them
    // again, as `transformBy` does.
    m_fillDeviation.reset();
    m_keptExtents.reset();
    m_keptPlaneBox.reset();
    m_keptPatternArea.reset();
}

Ozra::ErrorStatus KxDbImpHatch::transformBy(const KxGeMatrix3d& xform) {
    assertWriteEnabled();
    forgetShape();
    if (xform == KxGeMatrix3d::kIdentity) return Ozra::eOk;
    if (!xform.isUniScaledOrtho()) return Ozra::eCannotScaleNonUniformly;

    // The conversion works on copies, so a matrix refused below leaves the normal and the
    // elevation as they were.
    KxGeVector3d newNormal = normal;
    double newElevation = elevation;
    const KxGeMatrix2d planar = xform.convertToLocal(newNormal, newElevation);
    double scale = 1;
    double angle = 0;
    bool isMirror = false;
    KxGeVector2d reflex;
    if (planar != KxGeMatrix2d::kIdentity && !planar.isConformal(scale, angle, isMirror, reflex))
        return Ozra::eInvalidInput;
    normal = newNormal;
    elevation = newElevation;
    // The plane moved but nothing moved within it, so loops and lines still hold. A move of 3
    // along the normal only takes elevation 5 to 8.
    if (planar == KxGeMatrix2d::kIdentity) return Ozra::eOk;

    // An empty slot is neither a polyline nor a list of edges, and is passed over.
    for (KxDbHatchLoop& loop : loops) {
        if (KxDbHatchPolyLoop* polyline = loop.polyline()) {
            for (KxGePoint2d& vertex : polyline->vertices) vertex.transformBy(planar);
            // A bulge is a ratio whose sign tells the side the arc bends to, so turning and
            // scaling leave it alone and only a mirror negates it: 1 becomes -1.
            if (isMirror && !polyline->allBulgesZero()) {
                for (double& bulge : polyline->bulges) bulge = -bulge;
            }
        } else if (KxDbHatchEdgeLoop* edges = loop.edges()) {
            for (int i = 0; i < edges->numEdges(); ++i) {
                if (edges->edgeTypeAt(i) == KxDbHatch::kArcEdge) {
                    // The cast relies on the stored edge type matching the class of the curve.
                    transformArc(*static_cast<KxGeCircArc2d*>(edges->edgeAt(i)), planar);
                } else if (edges->edgeAt(i)) {
                    edges->edgeAt(i)->transformBy(planar);
                }
            }
        }
    }
    if (!solidFill) {
        transformPatternLines(planar);
        // A mirror is not a turn with a scale, so the named angle and scale stay and only the
        // lines carry it. Otherwise, a turn of 0.25 and a scale of 2 take angle 0.5 to 0.75 and
        // scale 1 to 2.
        if (!isMirror) {
            if (angle != 0) patternAngle += angle;
            if (scale != 0) patternScale *= scale;
        }
    }
    for (KxGePoint2d& seed : seedPoints) seed.transformBy(planar);
    // This comes last because the lines are generated from the loops and the pattern as they now
    // lie.
    evaluateHatch();
    return Ozra::eOk;
}
