#pragma once

#include <cstdint>

#include "database/include/object.h"

class KxCmColor;
class KxDbImpGroup;

/// Walks the members of a group. It is done once its group is gone.
class KxDbGroupIterator : public KxRxObject {
public:
    KXRX_DECLARE_CLASS(KxDbGroupIterator);

    /// Also opens a member on a locked layer. Answers eInvalidIndex when there is no current one,
    /// and eNullObjectPointer when the group is gone.
    virtual Ozra::ErrorStatus getObject(KxDbObject*& object, KxDb::OpenMode mode) = 0;
    virtual KxDbObjectId objectId() const = 0;
    virtual bool done() const = 0;
    /// False at the end.
    virtual bool next() = 0;
};

/// An ordered collection of entities, named by its key in the drawing's group dictionary.
///
/// An erased member does not count until it is unerased. An operation that is refused changes
/// nothing, and answers eAlreadyGroupMember, eNotGroupMember, eNotAnEntity or eInvalidIndex; or the
/// status of an entity that it could not open.
class KxDbGroup : public KxDbObject {
    KXDB_DECLARE_MEMBERS(KxDbGroup, KxDbImpGroup);

    KxDbGroup();
    explicit KxDbGroup(const char* description, int selectable = 1);

    /// The caller deletes the iterator.
    KxDbGroupIterator* newIterator();

    const char* description() const;
    Ozra::ErrorStatus setDescription(const char* description);
    /// The value as it was set; the group is selectable when it is not 0.
    int isSelectable() const;
    Ozra::ErrorStatus setSelectable(int selectable);

    Ozra::ErrorStatus append(KxDbObjectId id);
    Ozra::ErrorStatus append(const KxDbObjectIdArray& ids);
    Ozra::ErrorStatus prepend(KxDbObjectId id);
    Ozra::ErrorStatus prepend(const KxDbObjectIdArray& ids);
    Ozra::ErrorStatus insertAt(uint32_t index, KxDbObjectId id);
    Ozra::ErrorStatus insertAt(uint32_t index, const KxDbObjectIdArray& ids);

    Ozra::ErrorStatus remove(KxDbObjectId id);
    Ozra::ErrorStatus remove(const KxDbObjectIdArray& ids);
    Ozra::ErrorStatus removeAt(uint32_t index);
    /// Answers eInvalidInput if one of the members stands before the index.
    Ozra::ErrorStatus removeAt(uint32_t index, const KxDbObjectIdArray& ids);
    Ozra::ErrorStatus clear();

    /// Answers eInvalidInput if the new member is no entity.
    Ozra::ErrorStatus replace(KxDbObjectId oldId, KxDbObjectId newId);
    /// Moves `count` members, so that the first of them then has the index `to`. Answers
    /// eInvalidInput if there are not as many.
    Ozra::ErrorStatus transfer(uint32_t from, uint32_t to, uint32_t count);
    Ozra::ErrorStatus reverse();

    uint32_t numEntities() const;
    bool has(const KxDbEntity* entity) const;
    /// Appends the members' ids, and answers how many those are.
    uint32_t allEntityIds(KxDbObjectIdArray& ids) const;
    Ozra::ErrorStatus getIndex(KxDbObjectId id, uint32_t& index) const;

    // These change every member with its sub-entities, also on a locked layer.
    Ozra::ErrorStatus setColor(const KxCmColor& color);
    Ozra::ErrorStatus setColorIndex(uint16_t index);
    Ozra::ErrorStatus setLayer(const char* name);
    Ozra::ErrorStatus setLayer(KxDbObjectId id);
    Ozra::ErrorStatus setLinetype(const char* name);
    Ozra::ErrorStatus setLinetype(KxDbObjectId id);
    Ozra::ErrorStatus setLinetypeScale(double scale);
    Ozra::ErrorStatus setVisibility(KxDb::Visibility visibility);
    Ozra::ErrorStatus setHighlight(bool /*on*/) { return Ozra::eNotSupported; }

    void erased(const KxDbObject* source, bool erasing) override;
    void goodbye(const KxDbObject* source) override;

protected:
    explicit KxDbGroup(KxDbSystemInternals* internals) : KxDbObject(internals) {}
};

/// Takes the groups of a database out of their members' reactors, before it is destroyed.
void kxdbDetachGroupReactors(KxDbDatabase* database);
