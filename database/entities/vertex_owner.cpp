// What polylines and meshes do alike with their vertices.

#include "database/core/database_impl.h"
#include "database/entities/complex_entity_impl.h"
#include "database/entities/vertex_impl.h"
#include "database/fileio/reader_messages.h"
#include "database/include/opened.h"
#include "database/include/rx_class.h"
#include "database/include/vertex.h"

// The status argument is the result of the owner's own setter, which has therefore already run
// when this body starts. If it failed, no member is touched and its error is returned. Otherwise
// the result is that of handing down, and an error there does not undo the change to the owner.
Ozra::ErrorStatus KxDbImpVertexOwner::handDownAfter(Ozra::ErrorStatus status, bool doSubents,
                                                    const Visitor& setMember) {
    return status == Ozra::eOk && doSubents ? handDown(setMember) : status;
}

Ozra::ErrorStatus KxDbImpVertexOwner::setColor(const KxCmColor& color, bool doSubents) {
    // Both calls pass false: the base setter changes the owner alone, and the members are left to
    // handDownAfter, which visits them if doSubents is set.
    return handDownAfter(KxDbImpEntity::setColor(color, false), doSubents,
                         [&](KxDbEntity& vertex) { return vertex.setColor(color, false); });
}

Ozra::ErrorStatus KxDbImpVertexOwner::setColorIndex(uint16_t index, bool doSubents) {
    return handDownAfter(KxDbImpEntity::setColorIndex(index, false), doSubents,
                         [&](KxDbEntity& vertex) { return vertex.setColorIndex(index, false); });
}

Ozra::ErrorStatus KxDbImpVertexOwner::setLayer(KxDbObjectId layerId, bool doSubents) {
    return handDownAfter(KxDbImpEntity::setLayer(layerId, false), doSubents,
                         [&](KxDbEntity& vertex) { return vertex.setLayer(layerId, false); });
}

Ozra::ErrorStatus KxDbImpVertexOwner::setLayer(const char* name, bool doSubents) {
    return handDownAfter(KxDbImpEntity::setLayer(name, false), doSubents,
                         [&](KxDbEntity& vertex) { return vertex.setLayer(name, false); });
}

Ozra::ErrorStatus KxDbImpVertexOwner::setLinetype(KxDbObjectId linetypeId, bool doSubents) {
    return handDownAfter(KxDbImpEntity::setLinetype(linetypeId, false), doSubents,
                         [&](KxDbEntity& vertex) { return vertex.setLinetype(linetypeId, false); });
}

Ozra::ErrorStatus KxDbImpVertexOwner::setLinetype(const char* name, bool doSubents) {
    return handDownAfter(KxDbImpEntity::setLinetype(name, false), doSubents,
                         [&](KxDbEntity& vertex) { return vertex.setLinetype(name, false); });
}

Ozra::ErrorStatus KxDbImpVertexOwner::setLinetypeScale(double scale, bool doSubents) {
    return handDownAfter(KxDbImpEntity::setLinetypeScale(scale, false), doSubents,
                         [&](KxDbEntity& vertex) { return vertex.setLinetypeScale(scale, false); });
}

Ozra::ErrorStatus KxDbImpVertexOwner::setVisibility(KxDb::Visibility visibility, bool doSubents) {
    return handDownAfter(
        KxDbImpEntity::setVisibility(visibility, false), doSubents,
        [&](KxDbEntity& vertex) { return vertex.setVisibility(visibility, false); });
}

Ozra::ErrorStatus KxDbImpVertexOwner::transformVertices(const KxGeMatrix3d& xform) {
    recordModified();
    // Members that are not vertices answer eOk, so they are passed over without counting as a
    // failure.
    return forEachSubEntity(Walk::kWriteAll, [&](KxDbEntity& member) {
        return KxDbVertex::cast(&member) ? member.transformBy(xform) : Ozra::eOk;
    });
}

// Fills a polyline or mesh up to two vertices. vertexClass must create a KxDbVertex or a class
// derived from it, since the result is cast without a check.
Ozra::ErrorStatus KxDbImpVertexOwner::addMissingVertices(const KxRxClass* vertexClass, bool is2d) {
    if (!lacksVertices()) return Ozra::eOk;
    assertWriteEnabled(false, false);
    if (!database()) return Ozra::eNoDatabase;
    databaseImp()->setRepairedOnLoad();

    const KxDbObjectId onlyId = m_vertices.firstEntityId();
    const KxDbOpened<KxDbVertex> only(onlyId, KxDb::kForRead);
    // A first vertex that exists but cannot be opened is not the same as none: adding two here
    // would be wrong, so nothing is added.
    if (onlyId && !only) return Ozra::eOk;

    const int missing = only ? 1 : 2;
    for (int i = 0; i < missing; ++i) {
        const KxDbOpened vertex(static_cast<KxDbVertex*>(vertexClass->create()));
        // The copy of a lone vertex lands on the same point, giving a segment of zero length. With
        // no vertex to copy, both new ones keep their default position.
        if (only) vertex->imp()->setPosition(only->imp()->position());
        if (const auto status = appendSubEntity(vertex.get()); status != Ozra::eOk) return status;
        // Properties come from the existing vertex if there is one, otherwise from the owner
        // itself.
        vertex->setPropertiesFrom(only ? only.get() : entity());
    }
    kxdbReportAddedVertices(is2d, missing);
    return Ozra::eOk;
}
