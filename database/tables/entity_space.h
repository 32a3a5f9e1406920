#pragma once

#include <cstdint>
#include <span>

#include "database/include/object_id.h"

class KxDbDwgFiler;
class KxDbIdMapping;
class KxDbImpDatabase;
class KxDbImpEntity;
class KxDbImpObject;

/// The ordered list of the entities that one object owns. The members hold the links; the list
/// knows only its first and its last.
///
/// While its owner is in no database the list is in memory: its members are pointers, and it
/// deletes them with itself. attachToOwner makes it resident, and from then on they are ids.
/// An operation that is meant for the other mode is fatal, unless it says otherwise.
class KxDbEntitySpace {
public:
    enum Kind { kPlainSpace = 0, kBlockSpace = 1, kVertexSpace = 2, kAttributeSpace = 3 };

    /// The opcodes that the list writes into its owner's undo records.
    enum UndoOpcode : int16_t { kUndoRemoved = 1, kUndoInserted = 2 };

    /// What makes up a resident list, for handing it to another owner.
    struct State {
        KxDbObjectId first;
        KxDbObjectId last;
        bool graphicsCached = false;
        KxDbObjectId sourceBlockId;  ///< of a block's list only
    };

    /// The list is a member of `owner`.
    explicit KxDbEntitySpace(KxDbImpObject& owner) : m_owner(owner) {}
    KxDbEntitySpace(const KxDbEntitySpace&) = delete;
    KxDbEntitySpace& operator=(const KxDbEntitySpace&) = delete;
    virtual ~KxDbEntitySpace();

    virtual Kind spaceKind() const { return kPlainSpace; }
    bool isBlockSpace() const { return spaceKind() == kBlockSpace; }
    bool isSubEntitySpace() const { return spaceKind() >= kVertexSpace; }
    bool isDatabaseResident() const { return m_isResident; }

    // Each of these is null in the other mode.
    KxDbObjectId ownerId() const { return m_ownerId; }
    KxDbDatabase* ownerDatabase() const { return m_ownerId.database(); }
    KxDbObjectId firstEntityId() const { return m_state.first; }
    KxDbObjectId lastEntityId() const { return m_state.last; }
    KxDbEntity* ownerEntity() const;
    KxDbEntity* firstEntity() const { return m_firstEntity; }
    KxDbEntity* lastEntity() const { return m_lastEntity; }

    void setLastId(KxDbObjectId id) { m_state.last = id; }
    const State& state() const { return m_state; }
    /// The members are not touched.
    void setState(const State& state) { m_state = state; }
    /// Forgets the members of a resident list, and does not touch them.
    void clear();

    // Adding, in either mode. An entity of the wrong kind gives eIllegalEntityType.

    /// A resident list puts the entity into its database under the next handle, and the entity
    /// stays open; in memory the id is null.
    Ozra::ErrorStatus appendEntity(KxDbEntity* entity, KxDbObjectId& id);
    Ozra::ErrorStatus appendEntityWithHandle(KxDbEntity* entity, const KxDbHandle& handle,
                                             KxDbObjectId& id);
    /// Links the entity last; a resident list first binds it to the stub, if one is given.
    Ozra::ErrorStatus addEntity(KxDbEntity* entity, KxDbStub* stub = nullptr);

    // Linking, with no check of the kind. A null `after` means the front.

    Ozra::ErrorStatus linkLast(KxDbEntity* entity);
    /// linkLast of an entity of a resident list whose drawing is known to be `database`: the same
    /// steps, without finding the drawing for the entity's defaults, and without following the
    /// last member's link on where that is null.
    Ozra::ErrorStatus linkLastInDrawing(KxDbEntity* entity, KxDbDatabase* database);
    /// linkLastInDrawing of an entity whose class keeps the entity's own setting of the owner
    /// (kxdbKeepsBaseOwnerHook): the same steps, with that setting called without the virtual
    /// calls that lead to it.
    Ozra::ErrorStatus linkLastOfBaseOwnerInDrawing(KxDbEntity* entity, KxDbDatabase* database);
    /// linkLastOfBaseOwnerInDrawing of an entity whose class also keeps the entity's own defaults
    /// and graphics cache (kxdbKeepsBaseLinkHooks), where `drawing` is, as the caller knows, the
    /// drawing of both the entity and the list's owner: the same steps, the member's taken in one
    /// pass, where the last member links on to nothing and the drawing records no undo (so
    /// neither does the owner); else the steps one by one.
    Ozra::ErrorStatus linkLastOfPlainClassInDrawing(KxDbEntity* entity,
                                                    const KxDbImpDatabase& drawing);
    Ozra::ErrorStatus linkAfter(KxDbObjectId after, KxDbEntity* entity);
    Ozra::ErrorStatus linkAfterInMemory(KxDbEntity* after, KxDbEntity* entity);
    Ozra::ErrorStatus appendIds(std::span<const KxDbObjectId> ids);

