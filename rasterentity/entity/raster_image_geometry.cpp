// The questions of the drawing database that an image answers with its frame, and the copies that
// it makes of itself.

#include "database/include/block_table.h"
#include "database/include/database.h"
#include "database/include/line.h"
#include "database/include/opened.h"
#include "database/include/point.h"
#include "database/include/subent_path.h"
#include "geometry/foundation/matrix3d.h"
#include "rasterentity/entity/raster_image_imp.h"
#include "rasterentity/include/raster_image.h"
#include "rasterentity/include/raster_image_def.h"
#include "rasterentity/include/raster_image_def_reactor.h"

KxGeVector3d DefaultRasterImageImp::frameNormal() const {
    KxGePoint3d origin;
    KxGeVector3d u;
    KxGeVector3d v;
    getOrientation(origin, u, v);
    // Both edges are brought to unit length first, so the image's size plays no part: u (10, 0, 0)
    // and v (0, 5, 0) give (0, 0, 1). Swapping them would flip the normal.
    return u.normal().crossProduct(v.normal()).normal();
}

namespace {

/// Erases and closes the parts of a copy that could not be finished.
void dropCopy(KxDbObject* clone, KxDbObject* reactor) {
    // Both objects belong to the database by now, so they are erased and closed instead of
    // deleted.
    clone->erase();
    clone->close();
    reactor->erase();
    reactor->close();
}

// The block is held open just for this call. If it cannot be opened, its status is returned and
// the entity is still the caller's to delete.
Ozra::ErrorStatus appendToBlock(KxDbObjectId blockId, KxDbObjectId& id, KxDbEntity* entity) {
    const KxDbOpened<KxDbBlockTableRecord> block(blockId, KxDb::kForWrite);
    if (!block) return block.status();
    return block->appendKxDbEntity(id, entity);
}

}  // namespace

Ozra::ErrorStatus DefaultRasterImageImp::getTransformedCopy(const KxGeMatrix3d& transform,
                                                            KxDbEntity*& copy) const {
    self()->assertReadEnabled();
    KxDbDatabase* drawing = self()->database();
    // Checked before anything is allocated, so this return has nothing to undo.
    if (!drawing) return Ozra::eNoDatabase;
    KxDbRasterImageDefReactor* reactor = RasterImageDefImp::getCreateReactor()();
    auto* clone = static_cast<KxDbRasterImage*>(self()->clone());
    KxDbObjectId reactorId;
    KxDbObjectId cloneId;
    drawing->addKxDbObject(reactorId, reactor);
    // The database takes entities only through a block: the copy joins this image's.
    const Ozra::ErrorStatus appended = appendToBlock(self()->blockId(), cloneId, clone);
    if (appended != Ozra::eOk) {
        // The clone did not get into the database, so it is simply deleted; the reactor did, so it
        // is erased and closed.
        delete clone;
        reactor->erase();
        reactor->close();
        return appended;
    }
    // The link runs both ways: the clone holds its reactor's id and the reactor has the clone as
    // owner, so the copy does not lean on the source image's reactor.
    clone->setReactorId(reactorId);
    reactor->setOwnerId(cloneId);

    // Adding a reactor changes the definition, hence the write access. It is closed again before
    // transformBy, so that it is not held open during the transformation.
    KxDbOpened<KxDbObject> definition(imageDefId(), KxDb::kForWrite);
    if (!definition) {
        dropCopy(clone, reactor);
        return definition.status();
    }
    definition->addPersistentReactor(reactorId);
    definition.close();

    const Ozra::ErrorStatus moved = clone->transformBy(transform);
    if (moved != Ozra::eOk) {
        dropCopy(clone, reactor);
        return moved;
    }
    // The clone stays open for the caller, and copy is set only here, once the earlier steps have
    // worked.
    reactor->close();
    copy = clone;
    return Ozra::eOk;
}

Ozra::ErrorStatus DefaultRasterImageImp::explode(KxDbVoidPtrArray& entities) const {
    KxGePoint3dArray vertices;
    const Ozra::ErrorStatus status = getVertices(vertices);
    if (status != Ozra::eOk) return status;
    const KxGeVector3d normal = frameNormal();
    // Comparing index + 1 with the length means that an empty array or a single point gives no
    // line; five points give four.
    for (int index = 0; index + 1 < vertices.length(); ++index) {
        auto* edge = new KxDbLine(vertices[index], vertices[index + 1]);
        edge->setNormal(normal);
        entities.append(edge);
    }
    return status;
}

