// A reference passes questions about sub-entities on to the entity that was picked inside it.

#include "database/entities/block_reference_impl.h"
#include "database/include/opened.h"
#include "database/include/subent_path.h"

namespace {

// An empty path gives a null id. Callers have to test the result before using it.
KxDbOpened<KxDbEntity> openInnermost(const KxDbFullSubentPath& path) {
    const KxDbObjectIdArray& ids = path.objectIds();
    return {ids.isEmpty() ? KxDbObjectId() : ids.last(), KxDb::kForRead};
}

}  // namespace

// Asks the picked entity, first in the insert stack, for its paths, then puts the references
// around it in front.
Ozra::ErrorStatus KxDbImpBlockReference::getSubentPathsAtGsMarker(
    KxDb::SubentType type, int marker, const KxGePoint3d& pickPoint, const KxGeMatrix3d& viewXform,
    int& numPaths, KxDbFullSubentPath*& paths, int numInserts, KxDbObjectId* insertStack) const {
    if (numInserts == 0 || !insertStack) return Ozra::eInvalidInput;
    const KxDbOpened<KxDbEntity> picked(insertStack[0], KxDb::kForRead);
    if (!picked) return picked.status();

    // Asking a picked reference would lead back into this method, so it gets one path that names
    // it as a whole, with a null sub-entity.
    if (KxDbBlockReference::cast(picked.get())) {
        paths = new KxDbFullSubentPath[1]{{insertStack[0], KxDbSubentId()}};
        numPaths = 1;
    } else {
        const auto status =
            picked->getSubentPathsAtGsMarker(type, marker, pickPoint, viewXform, numPaths, paths);
        if (status != Ozra::eOk) return status;
    }

    // The stack runs from the inside out and a path from the outside in. Inserting at the front
    // turns the order round: a, b, c becomes c, b, a.
    for (KxDbFullSubentPath& path : std::span(paths, numPaths)) {
        for (int level = 1; level <= numInserts; ++level)
            path.objectIds().insertAt(0, insertStack[level]);
    }
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpBlockReference::getGsMarkersAtSubentPath(const KxDbFullSubentPath& path,
                                                                  KxDbIntArray& markers) const {
    // A path without a sub-entity has no markers; the array is left as it came.
    if (path.subentId().type() == KxDb::kNullSubentType) return Ozra::eOk;
    const KxDbOpened<KxDbEntity> picked = openInnermost(path);
    if (!picked) return picked.status();
    if (KxDbBlockReference::cast(picked.get())) return Ozra::eIllegalEntityType;
    // The picked entity gets a path that starts at itself, without the references around it.
    return picked->getGsMarkersAtSubentPath({picked->objectId(), path.subentId()}, markers);
}

KxDbEntity* KxDbImpBlockReference::subentPtr(const KxDbFullSubentPath& path) const {
    if (path.subentId().type() == KxDb::kNullSubentType) return nullptr;
    const KxDbOpened<KxDbEntity> picked = openInnermost(path);
    // A reference would only be handed the same path again.
    if (!picked || KxDbBlockReference::cast(picked.get())) return nullptr;
    return picked->subentPtr({picked->objectId(), path.subentId()});
}