    /// The entity keeps its own links.
    Ozra::ErrorStatus unlinkEntity(KxDbObjectId id);
    /// The entity is the caller's again.
    Ozra::ErrorStatus unlinkMemoryEntity(KxDbEntity* entity);
    Ozra::ErrorStatus unlinkAll();

    /// The owner's bindStub calls this. Members in memory enter the database and are closed. A
    /// resident list can only move to an owner in another database (else eWrongDatabase).
    virtual Ozra::ErrorStatus attachToOwner(KxDbObjectId ownerId);
    /// Answers eNoDatabase in memory.
    Ozra::ErrorStatus setOwnerOfAll(KxDbObjectId ownerId);

    bool graphicsCached() const { return m_state.graphicsCached; }
    void setGraphicsCached(bool on, bool applyToMembers);

    /// After a clone: drops the members at either end that were not cloned.
    void restrictToMapping(const KxDbIdMapping& mapping);

    /// Takes back the change of an undo record whose opcode has been read. Others are ignored.
    Ozra::ErrorStatus applyUndo(int16_t opcode, KxDbDwgFiler* filer);

    /// Answers eNoDatabase in memory.
    virtual Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const;
    virtual Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer);

protected:
    virtual bool accepts(const KxDbEntity& /*entity*/) const { return true; }

    State m_state;

private:
    void requireResident() const;
    void noteChange(UndoOpcode opcode, KxDbObjectId previous, KxDbObjectId id);
    Ozra::ErrorStatus insertAfter(KxDbObjectId after, KxDbImpEntity& entity);
    Ozra::ErrorStatus insertLast(KxDbImpEntity& entity);
    Ozra::ErrorStatus insertLastInDrawing(KxDbEntity& entity, KxDbDatabase* database);
    void linkGraphicsCache(KxDbImpEntity& entity) const;
    void joinInMemory(KxDbEntity* previous, KxDbEntity* next);
    Ozra::ErrorStatus enterDatabase(KxDbObjectId ownerId);
    void withdrawMembersBefore(const KxDbEntity* end);
    Ozra::ErrorStatus dwgOutMembers(KxDbDwgFiler* filer) const;

    KxDbImpObject& m_owner;
    KxDbObjectId m_ownerId;
    KxDbEntity* m_firstEntity = nullptr;
    KxDbEntity* m_lastEntity = nullptr;
    bool m_isResident = false;
};

/// The entities of a block: anything but sub-entities and markers.
class KxDbBlockEntitySpace : public KxDbEntitySpace {
public:
    using KxDbEntitySpace::KxDbEntitySpace;

    Kind spaceKind() const override { return kBlockSpace; }
    /// The block that owned the list in the database that it came from, or null.
    KxDbObjectId sourceBlockId() const { return m_state.sourceBlockId; }

    Ozra::ErrorStatus attachToOwner(KxDbObjectId ownerId) override;
    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const override;
    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer) override;

private:
    bool accepts(const KxDbEntity& entity) const override;
};

/// The vertices and face records of a polyline or a mesh.
class KxDbVertexSpace : public KxDbEntitySpace {
public:
    using KxDbEntitySpace::KxDbEntitySpace;

    Kind spaceKind() const override { return kVertexSpace; }

private:
    bool accepts(const KxDbEntity& entity) const override;
};

/// The attributes of a block reference.
class KxDbAttributeSpace : public KxDbEntitySpace {
public:
    using KxDbEntitySpace::KxDbEntitySpace;

    Kind spaceKind() const override { return kAttributeSpace; }

private:
    bool accepts(const KxDbEntity& entity) const override;
};
