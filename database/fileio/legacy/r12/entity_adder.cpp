/*
 * Puts entities that arrive in file order into a block or space, and follows their nesting. Both
 * adders end in place, which checks that the type fits, enters the entity in the database and
 * attaches it to the open complex entity or else to the owner. A polyline, or an insert with
 * attributes, becomes m_complex and stays open until its sequence end. The plain adder returns an
 * error for a wrong sequence, while the checking adder first passes the type through a state
 * checker and makes or drops entities. A list needs begin, then add for its entities, then end.
 */
#include "database/fileio/legacy/r12/entity_adder.h"

#include <vector>

#include "database/core/database_impl.h"
#include "database/core/peek.h"
#include "database/fileio/legacy/damage_report.h"
#include "database/fileio/legacy/entity_record.h"
#include "database/fileio/legacy/legacy_context.h"
#include "database/fileio/legacy/record_classes.h"
#include "database/include/block_begin.h"
#include "database/include/block_end.h"
#include "database/include/rx_class.h"
#include "database/include/sequence_end.h"
#include "database/tables/entity_space.h"
#include "database/tables/named_class.h"

namespace {

using Checker = KxDbEntitySequenceChecker;
using Repair = KxDbSequenceRepair;

constexpr int kHandleReplaced = 16136;

struct PolylineKind {
    KxDbNamedClass owner;
    KxDbNamedClass vertex;
};

// Pairs a polyline class with its vertex class, so that a missing vertex can suit the open
// polyline and a missing polyline can suit the vertex that arrived.
constinit PolylineKind polylineKinds[] = {
    {KxDbNamedClass("KxDb2dPolyline"), KxDbNamedClass("KxDb2dVertex")},
    {KxDbNamedClass("KxDb3dPolyline"), KxDbNamedClass("KxDb3dPolylineVertex")},
    {KxDbNamedClass("KxDbPolyFaceMesh"), KxDbNamedClass("KxDbPolyFaceMeshVertex")},
    {KxDbNamedClass("KxDbPolygonMesh"), KxDbNamedClass("KxDbPolygonMeshVertex")},
};

/// Null when no class fits.
const KxRxClass* fillInClass(int type, const KxDbEntity* complex, const KxDbEntity* arriving) {
    if (type == KxR12::kBlock) return KxDbBlockBegin::desc();
    if (type == KxR12::kEndBlock) return KxDbBlockEnd::desc();
    if (type == KxR12::kSequenceEnd) return KxDbSequenceEnd::desc();

    // The table is searched in both directions. A KxDbPolyFaceMeshVertex that arrives with no
    // polyline open, for example, leads to KxDbPolyFaceMesh.
    for (PolylineKind& kind : polylineKinds) {
        if (type == KxR12::kVertex && kind.owner.includes(complex)) return kind.vertex.desc();
        if (type == KxR12::kPolyline && kind.vertex.includes(arriving)) return kind.owner.desc();
    }
    return nullptr;
}

/// The types of the entities that a repair makes, in order.
std::vector<int> typesMadeBy(Repair::Action action) {
    using namespace KxR12;
    switch (action) {
        case Repair::kTwoVerticesAndEnd:
            return {kVertex, kVertex, kSequenceEnd};
        case Repair::kVertexAndEnd:
            return {kVertex, kSequenceEnd};
        case Repair::kEnd:
            return {kSequenceEnd};
        case Repair::kBeginBlock:
            return {kBlock};
        case Repair::kEndBlock:
            return {kEndBlock};
        case Repair::kBeginAndEndBlock:
            return {kBlock, kEndBlock};
        case Repair::kTwoVertices:
            return {kVertex, kVertex};
        case Repair::kOneVertex:
            return {kVertex};
        case Repair::kBeginPolyline:
            return {kPolyline};
        case Repair::kEndAndBeginPolyline:
            // The end must come first: while a complex entity is open, fits refuses a new
            // polyline.
            return {kSequenceEnd, kPolyline};
        case Repair::kDrop:
            break;
    }
    return {};
}

}  // namespace

KxDbHandle KxDbR12EntityAdder::newHandle() const {
    KxDbHandle handle;
    m_database.allocateHandle(handle);
    return handle;
}

