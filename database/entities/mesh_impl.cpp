/*
 * Does the extents and the DXF groups that both kinds of mesh share. The numbers travel as an
 * array indexed by group code, and the derived mesh turns them into its own fields in takeNumbers.
 */
#include "database/entities/mesh_impl.h"

#include "database/entities/polyline_groups.h"

namespace Group = KxDbPolylineGroup;

Ozra::ErrorStatus KxDbImpMesh::getGeomExtents(KxDbExtents& extents) const {
    return forEach<KxDbVertex>(Walk::kReadWhatOpens, [&](const KxDbVertex& vertex) {
        KxDbExtents point;
        // A vertex without extents is passed over, and eOk lets the walk go on to the next one.
        if (vertex.getGeomExtents(point) == Ozra::eOk) extents.addExt(point);
        return Ozra::eOk;
    });
}

Ozra::ErrorStatus KxDbImpMesh::dxfInNumbers(KxDbDxfFiler* filer, const char* className,
                                            Numbers numbers) {
    KxDbClassGroups groups(filer, KxDbImpEntity::dxfInFields(filer), className);
    while (groups.next()) {
        switch (groups->code) {
            case KxDb::kDxfPoint:
            case KxDb::kDxfEntitiesFollow:
            case KxDb::kDxfNormal:
            case Group::kStartWidth:
            case Group::kEndWidth:
                break;
            default:
                // The code less 70 is the index, so group 73 lands in numbers[3]. Anything outside
                // 70 to 75 would miss the array and is rejected here.
                if (groups->code < KxDb::kDxfFlags || groups->code > Group::kCurveType)
                    return groups.reject();
                numbers[groups->code - KxDb::kDxfFlags] = groups->value.int16;
        }
    }
    // A read that breaks off leaves the mesh's own numbers as they were.
    if (groups.isComplete()) takeNumbers(numbers);
    return groups.status();
}

Ozra::ErrorStatus KxDbImpMesh::dxfOutNumbers(KxDbDxfFiler* filer, const char* className,
                                             const Numbers& numbers) const {
    KxDbImpEntity::dxfOutFields(filer);
    filer->write(KxDb::kDxfSubclass, className);
    filer->write(KxDb::kDxfEntitiesFollow, 1);
    filer->write(KxDb::kDxfPoint, KxGePoint3d::kOrigin);
    filer->write(KxDb::kDxfFlags, int32_t{numbers[0]});
    filer->writeOptional(Group::kStartWidth, 0.0, 0.0);
    filer->writeOptional(Group::kEndWidth, 0.0, 0.0);
    filer->writeOptional(KxDb::kDxfNormal, KxGeVector3d::kZAxis, KxGeVector3d::kZAxis);
    // Zero is passed as the default of these groups, while the flags above are written
    // unconditionally.
    for (int code = Group::kFirstMeshValue; code <= Group::kCurveType; ++code) {
        filer->writeOptional(code, int32_t{numbers[code - KxDb::kDxfFlags]}, 0);
    }
    return filer->filerStatus();
}
