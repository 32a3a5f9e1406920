/*
 * Implements one face of a polyface mesh as a list of vertex numbers rather than points. The
 * numbers count from 1, a negative one hides the edge that starts at its corner, and the first
 * zero ends the list. Both readers collect the numbers in a local array and pass it to
 * storeIndexes, which clears what follows that zero.
 */
#include <algorithm>

#include "database/entities/mesh_vertex_impl.h"
#include "database/entities/polyline_groups.h"

namespace {

namespace Group = KxDbPolylineGroup;

constexpr char kSubclass[] = "KxDbFaceRecord";
constexpr int kMaxCorners = KxDbImpFaceRecord::kMaxCorners;

}  // namespace

KXRX_DEFINE_CLASS(KxDbFaceRecord, KxDbEntity, .create = kxrxNew<KxDbFaceRecord>,
                  .dxfName = "VERTEX", .appName = KxDb::kAppNone);

KxDbFaceRecord::KxDbFaceRecord() : KxDbVertex(KxDbServices::newImp<KxDbImpFaceRecord>()) {}

KxDbFaceRecord::KxDbFaceRecord(int16_t first, int16_t second, int16_t third, int16_t fourth)
    : KxDbFaceRecord() {
    imp()->indexes = {first, second, third, fourth};
}

Ozra::ErrorStatus KxDbFaceRecord::getVertexAt(uint16_t corner, int16_t& vertex) const {
    if (corner >= kMaxCorners) return Ozra::eInvalidFaceVertexIndex;
    vertex = imp()->indexes[corner];
    return Ozra::eOk;
}

// The number is stored as given, sign included, so a negative one also hides the edge.
Ozra::ErrorStatus KxDbFaceRecord::setVertexAt(uint16_t corner, int16_t vertex) {
    imp()->recordModified();
    if (corner >= kMaxCorners) return Ozra::eInvalidFaceVertexIndex;
    imp()->indexes[corner] = vertex;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbFaceRecord::isEdgeVisibleAt(uint16_t corner, bool& isVisible) const {
    if (corner >= kMaxCorners) return Ozra::eInvalidFaceVertexIndex;
    // An unused corner holds 0 and therefore counts as invisible.
    isVisible = imp()->indexes[corner] > 0;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbFaceRecord::makeEdgeVisibleAt(uint16_t corner) {
    return imp()->makeEdgeVisibleAt(corner, true);
}

Ozra::ErrorStatus KxDbFaceRecord::makeEdgeInvisibleAt(uint16_t corner) {
    return imp()->makeEdgeVisibleAt(corner, false);
}

// Without a zero the search ends at the end of the array, which gives the full count. {1, 2, -3,
// 0} has 3 corners.
int KxDbImpFaceRecord::cornerCount() const {
    return static_cast<int>(std::ranges::find(indexes, 0) - indexes.begin());
}

void KxDbImpFaceRecord::storeIndexes(const Indexes& values) {
    indexes = values;
    // The count is taken from the values just assigned: {5, 0, 7, 2} has one corner and is kept as
    // {5, 0, 0, 0}.
    std::fill(indexes.begin() + cornerCount(), indexes.end(), 0);
}

// Signs are ignored, since they only concern edges. With a count of 4, {1, 2, -5, 0} fails because
// of the 5. A record without corners fits any count.
bool KxDbImpFaceRecord::fitsVertexCount(size_t count) const {
    return std::all_of(indexes.begin(), indexes.begin() + cornerCount(),
                       [&](int index) { return static_cast<size_t>(std::abs(index)) <= count; });
}

Ozra::ErrorStatus KxDbImpFaceRecord::makeEdgeVisibleAt(uint16_t corner, bool isVisible) {
    recordModified();
    if (corner >= kMaxCorners) return Ozra::eInvalidFaceVertexIndex;
    // Starting from the absolute value makes repeated calls harmless: hiding 3 twice gives -3 both
    // times. An unused corner stays 0.
    const int number = std::abs(indexes[corner]);
    indexes[corner] = static_cast<int16_t>(isVisible ? number : -number);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpFaceRecord::dwgInFields(KxDbDwgFiler* filer) {
    KxDbImpEntity::dwgInFields(filer);
    if (!kxdbReadsValues(filer)) return filer->filerStatus();

    Indexes values = {};
    for (int16_t& value : values) filer->read(value);
    storeIndexes(values);
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpFaceRecord::dwgOutFields(KxDbDwgFiler* filer) const {
    KxDbImpEntity::dwgOutFields(filer);
    if (!kxdbWritesValues(filer)) return filer->filerStatus();

    // Unused corners are written as zeros, because the reader expects a fixed number of values.
    for (const int16_t index : indexes) filer->write(index);
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpFaceRecord::dxfInFields(KxDbDxfFiler* filer) {
    Indexes values = {};
    KxDbClassGroups groups(filer, KxDbImpEntity::dxfInFields(filer), kSubclass);
    while (groups.next()) {
        switch (groups->code) {
            // These groups belong to vertices in general. A face record has no use for their
            // values, but they must not be rejected.
            case KxDb::kDxfPoint:
            case KxDb::kDxfFlags:
            case Group::kStartWidth:
            case Group::kEndWidth:
            case Group::kBulge:
            case Group::kTangent:
                break;
            default:
                if (!Group::isMeshValue(groups->code)) return groups.reject();
                // The code becomes the array index, so the range that isMeshValue accepts has to
                // match the size of the array. Corners without a group stay 0.
                values[groups->code - Group::kFirstMeshValue] = groups->value.int16;
        }
    }
    if (!groups.isComplete()) return groups.status();

    storeIndexes(values);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpFaceRecord::dxfOutFields(KxDbDxfFiler* filer) const {
    KxDbImpEntity::dxfOutFields(filer);
    filer->write(KxDb::kDxfSubclass, kSubclass);
    // A face record has no position of its own, so the point group carries the origin.
    filer->write(KxDb::kDxfPoint, KxGePoint3d::kOrigin);
    for (const int code : {Group::kStartWidth, Group::kEndWidth, Group::kBulge})
        filer->writeOptional(code, 0.0, 0.0);
    // The flag marks the vertex as part of a polyface mesh.
    filer->write(KxDb::kDxfFlags, int32_t{KxDbImpMeshVertex::kOfPolyFaceMesh});
    filer->writeOptional(Group::kTangent, 0.0, 0.0);
    for (int i = 0; i < kMaxCorners; ++i)
        filer->writeOptional(Group::kFirstMeshValue + i, int32_t{indexes[i]}, 0);
    return filer->filerStatus();
}