// Vertices need an open polyline and attributes an open insert. Of the other types, a sequence end
// needs an open complex entity and the rest need none. Once an end block has cleared m_owner,
// nothing more fits.
bool KxDbR12EntityAdder::fits(int type) const {
    if (type == KxR12::kVertex) return m_complex && m_complexType == KxR12::kPolyline;
    if (type == KxR12::kAttribute) return m_complex && m_complexType == KxR12::kInsert;
    return m_owner && (type == KxR12::kSequenceEnd) == static_cast<bool>(m_complex);
}

Ozra::ErrorStatus KxDbR12EntityAdder::place(Entity entity, const KxDbHandle& handle, int type,
                                            KxDbObjectId& id) {
    if (!entity) return Ozra::eNullObjectPointer;
    if (!fits(type)) return Ozra::eIllegalEntityType;

    // The entity enters the database before it is attached, because the begin and end markers are
    // stored by object id.
    Ozra::ErrorStatus status = m_database.addObjectAtHandle(&id, entity.get(), handle);
    // A handle that is already taken is no failure: the entity gets a new one, with a single
    // retry.
    if (status == Ozra::eHandleInUse)
        status = m_database.addObjectAtHandle(&id, entity.get(), newHandle());
    if (status != Ozra::eOk) return status;
    return m_complex ? addToComplex(std::move(entity), type) : addToOwner(std::move(entity), type);
}

Ozra::ErrorStatus KxDbR12EntityAdder::addToOwner(Entity entity, int type) {
    KxDbImpObject& owner = *kxdbPeek(m_owner)->imp();
    // Block begin and end are kept as markers of the owner and do not enter its entity space.
    if (type == KxR12::kBlock) return owner.setBeginMarker(entity->objectId());
    if (type == KxR12::kEndBlock) {
        // The owner reference was taken above, so it stays usable after the id is cleared.
        m_owner.setNull();
        return owner.setEndMarker(entity->objectId());
    }

    const Ozra::ErrorStatus status = owner.entitySpace()->addEntity(entity.get());
    // Read from the shared entity record, which must therefore still describe this insert when add
    // is called.
    const bool hasAttributes = type == KxR12::kInsert && m_context.entityRecord().entitiesFollow;
    if (status == Ozra::eOk && (type == KxR12::kPolyline || hasAttributes)) {
        m_complex = std::move(entity);
        m_complexType = type;
    }
    return status;
}

Ozra::ErrorStatus KxDbR12EntityAdder::addToComplex(Entity entity, int type) {
    if (type != KxR12::kSequenceEnd)
        return m_complex->imp()->entitySpace()->addEntity(entity.get());

    const Ozra::ErrorStatus status = m_complex->imp()->setEndMarker(entity->objectId());
    entity.close();
    // Closing the complex entity ends the nesting, and fits then accepts ordinary entities again.
    return status == Ozra::eOk ? m_complex.close() : status;
}

// The plain adder -------------------------------------------------------------------------------

