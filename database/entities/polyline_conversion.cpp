// Between the lightweight polyline and the 2D polyline.

#include "database/core/peek.h"
#include "database/entities/polyline_2d_impl.h"
#include "database/entities/polyline_impl.h"
#include "database/fileio/reader_messages.h"
#include "database/include/opened.h"
#include "database/include/xdata.h"

namespace {

using Walk = KxDbImpComplexEntity::Walk;

// Null stands both for no extended data and for an empty list, so callers need only test the
// pointer. The result is a copy that the caller owns, which lets it outlive the object it came
// from.
std::unique_ptr<KxDbXData> copyOfXData(const KxDbImpObject& object) {
    const KxDbXData* data = object.extendedData();
    return data && !data->isEmpty() ? std::make_unique<KxDbXData>(*data) : nullptr;
}

/// A lightweight polyline has no place for the extended data of a vertex.
Ozra::ErrorStatus checkVertices(const KxDbImp2dPolyline& source, bool transferId) {
    // With a transfer each vertex is opened for write although it is only read here, because
    // replace() will erase the vertices later. One that cannot be opened so is then found before
    // the new polyline has been altered.
    return source.forEach<KxDb2dVertex>(
        transferId ? Walk::kWrite : Walk::kRead, [](const KxDbObject& vertex) {
            return copyOfXData(*vertex.imp()) ? Ozra::eNotApplicable : Ozra::eOk;
        });
}

/// Puts the heir in the place of the polyline, whose members then belong to nothing.
Ozra::ErrorStatus replace(KxDb2dPolyline& source, KxDbObject* heir) {
    // Without an id there is no place in a database to hand over. This is tested before the first
    // vertex is erased.
    if (!source.objectId()) return Ozra::eIllegalReplacement;
    KxDbImp2dPolyline& old = *source.imp();
    auto status =
        old.forEachSubEntity(Walk::kWrite, [](KxDbEntity& vertex) { return vertex.erase(); });
    if (status != Ozra::eOk) return status;
    // The end marker is not erased with the vertices. It only loses its owner, and may be absent,
    // hence the test for null.
    if (KxDbImpEntity* sequenceEnd = kxdbPeekEntity(old.endMarkerId())) sequenceEnd->setOwnerId({});

    status = source.handOverTo(heir);
    // eObjectToBeDeleted is the success of a handover: the heir has the id, and the old object is
    // left for its holder to delete. It becomes eOk here, and convertFrom() does the deleting.
    if (status != Ozra::eObjectToBeDeleted) return status;
    // The id belonged to a polyline whose vertices were objects of their own. The heir keeps its
    // vertices in its buffer, so the mark on the id has to go.
    heir->objectId()->setOwnsSubEntities(false);
    return Ozra::eOk;
}

}  // namespace

// Rebuilds this polyline from the source, dropping whatever it held. The reset comes first, so a
// failure in the walk leaves it with the vertices added up to then.
Ozra::ErrorStatus KxDbImpPolyline::takeShapeOf(const KxDbImp2dPolyline& source) {
    reset(false, 0);
    setPropertiesFrom(source.entity(), false);
    m_buffer.setElevation(source.elevation());
    m_buffer.setNormal(source.normal());
    // Only the default start width is taken over, and the default end width is not looked at. The
    // widths of the single vertices follow in the walk below.
    m_buffer.setConstantWidth(source.defaultStartWidth());
    m_buffer.setThickness(source.thickness());
    storeFlag(kClosed, source.hasFlag(KxDbPolylineGroup::kClosed));
    storeFlag(kPlinegen, source.hasFlag(KxDbPolylineGroup::kLinetypeGeneration));

    return source.forEach<KxDb2dVertex>(Walk::kRead, [&](const KxDb2dVertex& vertex) {
        // Control vertices of a spline do not lie on the curve. They are passed over with eOk, so
        // they do not count as a failure.
        if (vertex.vertexType() == KxDb::k2dSplineCtlVertex) return Ozra::eOk;
        const KxGePoint3d position = vertex.position();
        // The index numVerts() appends, which keeps the order of the source. The z of the position
        // is dropped, as the elevation set above stands for all vertices.
        return m_buffer.addVertexWithVariableWidth(numVerts(), {position.x, position.y},
                                                   vertex.bulge(), vertex.startWidth(),
                                                   vertex.endWidth());
    });
}

