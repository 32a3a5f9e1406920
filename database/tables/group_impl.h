/*
 * Holds a group as an ordered list of member ids, where an entry can be marked removed or erased,
 * next to a description, a selectable number and two flags. Taking back a removal or a restoration
 * marks the entry and leaves the other positions alone, while taking back an insertion erases the
 * entry itself. The record functions write an undo record that starts with an UndoKind;
 * applyPartialUndo reads that kind, and playBack turns it into the opposite change. The same state
 * travels to and from the legacy engine as a KxDbLegacyGroupRecord, with handles in place of ids.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "database/core/object_impl.h"
#include "database/include/group.h"
#include "database/include/opened.h"
#include "database/tables/group_entries.h"

/// A group as the legacy engine holds it.
struct KxDbLegacyGroupRecord {
    static constexpr size_t kMaxDescriptionLength = 513;

    // The bits overlap: 12 contains the 4 of kRemoved. A test must therefore compare all the bits
    // of kErased, since mark & kRemoved is non-zero for an erased entry too.
    enum Mark : int32_t { kLive = 0, kRemoved = 4, kErased = 12 };
    /// What the engine has done to a record.
    enum Change {
        kUnspecified = 0,
        kMembersAdded = 1,
        kMembersRemoved = 2,
        kListReplaced = 4,
        kDescriptionChanged = 5,
        kSelectableChanged = 6,
        kCreated = 7,
        kFlagsChanged = 10,
    };

    struct Entry {
        KxDbHandle handle;
        int32_t mark = kLive;
    };

    uint8_t flags = 0;
    std::vector<Entry> entries;
    // Counts the live entries, not the size of `entries`. fromLegacyRecord attaches reactors only
    // when this is above zero.
    int32_t liveCount = 0;
    int16_t selectable = 1;
    std::string description;
    KxDbObjectId id;
};

class KxDbImpGroup : public KxDbImpObject {
public:
    using Ids = std::span<const KxDbObjectId>;
    using Entry = KxDbGroupEntries::Entry;

    // Bits of m_flags, so a new flag needs a free power of two that also fits the uint8_t of the
    // legacy record.
    enum Flag { kUnnamed = 1, kSecondMark = 2 };

    const KxDbGroupEntries& entries() const { return *m_entries; }
    KxDbGroupIterator* newIterator() const;

    /// The group's key in the group dictionary; nothing when that cannot be had.
    std::optional<std::string> name() const;
    Ozra::ErrorStatus setName(const char* name);
    const std::string& description() const { return m_description; }
    void setDescription(const char* description);
    int selectable() const { return m_selectable; }
    void setSelectable(int selectable);
    bool hasFlag(Flag flag) const { return (m_flags & flag) != 0; }
    void setFlag(Flag flag, bool on);

    /// No position stands for an index that is out of range.
    Ozra::ErrorStatus insert(std::optional<size_t> position, KxDbObjectId id);
    Ozra::ErrorStatus insert(std::optional<size_t> position, Ids ids);
    /// Answers `absent` when there is no position.
    Ozra::ErrorStatus remove(std::optional<size_t> position, Ozra::ErrorStatus absent);
    Ozra::ErrorStatus remove(Ids ids, std::optional<uint32_t> firstIndex);
    Ozra::ErrorStatus replace(KxDbObjectId oldId, KxDbObjectId newId);
    Ozra::ErrorStatus transfer(uint32_t from, uint32_t to, uint32_t count);
    void reverse();
    void clear();
    Ozra::ErrorStatus changeMembers(const std::function<void(KxDbEntity&)>& change) const;

    // These two ask for no write access and record no undo, unlike the changes that go through
    // beginUndo.
    void memberErased(KxDbObjectId id, bool erased) { m_entries->setErased(id, erased); }
    void memberGone(KxDbObjectId id) { m_entries->forget(id); }
    /// These reach the members without opening them.
    void attachReactors(KxDbObjectId groupId) const;
    void detachReactors() const;

    void toLegacyRecord(KxDbLegacyGroupRecord& record) const;
    void fromLegacyRecord(const KxDbLegacyGroupRecord& record,
                          KxDbLegacyGroupRecord::Change change);

    Ozra::ErrorStatus subErase(bool erasing) override;
    Ozra::ErrorStatus subClose() override;
    Ozra::ErrorStatus applyPartialUndo(KxDbDwgFiler* filer, KxRxClass* recordClass) override;
    Ozra::ErrorStatus wblockClone(KxRxObject* owner, KxDbObject*& clone, KxDbIdMapping& mapping,
                                  bool isPrimary) override;
    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer) override;
    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const override;
    Ozra::ErrorStatus dxfInFields(KxDbDxfFiler* filer) override;
    Ozra::ErrorStatus dxfOutFields(KxDbDxfFiler* filer) const override;

private:
    static constexpr char kModule[] = "dbgroupi";

    /// Each is named for the change that it takes back.
    enum UndoKind : int16_t {
        // The number stands first in an undo record and is read back as an int16_t, so writer and
        // reader must agree on it. Numbering runs on from 1, which makes kUndoReplace 19.
        kUndoName = 1,
        kUndoDescription,
        kUndoSelectable,
        kUndoReverse,
        kUndoTransfer,
        kUndoRestoreOne,
        kUndoRemoveOne,
        kUndoRestoreSeveral,
        kUndoRemoveSeveral,
        // The two kinds that end in At carry a position after the ids; kUndoRestoreSeveral and
        // kUndoRemoveSeveral carry none.
        kUndoRestoreSeveralAt,
        kUndoRemoveSeveralAt,
        kUndoUnnamed,
        kUndoSecondMark,
        kUndoAllEntries,
        kUndoInsertOne,
        kUndoTakeOutOne,
        kUndoInsertSeveral,
        kUndoTakeOutSeveral,
        kUndoReplace,
    };

    /// Opens for write, also what is erased or on a locked layer.
    static KxDbOpened<> openMember(KxDbObjectId id);
    /// A member that cannot be opened is passed over.
    void setReactor(KxDbObjectId member, bool attached) const;
    void setAllReactors(bool attached) const;
    Ozra::ErrorStatus addEntries(std::optional<size_t> position, Ids ids);
    void markRemoved(size_t position, bool removed);
    Ozra::ErrorStatus findFiledId(const KxDbDxfFiler& filer, KxDbObjectId& id) const;
    Ozra::ErrorStatus mergeMembers(Ids ids);

    KxDbDwgFiler* beginUndo(UndoKind kind);
    void recordEntry(UndoKind kind, KxDbObjectId id, size_t position);
    // The place is written only when given. It is needed for the kinds other than
    // kUndoRestoreSeveral and kUndoRemoveSeveral, because playBackIds reads one for them.
    void recordIds(UndoKind kind, Ids ids, std::optional<size_t> place = {});
    void recordAllEntries();
    void recordLegacyChange(const KxDbLegacyGroupRecord& record,
                            KxDbLegacyGroupRecord::Change change);
    Ozra::ErrorStatus playBack(UndoKind kind, KxDbDwgFiler& filer);
    Ozra::ErrorStatus playBackEntry(UndoKind kind, KxDbDwgFiler& filer);
    Ozra::ErrorStatus playBackIds(UndoKind kind, KxDbDwgFiler& filer);
    void playBackAllEntries(KxDbDwgFiler& filer);
    // Records no undo itself, so the caller does that first.
    void takeOut(size_t position);

    /// Iterators watch this, and are done when it goes.
    std::shared_ptr<KxDbGroupEntries> m_entries = std::make_shared<KxDbGroupEntries>();
    std::string m_description;
    int m_selectable = 1;
    int m_flags = 0;
};