Ozra::ErrorStatus DefaultRasterImageImp::getSubentPathsAtGsMarker(
    KxDb::SubentType type, int marker, const KxGePoint3d& /*pickPoint*/,
    const KxGeMatrix3d& /*viewTransform*/, int& count, KxDbFullSubentPath*& paths,
    int /*insertCount*/, KxDbObjectId* /*insertStack*/) const {
    self()->assertReadEnabled();
    // The outputs are cleared first, so marker 0 or another subentity type leaves no stale paths
    // behind.
    count = 0;
    paths = nullptr;
    if (marker == 0) return Ozra::eInvalidInput;
    // Marker 3 is edge 2, which runs from vertex 2 to vertex 3; the vertex branch therefore
    // returns both ends.
    const int edge = marker - 1;
    if (type == KxDb::kEdgeSubentType) {
        count = 1;
        paths = new KxDbFullSubentPath[1]{{self()->objectId(), type, edge}};
    } else if (type == KxDb::kVertexSubentType) {
        count = 2;
        paths = new KxDbFullSubentPath[2]{{self()->objectId(), type, edge},
                                          {self()->objectId(), type, marker}};
    }
    return Ozra::eOk;
}

Ozra::ErrorStatus DefaultRasterImageImp::getGsMarkersAtSubentPath(const KxDbFullSubentPath& path,
                                                                  KxDbIntArray& markers) const {
    KxGePoint3dArray vertices;
    const Ozra::ErrorStatus status = getVertices(vertices);
    if (status != Ozra::eOk) return status;
    const int index = path.subentId().index();
    // Edge 2 gives marker 3, the reverse of getSubentPathsAtGsMarker. Types other than edge and
    // vertex add nothing and still end in eOk.
    if (path.subentId().type() == KxDb::kEdgeSubentType) markers.append(index + 1);
    // A vertex is drawn by the edge that ends at it, the first one by the first edge.
    if (path.subentId().type() == KxDb::kVertexSubentType) markers.append(index == 0 ? 1 : index);
    return Ozra::eOk;
}

KxDbEntity* DefaultRasterImageImp::subentPtr(const KxDbFullSubentPath& path) const {
    KxGePoint3dArray vertices;
    if (getVertices(vertices) != Ozra::eOk) return nullptr;
    const int index = path.subentId().index();
    const KxGeVector3d normal = frameNormal();
    KxDbEntity* part = nullptr;
    if (path.subentId().type() == KxDb::kEdgeSubentType) {
        // An edge needs a point after it: with five vertices, edges 0 to 3 exist, while the
        // vertices below run from 0 to 4.
        if (index < 0 || index + 1 >= vertices.length()) return nullptr;
        auto* edge = new KxDbLine(vertices[index], vertices[index + 1]);
        edge->setNormal(normal);
        part = edge;
    } else if (path.subentId().type() == KxDb::kVertexSubentType) {
        if (index < 0 || index >= vertices.length()) return nullptr;
        auto* corner = new KxDbPoint(vertices[index]);
        corner->setNormal(normal);
        part = corner;
    } else {
        return nullptr;
    }
    // The part was built from points alone, so it takes its entity properties from the image here.
    part->setPropertiesFrom(self(), true);
    return part;
}

namespace {

void giveReactorOwner(KxDbObjectId reactorId, KxDbObjectId ownerId) {
    const KxDbOpened<KxDbObject> reactor(reactorId, KxDb::kForWrite);
    if (reactor) reactor->setOwnerId(ownerId);
}

}  // namespace

Ozra::ErrorStatus DefaultRasterImageImp::subSwapIdWith(KxDbObjectId otherId, bool swapXData,
                                                       bool swapExtensionDictionary) {
    KxDbObjectId otherReactorId;
    {
        // Read before the swap, because otherId may name a different object afterwards. The id
        // stays unset when otherId cannot be opened as a raster image.
        const KxDbOpened<KxDbRasterImage> other(otherId, KxDb::kForRead);
        if (other) otherReactorId = other->reactorId();
    }
    // The qualified name reaches the base class; self()->subSwapIdWith would forward back to this
    // method.
    const Ozra::ErrorStatus status =
        self()->KxDbImage::subSwapIdWith(otherId, swapXData, swapExtensionDictionary);
    // A failed swap leaves the owners of both reactors as they were.
    if (status != Ozra::eOk) return status;
    giveReactorOwner(reactorId(), otherId);
    if (otherReactorId) giveReactorOwner(otherReactorId, self()->objectId());
    return Ozra::eOk;
}

Ozra::ErrorStatus DefaultRasterImageImp::getOsnapPoints(KxDb::OsnapMode, int, const KxGePoint3d&,
                                                        const KxGePoint3d&, const KxGeMatrix3d&,
                                                        KxGePoint3dArray&, KxDbIntArray&) const {
    return Ozra::eNotSupported;
}

Ozra::ErrorStatus DefaultRasterImageImp::getGripPoints(KxGePoint3dArray&, KxDbIntArray&,
                                                       KxDbIntArray&) const {
    return Ozra::eNotSupported;
}

Ozra::ErrorStatus DefaultRasterImageImp::moveGripPointsAt(const KxDbIntArray&,
                                                          const KxGeVector3d&) {
    return Ozra::eNotSupported;
}

Ozra::ErrorStatus DefaultRasterImageImp::getStretchPoints(KxGePoint3dArray&) const {
    return Ozra::eNotSupported;
}

Ozra::ErrorStatus DefaultRasterImageImp::moveStretchPointsAt(const KxDbIntArray&,
                                                             const KxGeVector3d&) {
    return Ozra::eNotSupported;
}