Ozra::ErrorStatus KxDbR12PlainAdder::begin(KxDbObjectId owner, bool isBlockDefinition) {
    // Refuses to start while a polyline or insert is still open, or when a block begins before the
    // previous owner was let go.
    if (m_complex || (isBlockDefinition && m_owner)) return Ozra::eBadDwgTrailer;
    m_owner = owner;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbR12PlainAdder::add(Entity entity, const KxDbHandle& fileHandle, int type,
                                         KxDbObjectId& id) {
    if (!m_context.state().handlesOn || fileHandle.isNull())
        return place(std::move(entity), newHandle(), type, id);

    // Keeps the seed above the handles taken from the file. With a seed of 50 hex, handle 5A hex
    // moves it to 5B, so that newHandle does not run into it later.
    if (m_database.header().handseed() <= fileHandle) m_database.setHandseed(fileHandle + 1);
    return place(std::move(entity), fileHandle, type, id);
}

// A complex entity that is still open here never got its sequence end.
Ozra::ErrorStatus KxDbR12PlainAdder::end() {
    m_owner.setNull();
    return m_complex ? Ozra::eBadDwgTrailer : Ozra::eOk;
}

// The checking adder ----------------------------------------------------------------------------

Ozra::ErrorStatus KxDbR12CheckingAdder::begin(KxDbObjectId owner, bool isBlockDefinition) {
    m_owner = owner;
    // A block starts in a state that expects its begin marker, so an entity that comes before the
    // marker shows up as a misfit.
    m_checker.setState(isBlockDefinition ? Checker::kBlockExpected : Checker::kTopLevel);
    return Ozra::eOk;
}

// Unlike the plain adder, this never raises the seed for a file handle. With a seed of 50 hex,
// handle 5A is replaced even if it is free, and the message names both handles.
KxDbHandle KxDbR12CheckingAdder::assignHandle(const KxDbHandle& fileHandle) const {
    if (!m_context.state().handlesOn) return newHandle();
    const bool isFree = !fileHandle.isNull() && !m_database.isHandleInUse(fileHandle);
    if (isFree && fileHandle < m_database.header().handseed()) return fileHandle;

    const KxDbHandle handle = newHandle();
    kxdbPrintMessage(kHandleReplaced, fileHandle.text().c_str(), handle.text().c_str());
    return handle;
}

// Goes to place directly and past the checker, so the caller has to set the checker's state
// afterwards.
Ozra::ErrorStatus KxDbR12CheckingAdder::fillIn(int type, const KxDbEntity* arriving) {
    const KxRxClass* entityClass = fillInClass(type, m_complex.get(), arriving);
    if (!entityClass) return Ozra::eDwgNotRecoverable;
    Entity entity(static_cast<KxDbEntity*>(entityClass->create()));
    if (!entity) return Ozra::eOutOfMemory;

    entity->setDatabaseDefaults(m_database.database());
    KxDbObjectId id;
    return place(std::move(entity), newHandle(), type, id);
}

Ozra::ErrorStatus KxDbR12CheckingAdder::repairEntitySequence(int column, int32_t arrivalState,
                                                             Entity& arriving, int& type) {
    const std::optional<Repair> repair = Repair::find(column, arrivalState);
    if (!repair) return Ozra::eDwgNotRecoverable;

    // An attribute that needs a repair becomes an attribute definition. Both the record and the
    // caller's type change, so that add then places it as what it now is.
    if (column == Checker::kAttribute) {
        KxDbEntityRecord& record = m_context.entityRecord();
        type = record.type = KxR12::kAttributeDefinition;
        record.prompt.clear();
        const auto make = [this](KxDbEntity*& entity) {
            return kxdbNewEntityForLegacyType(m_context, entity);
        };
        if (arriving.openWith(make) != Ozra::eOk) return arriving.status();
    }
    if (repair->action == Repair::kDrop) arriving.close();
    for (const int missing : typesMadeBy(repair->action)) {
        if (const auto status = fillIn(missing, arriving.get()); status != Ozra::eOk) return status;
    }
    // The made entities did not move the checker, so it is put into the state that follows the
    // mended sequence.
    return m_checker.setState(repair->restartState) ? Ozra::eOk : Ozra::eDwgNotRecoverable;
}

Ozra::ErrorStatus KxDbR12CheckingAdder::check(int column, Entity& arriving, int& type) {
    if (!m_checker.transition(column)) return Ozra::eDwgNotRecoverable;
    // The misfit bit marks a state that needs a repair; the bits left without it select which one.
    if (!(m_checker.state() & Checker::kMisfit)) return Ozra::eOk;
    return repairEntitySequence(column, m_checker.state() & ~Checker::kMisfit, arriving, type);
}

Ozra::ErrorStatus KxDbR12CheckingAdder::add(Entity entity, const KxDbHandle& fileHandle, int type,
                                            KxDbObjectId& id) {
    id.setNull();
    if (!entity) return Ozra::eNullObjectPointer;
    // entitiesFollow goes into the choice of column as well as the type. The check may replace or
    // close the entity and change the type, so both are used only after it.
    const auto status =
        check(Checker::columnFor(type, m_context.entityRecord().entitiesFollow), entity, type);
    // A dropped entity leaves the guard empty: add succeeds with a null id, and no file handle is
    // assigned.
    if (status != Ozra::eOk || !entity) return status;
    return place(std::move(entity), assignHandle(fileHandle), type, id);
}

Ozra::ErrorStatus KxDbR12CheckingAdder::end() {
    Entity none;
    int type = KxR12::kNoEntity;
    // Treats the end of the list as one more arrival, so that missing ends can still be made. The
    // owner is cleared only afterwards, since place needs it for them.
    const Ozra::ErrorStatus status = check(Checker::kEndOfList, none, type);
    m_owner.setNull();
    return status;
}
