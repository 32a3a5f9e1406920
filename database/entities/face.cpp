/*
 * Implements a face of four corners whose edges can be hidden one by one. The public class checks
 * indexes and works on the corners and the edge mask of its implementation, which also draws,
 * transforms and files them. Edge i runs from corner i to the next, and edge 3 returns to corner
 * 0. A triangle is a face whose third and fourth corners coincide.
 */
#include "database/entities/corner_groups.h"
#include "database/entities/entity_drawing.h"
#include "database/entities/face_impl.h"
#include "database/entities/set_field.h"
#include "database/include/database.h"
#include "database/include/mesh_data.h"
#include "database/include/world_draw.h"

namespace {

constexpr char kSubclass[] = "KxDbFace";
constexpr int kCornerCount = KxDbImpFace::kCornerCount;

}  // namespace

KXRX_DEFINE_CLASS(KxDbFace, KxDbEntity, .create = kxrxNew<KxDbFace>, .dxfName = "3DFACE",
                  .appName = KxDb::kAppNone);

KxDbFace::KxDbFace() : KxDbEntity(KxDbServices::newImp<KxDbImpFace>()) {}

// The third point is passed twice, so edge 2 has no length and edge 3 closes the triangle from the
// third point to the first.
KxDbFace::KxDbFace(const KxGePoint3d& first, const KxGePoint3d& second, const KxGePoint3d& third,
                   bool showEdge0, bool showEdge1, bool showEdge2, bool showEdge3)
    : KxDbFace(first, second, third, third, showEdge0, showEdge1, showEdge2, showEdge3) {}

KxDbFace::KxDbFace(const KxGePoint3d& first, const KxGePoint3d& second, const KxGePoint3d& third,
                   const KxGePoint3d& fourth, bool showEdge0, bool showEdge1, bool showEdge2,
                   bool showEdge3)
    : KxDbFace() {
    imp()->corners = {first, second, third, fourth};
    uint16_t edge = 0;
    // The order of the list gives the edge numbers, 0 to 3.
    for (const bool isVisible : {showEdge0, showEdge1, showEdge2, showEdge3})
        imp()->showEdge(edge++, isVisible);
}

// On a bad index the output argument keeps its value.
Ozra::ErrorStatus KxDbFace::getVertexAt(uint16_t index, KxGePoint3d& point) const {
    if (index >= kCornerCount) return Ozra::eInvalidIndex;
    point = imp()->corners[index];
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbFace::setVertexAt(uint16_t index, const KxGePoint3d& point) {
    imp()->recordModified();
    if (index >= kCornerCount) return Ozra::eInvalidIndex;
    imp()->corners[index] = point;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbFace::isEdgeVisibleAt(uint16_t index, bool& isVisible) const {
    if (index >= kCornerCount) return Ozra::eInvalidIndex;
    isVisible = imp()->isEdgeVisible(index);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbFace::makeEdgeVisibleAt(uint16_t index) {
    return imp()->showEdge(index, true);
}

Ozra::ErrorStatus KxDbFace::makeEdgeInvisibleAt(uint16_t index) {
    return imp()->showEdge(index, false);
}

// The mask records hidden edges, so the flag is inverted: hiding edge 2 sets 1 << 2 = 4, and
// showing it clears that bit. The index is checked before it is used as a shift.
Ozra::ErrorStatus KxDbImpFace::showEdge(uint16_t edge, bool isVisible) {
    recordModified();
    return edge < kCornerCount ? kxdbSetBits(this, invisibleEdges, 1 << edge, !isVisible)
                               : Ozra::eInvalidIndex;
}

Ozra::ErrorStatus KxDbImpFace::getGeomExtents(KxDbExtents& extents) const {
    for (const KxGePoint3d& corner : corners) extents.addPoint(corner);
    return Ozra::eOk;
}

// Corners are changed only after the matrix has passed the check, so a refused transform moves
// none of them.
Ozra::ErrorStatus KxDbImpFace::transformBy(const KxGeMatrix3d& xform) {
    recordModified();
    if (!xform.isUniScaledOrtho()) return Ozra::eCannotScaleNonUniformly;
    for (KxGePoint3d& corner : corners) corner.transformBy(xform);
    return Ozra::eOk;
}

bool KxDbImpFace::worldDraw(KxGiWorldDraw* draw) {
    kxdbSetFillForRegen(*draw);
    const KxDbDatabase* drawing = kxdbDrawnDatabase(draw->context(), *this);
    kxdbSetContinuous(draw->subEntityTraits(), drawing);

    // With splframe on, hidden edges are drawn too. Without a database the mask alone decides.
    const bool showsAllEdges = drawing && drawing->splframe();
    const auto shown = [&](int edge) {
        return showsAllEdges || isEdgeVisible(edge) ? kGiShown : kGiHidden;
    };
    // A mesh has the edges along its rows first, then those along its columns.
    const uint8_t edgeVisibility[] = {shown(0), shown(2), shown(3), shown(1)};
    // The corners go round the face while the grid goes row by row, so the last two change places:
    // the rows are 0-1 and 3-2, the columns 0-3 and 1-2. That is why the visibilities above come
    // in the order 0, 2, 3, 1. Both arrays must change together.
    const KxGePoint3d grid[] = {corners[0], corners[1], corners[3], corners[2]};
    KxGiEdgeData edges;
    edges.setVisibility(edgeVisibility);
    draw->geometry().mesh(2, 2, grid, &edges);
    return true;
}

Ozra::ErrorStatus KxDbImpFace::dwgInFields(KxDbDwgFiler* filer) {
    KxDbImpEntity::dwgInFields(filer);
    // The order of the fields is the format: it must stay the same as in dwgOutFields. A filer
    // that only translates ids gets none of them.
    if (kxdbReadsValues(filer))
        filer->read(corners[0], corners[1], corners[2], corners[3], invisibleEdges);
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpFace::dwgOutFields(KxDbDwgFiler* filer) const {
    KxDbImpEntity::dwgOutFields(filer);
    if (kxdbWritesValues(filer))
        filer->write(corners[0], corners[1], corners[2], corners[3], invisibleEdges);
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpFace::dxfInFields(KxDbDxfFiler* filer) {
    std::array<KxGePoint3d, kCornerCount> newCorners;
    uint16_t flags = 0;

    KxDbClassGroups groups(filer, KxDbImpEntity::dxfInFields(filer), kSubclass);
    while (groups.next()) {
        if (KxDbCornerGroup::includes(groups->code)) {
            // The distance from the first corner code is the corner's index.
            newCorners[groups->code - KxDbCornerGroup::kFirst] = groups->point3d();
        } else if (groups->code == KxDb::kDxfFlags) {
            flags = static_cast<uint16_t>(groups->value.int16);
        } else {
            return groups.reject();
        }
    }
    // The flags are not mandatory: without their group the mask stays 0 and all edges are visible.
    if (!groups.isComplete(KxDbCornerGroup::kAll)) return groups.status();

    corners = newCorners;
    invisibleEdges = flags;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpFace::dxfOutFields(KxDbDxfFiler* filer) const {
    KxDbImpEntity::dxfOutFields(filer);
    filer->write(KxDb::kDxfSubclass, kSubclass);
    for (int i = 0; i < kCornerCount; ++i) filer->write(KxDbCornerGroup::kFirst + i, corners[i]);
    // Left to the default of 0 when no edge is hidden, which is what the reader assumes for a
    // missing group.
    filer->writeOptional(KxDb::kDxfFlags, int32_t{invisibleEdges}, 0);
    return filer->filerStatus();
}