// Turns a simple 2D polyline into this one. With transferId this polyline takes over the id, and
// on success the source is deleted and the caller's pointer becomes null; without it the source
// stays as it is. The refusals up to checkVertices() leave this polyline unaltered.
Ozra::ErrorStatus KxDbImpPolyline::convertFrom(KxDbEntity*& entity, bool transferId) {
    if (stub()) return Ozra::eAlreadyInDb;
    KxDb2dPolyline* source = KxDb2dPolyline::cast(entity);
    if (!source) return Ozra::eIllegalEntityType;
    if (source->polyType() != KxDb::k2dSimplePoly) return Ozra::eNotApplicable;
    if (transferId && !source->isWriteEnabled()) return Ozra::eNotOpenForWrite;

    // Copied before the handover, since the source is deleted before its data can be attached
    // below.
    auto xdata = copyOfXData(*source->imp());
    Ozra::ErrorStatus status = checkVertices(*source->imp(), transferId);
    if (status == Ozra::eOk) status = takeShapeOf(*source->imp());
    if (status == Ozra::eOk && transferId) status = replace(*source, object());
    if (status != Ozra::eOk) return status;

    if (transferId) delete std::exchange(entity, nullptr);
    // A source with one usable vertex gets a second at the same point, and one with none gets two
    // at the origin.
    addMissingVertices();
    if (xdata) exchangeExtendedData(std::move(xdata));
    return Ozra::eOk;
}

// Makes a new 2D polyline that the caller owns. A successful transfer returns eObjectToBeDeleted,
// not eOk, which tells the caller that this polyline has given up its id. On failure the pointer
// stays null and the new object is freed.
Ozra::ErrorStatus KxDbImpPolyline::convertTo(KxDb2dPolyline*& polyline, bool transferId) {
    polyline = nullptr;
    auto xdata = copyOfXData(*this);
    auto made = std::make_unique<KxDb2dPolyline>();
    made->setPropertiesFrom(entity());
    made->setDefaultStartWidth(widthsAt(0).start);
    made->setDefaultEndWidth(widthsAt(0).end);
    made->setThickness(thickness());
    made->setNormal(normal());
    made->setElevation(elevation());
    made->imp()->setFlag(KxDbPolylineGroup::kLinetypeGeneration, hasPlinegen());
    made->imp()->setFlag(KxDbPolylineGroup::kClosed, isClosed());

    // The handover has to come before the vertices: appendVerticesTo() looks at the id of the
    // target to decide who holds each new vertex.
    const Ozra::ErrorStatus status = transferId ? object()->handOverTo(made.get()) : Ozra::eOk;
    if (transferId && status != Ozra::eObjectToBeDeleted) return status;

    appendVerticesTo(*made);
    if (xdata) made->imp()->exchangeExtendedData(std::move(xdata));
    polyline = made.release();
    return status;
}

void KxDbImpPolyline::appendVerticesTo(KxDb2dPolyline& target) const {
    const auto append = [&](const KxGePoint2d& point, double bulge, Widths widths) {
        // The vertex gets z 0 because the elevation of the target carries the height. KxDbOpened
        // looks after the vertex unless it is released, so one that was not appended is not
        // leaked.
        KxDbOpened vertex(new KxDb2dVertex({point.x, point.y, 0}, bulge, widths.start, widths.end));
        vertex->setPropertiesFrom(&target);
        // Outside a database the polyline owns the vertex from here on.
        if (target.appendVertex(vertex.get()) == Ozra::eOk && !target.objectId()) vertex.release();
    };
    // The count of this polyline does not change here, so the next loop adds just what is lacking:
    // one copy of the point for a single vertex, two vertices at the origin for none.
    for (unsigned i = 0; i < numVerts(); ++i) append(pointAt(i), bulgeAt(i), widthsAt(i));
    for (unsigned i = numVerts(); i < 2; ++i)
        append(numVerts() == 0 ? KxGePoint2d::kOrigin : pointAt(0), 0, {});
    if (numVerts() < 2) kxdbReportAddedVertices(true, 2 - numVerts());
}

// Offers a 2D polyline to be saved in place of this one, which keeps its id as nothing is
// transferred. With fewer than two vertices the replacement stays null and the status is still
// eOk.
Ozra::ErrorStatus KxDbImpPolyline::decomposeForSave(KxDbDwgVersion /*version*/,
                                                    KxDbObject*& replacement,
                                                    KxDbObjectId& replacementId,
                                                    bool& /*exchangeXData*/) {
    replacement = nullptr;
    replacementId.setNull();
    if (numVerts() < 2) return Ozra::eOk;

    KxDb2dPolyline* converted = nullptr;
    const Ozra::ErrorStatus status = convertTo(converted, false);
    replacement = converted;
    return status;
}
